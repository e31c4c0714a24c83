/*
 * Opens a VST3 bundle's shared library the way a host does: dlopen, then ModuleEntry, then
 * GetPluginFactory. It tears these down in reverse when the ModuleLibrary ends. readModuleFactory
 * borrows such a library to copy the factory's vendor record and its IPluginFactory2 class
 * records, turning each class id into four words. libraryMapped and unloadLibraryLeftUnused look
 * at the loader's own list of mapped objects instead of any handle held here.
 */
#include "host/ModuleFactory.h"

#include <pluginterfaces/base/ipluginbase.h>

#include <dlfcn.h>
#include <link.h>

namespace korvale::test
{
namespace
{
using namespace Steinberg;

// The interface id of IPluginFactory2, spelled out so no SDK source must be linked.
const DECLARE_UID(pluginFactory2Id, 0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB)

    std::array<juce::uint32, 4> wordsOf(const TUID cid)
{
    // Bytes are packed most significant first, so bytes AB CD EF 01 make word 0xABCDEF01; the
    // uint8 cast keeps char values above 0x7F from sign-extending into the word.
    std::array<juce::uint32, 4> words {};
    for (size_t w = 0; w < 4; ++w)
        for (size_t b = 0; b < 4; ++b)
            words[w] = (words[w] << 8) | static_cast<juce::uint8>(cid[w * 4 + b]);
    return words;
}
} // namespace

juce::File libraryInside(const juce::File& bundle)
{
    // For example, Foo.vst3 maps to Foo.vst3/Contents/x86_64-linux/Foo.so.
    return bundle.getChildFile("Contents/x86_64-linux").getChildFile(bundle.getFileNameWithoutExtension() + ".so");
}

bool libraryMapped(const juce::File& bundle)
{
    struct Search
    {
        juce::String path;
        bool found = false;
    } search { libraryInside(bundle).getFullPathName() };
    // The callback returns nonzero to stop the walk at the first object whose loader name equals
    // the full path exactly.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto& s = *static_cast<Search*>(data);
            s.found = s.found || (info->dlpi_name != nullptr && s.path == info->dlpi_name);
            return s.found ? 1 : 0;
        },
        &search);
    return search.found;
}

bool unloadLibraryLeftUnused(const juce::File& bundle)
{
    // Closing a reference runs the unloader over every object nothing holds any more.
    if (void* handle = dlopen(libraryInside(bundle).getFullPathName().toRawUTF8(), RTLD_LAZY | RTLD_NOLOAD))
        dlclose(handle);
    return ! libraryMapped(bundle);
}

std::unique_ptr<ModuleLibrary> ModuleLibrary::open(const juce::File& bundle, juce::String& error)
{
    const auto library = libraryInside(bundle);
    std::unique_ptr<ModuleLibrary> opened(new ModuleLibrary());
    opened->handle = dlopen(library.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
    if (opened->handle == nullptr)
    {
        error = "Cannot open " + library.getFullPathName();
        return nullptr;
    }

    using EntryFunction = bool (*)(void*);
    using FactoryFunction = IPluginFactory* (*) ();
    auto entry = reinterpret_cast<EntryFunction>(dlsym(opened->handle, "ModuleEntry"));
    auto exit = reinterpret_cast<bool (*)()>(dlsym(opened->handle, "ModuleExit"));
    auto getFactory = reinterpret_cast<FactoryFunction>(dlsym(opened->handle, "GetPluginFactory"));
    // ModuleEntry runs only once all three symbols exist; on any failure the destructor still
    // closes the handle, and exit is still null, so ModuleExit is not called.
    if (entry == nullptr || exit == nullptr || getFactory == nullptr || ! entry(opened->handle))
    {
        error = "Missing module entry points";
        return nullptr;
    }
    // Stored only after ModuleEntry succeeded, so the destructor pairs ModuleExit with a
    // successful entry.
    opened->exit = exit;

    opened->pluginFactory = getFactory();
    if (opened->pluginFactory == nullptr)
    {
        error = "GetPluginFactory returned nothing";
        return nullptr;
    }
    return opened;
}

ModuleLibrary::~ModuleLibrary()
{
    // The factory's code lives in the library, so it is released before ModuleExit, and both
    // happen before dlclose unmaps it.
    if (pluginFactory != nullptr)
        pluginFactory->release();
    if (exit != nullptr)
        exit();
    if (handle != nullptr)
        dlclose(handle);
}

bool readModuleFactory(const juce::File& bundle, ModuleFactoryInfo& info, juce::String& error)
{
    const auto library = ModuleLibrary::open(bundle, error);
    if (library == nullptr)
        return false;

    auto& factory = library->factory();
    PFactoryInfo factoryInfo {};
    factory.getFactoryInfo(&factoryInfo);
    info.vendor = factoryInfo.vendor;
    info.url = factoryInfo.url;
    info.email = factoryInfo.email;

    IPluginFactory2* factory2 = nullptr;
    // On success this holds its own reference to the factory, which is released after the loop.
    if (factory.queryInterface(pluginFactory2Id, reinterpret_cast<void**>(&factory2)) != kResultOk
        || factory2 == nullptr)
    {
        error = "The factory offers no IPluginFactory2";
        return false;
    }
    for (int32 i = 0; i < factory2->countClasses(); ++i)
    {
        PClassInfo2 classInfo {};
        // Classes whose record cannot be read are skipped, so a position in info.classes need not
        // match the factory's index.
        if (factory2->getClassInfo2(i, &classInfo) != kResultOk)
            continue;
        ModuleFactoryInfo::ClassInfo c;
        c.classId = wordsOf(classInfo.cid);
        c.cardinality = classInfo.cardinality;
        c.category = classInfo.category;
        c.name = classInfo.name;
        c.subCategories = classInfo.subCategories;
        c.vendor = classInfo.vendor;
        c.version = classInfo.version;
        c.sdkVersion = classInfo.sdkVersion;
        info.classes.push_back(c);
    }
    factory2->release();
    return true;
}
} // namespace korvale::test
