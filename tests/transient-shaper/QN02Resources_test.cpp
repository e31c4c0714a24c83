/*
 * Checks the embedded resources at two levels. The first is the generated lookup by identifier: it
 * matches exactly, letter case included, and maps each identifier back to its file name. The
 * second is the module's own table of 35 entries, which holds none of the other module's assets
 * and exactly 28 presets; the processor's factory list must match that count. Typefaces must be
 * reachable by identifier and by file name, with the same size either way.
 */
#include "transient-shaper/QN02Processor.h"
#include "transient-shaper/QN02Resources.h"

#include <BinaryData.h>

#include <gtest/gtest.h>

namespace
{
TEST(QN02Resources, PresetsAreFoundByIdentifierWithTheirOriginalNames)
{
    int size = -1;
    const char* data = BinaryData::getNamedResource("Init_qn02preset", size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 320);
    // Only size bytes are read as UTF-8, so the check does not depend on anything after the
    // resource's data.
    EXPECT_TRUE(juce::String::fromUTF8(data, size).startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"));
    EXPECT_STREQ(BinaryData::getNamedResourceOriginalFilename("Init_qn02preset"), "Init.qn02preset");
    EXPECT_STREQ(BinaryData::getNamedResourceOriginalFilename("QN02_header_svg"), "QN02_header.svg");
    EXPECT_EQ(BinaryData::getNamedResourceOriginalFilename("Init_qn01preset"), nullptr);

    // Starting size at -1 proves that a failed lookup writes 0 into it rather than leaving it
    // alone; the lower-case spelling fails because the match is exact.
    size = -1;
    EXPECT_EQ(BinaryData::getNamedResource("init_qn02preset", size), nullptr);
    EXPECT_EQ(size, 0);
}

TEST(QN02Resources, TheModuleCarriesItsOwnSetOnly)
{
    ASSERT_EQ(qn02::resources::table().count, 35);
    EXPECT_STREQ(korvale::resourceFileName(qn02::resources::table(), 0), "Bass Even.qn02preset");
    EXPECT_STREQ(korvale::resourceIdentifier(qn02::resources::table(), 27), "Tighten_qn02preset");
    EXPECT_STREQ(korvale::resourceIdentifier(qn02::resources::table(), 30), "GeistMonoRegular_ttf");
    EXPECT_STREQ(korvale::resourceIdentifier(qn02::resources::table(), 34), "QN02_header_svg");
    // Index 35 is one past the last entry, so an index outside the table gives nullptr instead of
    // reading past it.
    EXPECT_EQ(korvale::resourceIdentifier(qn02::resources::table(), 35), nullptr);

    // No logo and no Archivo typeface; the kit finds typefaces by either name.
    for (const char* absent : { "Korvale_logo_svg", "ArchivoBold_ttf", "QN01_header_svg", "Init_qn01preset" })
        EXPECT_EQ(korvale::findModuleResource(absent).data, nullptr) << absent;
    EXPECT_EQ(korvale::findModuleResource("Geist-Medium.ttf").size,
              korvale::findModuleResource("GeistMedium_ttf").size);
    EXPECT_GT(korvale::findModuleResource("StainlessFineHorizontal_png").size, 0);

    // The factory list holds exactly the 28 preset resources.
    int presetResources = 0;
    // Presets are counted by their file-name suffix over the whole table, so the 35 - 28 = 7
    // remaining entries are the non-preset assets checked above.
    for (int i = 0; i < qn02::resources::table().count; ++i)
        presetResources +=
            juce::String(korvale::resourceFileName(qn02::resources::table(), i)).endsWith(".qn02preset") ? 1 : 0;
    EXPECT_EQ(presetResources, 28);
    EXPECT_EQ(QN02Processor::getFactoryPresets().size(), 28);
}
} // namespace
