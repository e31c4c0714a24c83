#include "shared/ModuleHold.h"

#include <utility>

#if defined(__linux__)
#include <dlfcn.h>
#endif

namespace korvale
{
namespace
{
// The C library unloads no object while a thread still has one of that object's thread_local
// objects to destroy, and destroys them only after the thread has left its own code for good.
// A thread that has one of these therefore keeps this module mapped until it has wholly ended;
// an unload asked for meanwhile takes effect at the next unload of any library, or at exit.
struct ThreadPin
{
    ~ThreadPin() { held = false; }

    // Volatile, so the first store (which registers the destructor) cannot be left out.
    volatile bool held = false;
};

thread_local ThreadPin threadPin;

void letGo(void* library)
{
#if defined(__linux__)
    if (library != nullptr)
        dlclose(library);
#else
    (void) library;
#endif
}
} // namespace

ModuleHold ModuleHold::ofThisModule()
{
#if defined(__linux__)
    Dl_info self {};
    if (dladdr(reinterpret_cast<void*>(&ModuleHold::ofThisModule), &self) != 0 && self.dli_fname != nullptr)
        return ModuleHold(dlopen(self.dli_fname, RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD));
#endif
    return {};
}

ModuleHold::ModuleHold(ModuleHold&& other) noexcept : library(std::exchange(other.library, nullptr)) {}

ModuleHold& ModuleHold::operator=(ModuleHold&& other) noexcept
{
    if (this != &other)
        letGo(std::exchange(library, std::exchange(other.library, nullptr)));
    return *this;
}

ModuleHold::~ModuleHold()
{
    letGo(library);
}

void ModuleHold::holdUntilThisThreadEnds()
{
    threadPin.held = true;
    letGo(std::exchange(library, nullptr));
}
} // namespace korvale
