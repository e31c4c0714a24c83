#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <memory>
#include <vector>

namespace Steinberg
{
class IPluginFactory;
}

namespace korvale::test
{
// A VST3 bundle's library opened as a host opens it: loaded, ModuleEntry called, its factory at
// hand; ModuleExit called and the library closed when this ends.
class ModuleLibrary
{
public:
    // Null with error set when the library cannot be opened or has no factory.
    static std::unique_ptr<ModuleLibrary> open(const juce::File& bundle, juce::String& error);
    ~ModuleLibrary();

    // The module's factory, one reference held by this (released before ModuleExit).
    Steinberg::IPluginFactory& factory() const { return *pluginFactory; }

    ModuleLibrary(const ModuleLibrary&) = delete;
    ModuleLibrary& operator=(const ModuleLibrary&) = delete;

private:
    ModuleLibrary() = default;

    void* handle = nullptr;
    bool (*exit)() = nullptr;
    Steinberg::IPluginFactory* pluginFactory = nullptr;
};

// What a VST3 module's factory says about itself, read straight from its exported
// GetPluginFactory, as a host's scanner reads it.
struct ModuleFactoryInfo
{
    struct ClassInfo
    {
        std::array<juce::uint32, 4> classId {};
        int cardinality = 0;
        juce::String category;
        juce::String name;
        juce::String subCategories;
        juce::String vendor;
        juce::String version;
        juce::String sdkVersion;
    };

    juce::String vendor;
    juce::String url;
    juce::String email;
    std::vector<ClassInfo> classes;
};

// False with error set when the bundle's library cannot be opened or has no factory.
bool readModuleFactory(const juce::File& bundle, ModuleFactoryInfo& info, juce::String& error);

// The shared library inside a VST3 bundle.
juce::File libraryInside(const juce::File& bundle);

// Whether the bundle's library is mapped in this process now.
bool libraryMapped(const juce::File& bundle);

// Unloads the bundle's library if it is mapped but nothing holds it any more (the C library
// keeps an object whose unload came while a thread pinned it until the next unload of any
// library); true when it is not mapped afterwards.
bool unloadLibraryLeftUnused(const juce::File& bundle);
} // namespace korvale::test
