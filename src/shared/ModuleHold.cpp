#include "shared/ModuleHold.h"

#include <memory>
#include <utility>

#include <pthread.h>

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

// What the starting thread hands the new one.
struct ThreadStart
{
    const char* name;
    std::function<void()> job;
    ModuleHold module;
};

void* runHoldingModule(void* startIn)
{
    std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(startIn));
    // First of all: the module may be unloaded any time after the starting thread returns.
    start->module.holdUntilThisThreadEnds();
#if defined(__linux__)
    pthread_setname_np(pthread_self(), start->name);
#endif
    const auto job = std::move(start->job);
    start.reset();
    job();
    // What the job holds goes here, with the thread, while the module is still held.
    return nullptr;
}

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

bool startThreadHoldingModule(const char* name, std::function<void()> job)
{
    auto start = std::make_unique<ThreadStart>(ThreadStart { name, std::move(job), ModuleHold::ofThisModule() });

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t thread {};
    const bool started = pthread_create(&thread, &attributes, &runHoldingModule, start.get()) == 0;
    pthread_attr_destroy(&attributes);

    if (started)
        start.release(); // the thread's now
    return started;
}
} // namespace korvale
