#pragma once

#include "host/ModuleFactory.h"
#include "host/PluginHost.h"

#include <gtest/gtest.h>

namespace korvale::test
{
// What every Korvale module says about itself, but for its product name and plug-in code.
struct ModuleIdentity
{
    const char* productName;
    juce::uint32 pluginCode; // the four-character plug-in code as one word, e.g. 'Qn01'
};

// The description a host builds from the loaded module: a stereo VST3 dynamics effect.
inline void expectDescription(const PluginHost& host, const ModuleIdentity& identity)
{
    const auto& d = host.description();
    EXPECT_EQ(d.name, identity.productName);
    EXPECT_EQ(d.manufacturerName, "Korvale Audio");
    EXPECT_EQ(d.category, "Fx|Dynamics");
    EXPECT_EQ(d.version, "1.0.0");
    EXPECT_EQ(d.pluginFormatName, "VST3");
    EXPECT_FALSE(d.isInstrument);
    EXPECT_EQ(d.numInputChannels, 2);
    EXPECT_EQ(d.numOutputChannels, 2);
}

// The module factory's own record, as a host's scanner reads it.
inline void expectFactoryClasses(const char* bundlePath, const ModuleIdentity& identity)
{
    ModuleFactoryInfo info;
    juce::String error;
    ASSERT_TRUE(readModuleFactory(juce::File(bundlePath), info, error)) << error;
    EXPECT_EQ(info.vendor, "Korvale Audio");
    EXPECT_EQ(info.url, "");
    EXPECT_EQ(info.email, "");
    ASSERT_EQ(info.classes.size(), 2u);

    // Audio module class, then component controller class: 0xABCDEF01, a class word,
    // the manufacturer code 'Krvl' and the plug-in code.
    constexpr juce::uint32 manufacturerCode = 0x4B72766Cu; // 'Krvl'
    const std::array<juce::uint32, 4> ids[] = { { 0xABCDEF01u, 0x9182FAEBu, manufacturerCode, identity.pluginCode },
                                                { 0xABCDEF01u, 0x1234ABCDu, manufacturerCode, identity.pluginCode } };
    const char* categories[] = { "Audio Module Class", "Component Controller Class" };

    for (size_t i = 0; i < 2; ++i)
    {
        const auto& c = info.classes[i];
        EXPECT_EQ(c.classId, ids[i]) << i;
        EXPECT_EQ(c.category, categories[i]);
        EXPECT_EQ(c.name, identity.productName);
        EXPECT_EQ(c.subCategories, "Fx|Dynamics");
        EXPECT_EQ(c.vendor, "Korvale Audio");
        EXPECT_EQ(c.version, "1.0.0");
        // The SDK inside this JUCE reports its own version string.
        EXPECT_TRUE(c.sdkVersion.startsWith("VST 3.")) << c.sdkVersion;
        EXPECT_EQ(c.cardinality, 0x7FFFFFFF); // any number of instances
    }
}
} // namespace korvale::test
