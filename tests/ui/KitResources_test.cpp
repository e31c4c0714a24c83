// The kit reaches its typefaces and icons through the module's resource lookup; this suite
// stands in for a module with the font files and the QN-01 artwork from the source tree.
#include "shared/ModuleResources.h"
#include "ui/kit/EmbeddedTypefaces.h"
#include "ui/kit/RackLookAndFeel.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

// Looks in the font folder first, then in the qn01/artwork folder next to it. Bytes are cached by
// name, so later calls return the same block; a missing or unreadable file returns an empty result
// and is not cached, so it is tried again on the next call.
korvale::ResourceBytes korvale::findModuleResource(const char* identifierOrFileName)
{
    // std::map nodes stay in place when others are inserted, so pointers returned earlier still
    // point into their block.
    static std::map<std::string, juce::MemoryBlock> loaded;
    const std::string name(identifierOrFileName);
    auto found = loaded.find(name);
    if (found == loaded.end())
    {
        juce::MemoryBlock bytes;
        const juce::File fonts(KORVALE_FONT_DIR);
        auto file = fonts.getChildFile(juce::String(name));
        if (! file.existsAsFile())
            file = fonts.getSiblingFile("qn01").getChildFile("artwork").getChildFile(juce::String(name));
        if (! file.existsAsFile() || ! file.loadFileAsData(bytes))
            return {};
        found = loaded.emplace(name, std::move(bytes)).first;
    }
    // The byte count is narrowed to int for ResourceBytes.
    return { static_cast<const char*>(found->second.getData()), static_cast<int>(found->second.getSize()) };
}

TEST(KitTypefaces, MonoAndMediumComeFromTheEmbeddedFiles)
{
    // Exact byte counts show the embedded files themselves were found before the look and feel
    // loads them.
    ASSERT_EQ(korvale::findModuleResource("GeistMono-Regular.ttf").size, 101464);
    ASSERT_EQ(korvale::findModuleResource("Geist-Medium.ttf").size, 127660);

    RackLookAndFeel lookAndFeel;
    const auto mono = lookAndFeel.monoFont(12.0f);
    EXPECT_EQ(mono.getTypefaceName(), "Geist Mono");
    EXPECT_FLOAT_EQ(mono.getHeight(), 12.0f);
    // Monospaced: every glyph advances alike.
    EXPECT_FLOAT_EQ(mono.getStringWidthFloat("iiii"), mono.getStringWidthFloat("MMMM"));

    const auto medium = qn01::mediumFont(11.0f);
    EXPECT_EQ(medium.getTypefaceName(), "Geist");
    EXPECT_FLOAT_EQ(medium.getHeight(), 11.0f);
    EXPECT_FLOAT_EQ(medium.getExtraKerningFactor(), 0.05f);
}

TEST(KitTypefaces, AMissingFileFallsBackToASystemFace)
{
    // An unknown file name must still give a usable typeface with a name.
    const auto typeface = qn01::makeEmbeddedTypeface("NoSuchFont.ttf");
    ASSERT_NE(typeface, nullptr);
    EXPECT_TRUE(typeface->getName().isNotEmpty());
}
