/*
 * Checks that the embedded resources appear in a fixed order with stable identifiers, original
 * file names and, for presets, exact sizes, and that lookups by identifier or by file name reach
 * the same bytes. The local table is the expectation the first test walks index by index against
 * both the generated lookup and the module's resource table. The other tests tie each embedded
 * preset to the generator's rendered text and pin the miss cases: wrong case, empty, null and
 * unknown names.
 */
#include "compressor/QN01Resources.h"

#include "../../tools/factory-presets/FactoryPresetTable.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

namespace
{
// One expected resource; in the entries shown the identifier is the file name with spaces and dots
// turned into underscores and hyphens dropped, so "Warm Tape-ish.qn01preset" becomes
// "Warm_Tapeish_qn01preset".
struct Resource
{
    const char* fileName;
    const char* identifier;
    int bytes; // 0: not fixed (typefaces and artwork)
};

// The module's resources in resource order.
const Resource resources[] = {
    { "Even Bass.qn01preset", "Even_Bass_qn01preset", 823 },
    { "Tight Pick.qn01preset", "Tight_Pick_qn01preset", 827 },
    { "Warm DI.qn01preset", "Warm_DI_qn01preset", 825 },
    { "Air and Drive Showcase.qn01preset", "Air_and_Drive_Showcase_qn01preset", 844 },
    { "Warm Tape-ish.qn01preset", "Warm_Tapeish_qn01preset", 837 },
    { "Bus Glue.qn01preset", "Bus_Glue_qn01preset", 825 },
    { "Kick Control.qn01preset", "Kick_Control_qn01preset", 827 },
    { "Overheads Gentle.qn01preset", "Overheads_Gentle_qn01preset", 833 },
    { "Room Crush.qn01preset", "Room_Crush_qn01preset", 831 },
    { "Snare Snap.qn01preset", "Snare_Snap_qn01preset", 829 },
    { "Acoustic Even.qn01preset", "Acoustic_Even_qn01preset", 842 },
    { "Electric Body.qn01preset", "Electric_Body_qn01preset", 846 },
    { "Piano Gentle.qn01preset", "Piano_Gentle_qn01preset", 840 },
    { "Dense Modern.qn01preset", "Dense_Modern_qn01preset", 830 },
    { "Gentle Glue.qn01preset", "Gentle_Glue_qn01preset", 830 },
    { "Stereo Width-Safe.qn01preset", "Stereo_WidthSafe_qn01preset", 835 },
    { "Bass Weight.qn01preset", "Bass_Weight_qn01preset", 830 },
    { "NY Drums.qn01preset", "NY_Drums_qn01preset", 831 },
    { "Vocal Lift.qn01preset", "Vocal_Lift_qn01preset", 831 },
    { "Kick Duck Fast.qn01preset", "Kick_Duck_Fast_qn01preset", 831 },
    { "Kick Duck Smooth.qn01preset", "Kick_Duck_Smooth_qn01preset", 833 },
    { "Init.qn01preset", "Init_qn01preset", 816 },
    { "Lead Level.qn01preset", "Lead_Level_qn01preset", 827 },
    { "Rap Upfront.qn01preset", "Rap_Upfront_qn01preset", 832 },
    { "Smooth Ballad.qn01preset", "Smooth_Ballad_qn01preset", 833 },
    { "Tight Pop.qn01preset", "Tight_Pop_qn01preset", 830 },
    { "StainlessFineHorizontal.png", "StainlessFineHorizontal_png", 0 },
    { "Korvale_logo.svg", "Korvale_logo_svg", 0 },
    { "Korvale_footer.svg", "Korvale_footer_svg", 0 },
    { "GeistMono-Regular.ttf", "GeistMonoRegular_ttf", 0 },
    { "Archivo-Bold.ttf", "ArchivoBold_ttf", 0 },
    { "Geist-Medium.ttf", "GeistMedium_ttf", 0 },
    { "QN01_header.svg", "QN01_header_svg", 0 },
    { "undo_arrow.svg", "undo_arrow_svg", 0 },
    { "Save.svg", "Save_svg", 0 },
};

// The count 35 appears in both assertions, the loop bound and the out-of-range probe, so adding a
// resource means changing all four along with the table, whose order must match the resource
// order.
TEST(QN01Resources, TablesHoldEveryResourceInOrder)
{
    ASSERT_EQ(BinaryData::namedResourceListSize, 35);
    ASSERT_EQ(qn01::resources::table().count, 35);

    for (int i = 0; i < 35; ++i)
    {
        const auto& expected = resources[i];
        EXPECT_STREQ(korvale::resourceIdentifier(qn01::resources::table(), i), expected.identifier) << i;
        EXPECT_STREQ(korvale::resourceFileName(qn01::resources::table(), i), expected.fileName) << i;

        // Starting at -1 shows whether the lookup wrote a size at all; EXPECT_GT then rejects both
        // an untouched value and an empty resource.
        int size = -1;
        const char* data = BinaryData::getNamedResource(expected.identifier, size);
        ASSERT_NE(data, nullptr) << expected.identifier;
        EXPECT_GT(size, 0);
        if (expected.bytes > 0)
        {
            EXPECT_EQ(size, expected.bytes) << expected.identifier;
        }

        // The module lookup finds the same bytes by identifier and by file name.
        const auto byName = korvale::findModuleResource(expected.identifier);
        // Equal pointers mean both lookup forms hand out the generated buffer itself; only the
        // file-name form's size is compared as well.
        const auto byFile = korvale::findModuleResource(expected.fileName);
        EXPECT_EQ(byName.data, data);
        EXPECT_EQ(byFile.data, data);
        EXPECT_EQ(byFile.size, size);
    }
    // One past the end and one before the start must both give nullptr instead of reading outside
    // the table.
    EXPECT_EQ(korvale::resourceIdentifier(qn01::resources::table(), 35), nullptr);
    EXPECT_EQ(korvale::resourceFileName(qn01::resources::table(), -1), nullptr);
}

// For each preset, the generator's own file name must find a resource whose bytes equal its
// rendered text, so changing the generator without rebuilding the resources fails here.
TEST(QN01Resources, EmbeddedPresetsAreTheGeneratedTexts)
{
    const auto& family = factory_presets::qn01Family();
    for (const auto& preset : family.presets)
    {
        const auto fileName = factory_presets::fileNameFor(family, preset);
        const auto bytes = korvale::findModuleResource(fileName.c_str());
        ASSERT_NE(bytes.data, nullptr) << fileName;
        EXPECT_EQ(std::string(bytes.data, static_cast<size_t>(bytes.size)), family.render(family, preset)) << fileName;
    }
}

TEST(QN01Resources, LookupsFollowTheGeneratedRules)
{
    int size = -1;
    const char* init = BinaryData::getNamedResource("Init_qn01preset", size);
    ASSERT_NE(init, nullptr);
    EXPECT_EQ(size, 816);
    // 816 matches the Init entry in the table; the text opens with the 38-character XML
    // declaration and ends with a newline.
    EXPECT_EQ(std::string(init, 38), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    EXPECT_EQ(init[size - 1], '\n');

    size = -1;
    // Identifiers match case-sensitively, and each miss here sets size to 0 instead of leaving -1.
    EXPECT_EQ(BinaryData::getNamedResource("init_qn01preset", size), nullptr);
    EXPECT_EQ(size, 0);
    size = -1;
    EXPECT_EQ(BinaryData::getNamedResource("", size), nullptr);
    EXPECT_EQ(size, 0);

    // This lookup accepts only the identifier, while findModuleResource accepts either form.
    EXPECT_STREQ(BinaryData::getNamedResourceOriginalFilename("Save_svg"), "Save.svg");
    EXPECT_EQ(BinaryData::getNamedResourceOriginalFilename("Save.svg"), nullptr);

    EXPECT_EQ(korvale::findModuleResource(nullptr).data, nullptr);
    EXPECT_EQ(korvale::findModuleResource("").size, 0);
    EXPECT_EQ(korvale::findModuleResource("Missing.ttf").data, nullptr);

    // The typefaces are TrueType files.
    for (const char* font : { "GeistMono-Regular.ttf", "Geist-Medium.ttf", "Archivo-Bold.ttf" })
    {
        const auto bytes = korvale::findModuleResource(font);
        // Checking the size first keeps the four-byte read inside the resource; the expected
        // header is given length 4 because it holds zero bytes.
        ASSERT_GT(bytes.size, 4) << font;
        EXPECT_EQ(std::string(bytes.data, 4), std::string("\0\1\0\0", 4)) << font;
    }
}
} // namespace
