#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

namespace korvale::test
{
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
} // namespace korvale::test
