/*
 * Tests how QN01Processor lists, loads, checks and saves presets. Factory entries come from the
 * shared factory preset table, and user files come from the fixture's preset folder.
 * PresetFolderTest supplies the processor, the error string, writeUser and presetFolder.
 * presetText builds user preset texts from a full set of default values, adding overrides and
 * leaving ids out on request. QN01PresetTraits feeds the shared PresetRules typed suite, which is
 * instantiated at the end. Tests that change state call beginNewTransaction first, so the load or
 * save under test can be checked as its own single undo step.
 */
#include "QN01TestSupport.h"
#include "support/PresetRules.h"
#include "support/PresetTestSupport.h"

#include "../../tools/factory-presets/FactoryPresetTable.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using namespace qn01::test;

// A user preset text of the given schema version (none: no attribute) with every parameter at
// its default, but for overrides and the ids left out.
juce::String presetText(const char* version, std::vector<std::pair<const char*, const char*>> overrides,
                        const std::vector<const char*>& without = {})
{
    // Holds 23 ids, bypass and safetyClip among them. The "slope missing" bad case shows that a
    // version-10 text lacking any one of these is refused. smoothPeak and driveComp are 1 here, so
    // a load that yields 0 for them shows the file's value was overridden.
    static const korvale::test::IdTexts defaults {
        { "threshold", "0" },
        { "ratio", "4" },
        { "attack", "10" },
        { "release", "100" },
        { "knee", "6" },
        { "makeup", "0" },
        { "sidechainHPF", "0" },
        { "bypass", "0" },
        { "drive", "0" },
        { "contour", "0" },
        { "air", "0" },
        { "sidechainGain", "0" },
        { "sidechainSource", "0" },
        { "warmth", "0" },
        { "output", "0" },
        { "adaptiveRecovery", "0" },
        { "inputTrim", "0" },
        { "mix", "100" },
        { "link", "100" },
        { "safetyClip", "0" },
        { "smoothPeak", "1" },
        { "driveComp", "1" },
        { "sidechainSlope", "0" },
    };
    // The root is always "QN01State". A null version writes no schemaVersion attribute, which the
    // "no version" bad case relies on.
    return korvale::test::parameterDocument("QN01State", version, defaults, overrides, without, false);
}

// Empty: processor, error, writeUser and presetFolder all come from the PresetFolderTest template.
class QN01PresetsTest : public korvale::test::PresetFolderTest<QN01Processor>
{
};

// The rules QN-02 keeps alike (support/PresetRules.h).
struct QN01PresetTraits
{
    using Processor = QN01Processor;
    // Only files with this extension are listed. The readme.txt in the folder test is skipped.
    static constexpr const char* extension = ".qn01preset";
    static juce::XmlElement stateDocument()
    {
        juce::XmlElement document("QN01State");
        // Version 10 matches what savePreset writes, while the factory texts carry 9.
        document.setAttribute("schemaVersion", "10");
        return document;
    }
    // A complete version-10 text with every default, for the shared rules that need a valid user
    // file.
    static juce::String presetText() { return ::presetText("10", {}); }
    // Index 1 of the factory list, whose name is given below.
    static constexpr int failedSaveFactoryIndex = 1;
    static constexpr const char* failedSaveFactoryName = "Rap Upfront";
    // 27 is the 26 factory entries plus one, since the factory list has 26 entries (see the user
    // folder and AudioUnit tests).
    static constexpr int listLengthWithZed = 27;
    // The first factory row and the second-to-last entry of the combined list.
    static constexpr const char* firstPresetName = "Lead Level";
    static constexpr const char* nextToLastPresetName = "Init";
    static juce::String couldNotWrite(const juce::File&) { return "Could not write preset file."; }
    static juce::String notAPresetFile(const juce::File&) { return "This is not an QN-01 preset."; }
    // A save never makes the folders of its target.
    static std::vector<juce::File> refusedTargets(const juce::File& folder)
    {
        // Two folder levels are missing, so the save is expected to fail rather than create them.
        return { folder.getChildFile("Missing/Folder/New.qn01preset") };
    }
};

// With an empty user folder, the list is exactly the table rows, in table order.
TEST_F(QN01PresetsTest, FactoryPresetsListInCategoryOrderWithTheTableValues)
{
    const auto& family = factory_presets::qn01Family();
    const auto list = processor.getPresetList(); // no user folder: factory only
    ASSERT_EQ(list.size(), static_cast<int>(family.presets.size()));

    for (int i = 0; i < list.size(); ++i)
    {
        const auto& entry = list.getReference(i);
        const auto& row = family.presets[static_cast<size_t>(i)];
        EXPECT_EQ(entry.name, juce::String::fromUTF8(row.name));
        EXPECT_EQ(entry.category, juce::String::fromUTF8(row.category));
        EXPECT_TRUE(entry.isFactory);
        // Factory entries carry no file. Their sound lives in factoryXml instead.
        EXPECT_EQ(entry.file, juce::File());

        // Each factory text has one PARAM child per table column, in column order, with the
        // table's text value unchanged.
        const auto xml = juce::parseXML(entry.factoryXml);
        ASSERT_NE(xml, nullptr) << row.name;
        EXPECT_EQ(xml->getStringAttribute("schemaVersion"), "9");
        ASSERT_EQ(xml->getNumChildElements(), static_cast<int>(family.columns.size()));
        for (size_t c = 0; c < family.columns.size(); ++c)
        {
            const auto* param = xml->getChildElement(static_cast<int>(c));
            EXPECT_EQ(param->getStringAttribute("id"), family.columns[c]);
            EXPECT_EQ(param->getStringAttribute("value"), row.values[c]) << row.name << " " << family.columns[c];
        }
    }

    // The nine categories, in the order the factory rows are grouped.
    EXPECT_EQ(QN01Processor::getPresetCategories(),
              juce::StringArray({ "Vocals", "Drums", "Bass", "Guitars & Keys", "Mix Bus", "Parallel", "Sidechain",
                                  "Character", "Utility" }));
}

TEST_F(QN01PresetsTest, EveryFactoryPresetLoadsItsTableValues)
{
    const auto& family = factory_presets::qn01Family();
    for (size_t i = 0; i < family.presets.size(); ++i)
    {
        const auto& row = family.presets[i];
        // The sentinel -1 makes a load that never writes the count fail the check for 0.
        int limited = -1;
        ASSERT_TRUE(processor.loadPreset(QN01Processor::getFactoryPresets()[static_cast<int>(i)], error, &limited))
            << error;
        EXPECT_EQ(limited, 0) << row.name;
        // Within what the skewed, stepped float parameters can hold ("-0.1" reads -0.10000038).
        for (size_t c = 0; c < family.columns.size(); ++c)
            EXPECT_NEAR(plain(processor, family.columns[c]), juce::String(row.values[c]).getDoubleValue(), 1.0e-5)
                << row.name << " " << family.columns[c];
        // A successful load also sets the preset identity and the stored snapshot, so the preset
        // reads as unmodified right after.
        EXPECT_EQ(processor.getPresetName(), juce::String::fromUTF8(row.name));
        EXPECT_FALSE(processor.isPresetModified());
    }
}

// setUnusualValues leaves threshold at -30 and sidechainSlope at 1, which the undo checks below
// depend on.
TEST_F(QN01PresetsTest, LoadingAFactoryPresetIsOneStepThatKeepsBypassAndSafetyClip)
{
    setUnusualValues(processor); // bypass, safety clip and slope on
    processor.undoManager.beginNewTransaction();

    // Index 23 is "Air & Drive Showcase", in the Character category.
    const auto entry = QN01Processor::getFactoryPresets()[23];
    ASSERT_TRUE(processor.loadPreset(entry, error, nullptr)) << error;
    EXPECT_TRUE(error.isEmpty());
    EXPECT_FLOAT_EQ(plain(processor, "drive"), 75.0f);
    EXPECT_EQ(plain(processor, "sidechainSlope"), 0.0f); // the texts are version 9
    EXPECT_EQ(plain(processor, "bypass"), 1.0f);         // left alone
    EXPECT_EQ(plain(processor, "safetyClip"), 1.0f);

    EXPECT_EQ(processor.getPresetName(), "Air & Drive Showcase");
    EXPECT_EQ(processor.getPresetCategory(), "Character");
    EXPECT_TRUE(processor.isFactoryPreset());
    EXPECT_EQ(processor.getPresetFile(), juce::File());
    // For a factory preset, the presetFile property in the state tree is empty.
    EXPECT_EQ(processor.parameters.state["presetFile"].toString(), "");
    EXPECT_EQ(processor.undoManager.getUndoDescription(), "Load preset");

    // One undo step restores the values and the identity.
    processor.undo();
    EXPECT_EQ(plain(processor, "threshold"), -30.0f);
    EXPECT_EQ(plain(processor, "sidechainSlope"), 1.0f);
    EXPECT_EQ(processor.getPresetName(), "");
    // The PresetSound child holds the loaded values for the modified check. Undo removes it
    // together with the identity.
    EXPECT_FALSE(processor.parameters.state.getChildWithName("PresetSound").isValid());
    processor.redo();
    EXPECT_EQ(processor.getPresetName(), "Air & Drive Showcase");
    EXPECT_FLOAT_EQ(plain(processor, "drive"), 75.0f);
}

TEST_F(QN01PresetsTest, UserFilesFollowTheFactoryListInFolderOrder)
{
    // Root files get the category "User" and are listed first. Folders then sort
    // case-insensitively ("a" before "B"), and names sort by number ("Take 2" before "Take 10").
    writeUser("B/x.qn01preset", "");
    writeUser("y.qn01preset", "");
    writeUser("a/Take 10.qn01preset", "");
    writeUser("a/Take 2.qn01preset", "");
    writeUser("a/readme.txt", "");

    const auto list = processor.getPresetList();
    // 26 factory entries plus the four .qn01preset files. readme.txt is not counted.
    ASSERT_EQ(list.size(), 26 + 4);
    juce::StringArray users;
    for (int i = 26; i < list.size(); ++i)
        users.add(list[i].category + "|" + list[i].name);
    EXPECT_EQ(users, juce::StringArray({ "User|y", "a|Take 2", "a|Take 10", "B|x" }));
    EXPECT_EQ(list[26].file, presetFolder().getChildFile("y.qn01preset"));
    EXPECT_FALSE(list[26].isFactory);
}

TEST_F(QN01PresetsTest, OldVersionsLoadWithLaterParametersAtTheirOldMeaning)
{
    setUnusualValues(processor);
    // A version-5 text that still carries mix 20, smoothPeak 1 and driveComp 1.
    const auto file = writeUser("Old/Five.qn01preset", presetText("5", { { "threshold", "-12" }, { "mix", "20" } }));
    ASSERT_TRUE(processor.loadPresetFile(file, error, nullptr)) << error;

    EXPECT_EQ(plain(processor, "threshold"), -12.0f);
    // The file's value of 20 is ignored. Entries newer than the file's version get their fixed
    // values instead: mix 100, link 100, smoothPeak 0, driveComp 0 and sidechainSlope 0.
    EXPECT_EQ(plain(processor, "mix"), 100.0f); // introduced in 6
    EXPECT_EQ(plain(processor, "link"), 100.0f);
    EXPECT_EQ(plain(processor, "smoothPeak"), 0.0f);
    EXPECT_EQ(plain(processor, "driveComp"), 0.0f);
    EXPECT_EQ(plain(processor, "sidechainSlope"), 0.0f);
    // safetyClip is not part of a preset, so the 1 set by setUnusualValues stays.
    EXPECT_EQ(plain(processor, "safetyClip"), 1.0f); // kept
    // The category is the subfolder "Old", and the name is the file name without its extension.
    EXPECT_EQ(processor.getPresetCategory(), "Old");
    EXPECT_EQ(processor.getPresetName(), "Five");
    EXPECT_FALSE(processor.isFactoryPreset());
}

TEST_F(QN01PresetsTest, OutOfRangeValuesAreClampedAndCounted)
{
    // Ratio 50 is clamped to 20. Attack 0.1 is not counted, so the count of 1 comes from ratio
    // alone.
    const auto file = writeUser("Loud.qn01preset", presetText("10", { { "ratio", "50" }, { "attack", "0.1" } }));
    int limited = -1;
    ASSERT_TRUE(processor.loadPresetFile(file, error, &limited));
    EXPECT_EQ(limited, 1);
    EXPECT_EQ(plain(processor, "ratio"), 20.0f);
}

// One refused-file case: a label, the file text and the expected error.
struct BadPreset
{
    const char* what;
    juce::String text; // empty: the file does not exist
    const char* message;
};

// Lets gtest name each case by its label instead of dumping the struct.
void PrintTo(const BadPreset& c, std::ostream* os)
{
    *os << c.what;
}

class BadPresets : public QN01PresetsTest, public testing::WithParamInterface<BadPreset>
{
};

TEST_P(BadPresets, AreRefusedWithTheirMessageAndChangeNothing)
{
    setUnusualValues(processor);
    processor.undoManager.beginNewTransaction();
    // A snapshot of the whole state, compared afterwards to prove that nothing changed.
    const auto before = processor.parameters.copyState().toXmlString();

    auto file = presetFolder().getChildFile("Bad.qn01preset");
    // An empty text writes no file, which gives the "missing file" case.
    if (GetParam().text.isNotEmpty())
        file = writeUser("Bad.qn01preset", GetParam().text);

    // Both are sentinels. A refused load must overwrite error with its message but leave the count
    // alone.
    int limited = -7;
    error = "untouched";
    EXPECT_FALSE(processor.loadPresetFile(file, error, &limited));
    EXPECT_EQ(error, GetParam().message) << GetParam().what;
    EXPECT_EQ(limited, -7);
    EXPECT_EQ(processor.parameters.copyState().toXmlString(), before);
    // No new undo step: nothing to redo, and the last step is not a preset load.
    EXPECT_FALSE(processor.undoManager.canRedo());
    EXPECT_NE(processor.undoManager.getUndoDescription(), "Load preset");
}

// Unreadable files and foreign roots share one message. Versions 11, 9.5, 0 and "ten" are all
// unsupported. A missing or unreadable entry is reported by its id. A text with no version
// attribute is not refused for that; the load goes on and finds threshold missing.
INSTANTIATE_TEST_SUITE_P(
    Table, BadPresets,
    testing::Values(BadPreset { "missing file", {}, "This is not an QN-01 preset." },
                    BadPreset { "not XML", "just some text", "This is not an QN-01 preset." },
                    BadPreset { "binary", juce::String::fromUTF8("\x01\x02\xff\xfe"), "This is not an QN-01 preset." },
                    BadPreset { "other root", "<QN02Preset schemaVersion=\"3\"/>", "This is not an QN-01 preset." },
                    BadPreset { "newer", presetText("11", {}), "Unsupported preset version." },
                    BadPreset { "fraction", presetText("9.5", {}), "Unsupported preset version." },
                    BadPreset { "zero", presetText("0", {}), "Unsupported preset version." },
                    BadPreset { "words", presetText("ten", {}), "Unsupported preset version." },
                    BadPreset { "slope missing", presetText("10", {}, { "sidechainSlope" }),
                                "Incomplete or invalid preset: sidechainSlope" },
                    BadPreset { "unreadable value", presetText("10", { { "knee", "6dB" } }),
                                "Incomplete or invalid preset: knee" },
                    BadPreset { "no version, threshold missing", presetText(nullptr, {}, { "threshold" }),
                                "Incomplete or invalid preset: threshold" }));

TEST_F(QN01PresetsTest, ModifiedMeansBeyondATenThousandthOfTheValue)
{
    EXPECT_FALSE(processor.isPresetModified()); // no preset

    ASSERT_TRUE(processor.loadPreset(QN01Processor::getFactoryPresets()[0], error, nullptr));
    EXPECT_FALSE(processor.isPresetModified());

    // The snapshot is edited directly, so that only the stored side differs from the live
    // parameters.
    auto sound = processor.parameters.state.getChildWithName("PresetSound");
    setPlain(processor, "attack", 0.3f);
    setPlain(processor, "release", 10.0f);
    const double attack = plain(processor, "attack");
    const double release = plain(processor, "release");

    // Traced: with release at 10, a stored shift of 0.0005 still counts as equal while 0.002
    // either way counts as modified. With attack near 0.3, 0.00005 is equal and 0.0002 is
    // modified.
    const std::tuple<const char*, double, bool> cases[] = {
        { "attack", attack + 0.00005, false }, { "release", release + 0.0005, false },
        { "release", release + 0.002, true },  { "release", release - 0.002, true },
        { "attack", attack + 0.0002, true },
    };
    for (const auto& [id, stored, modified] : cases)
    {
        // Both values are reset before each case, so exactly one entry differs.
        sound.setProperty("attack", attack, nullptr);
        sound.setProperty("release", release, nullptr);
        sound.setProperty(id, stored, nullptr);
        EXPECT_EQ(processor.isPresetModified(), modified) << id << " " << stored;
    }

    // Bypass and safety clip are no part of a preset; missing or unreadable entries are skipped.
    sound.setProperty("release", release, nullptr);
    sound.setProperty("attack", attack, nullptr);
    setPlain(processor, "bypass", 1.0f);
    setPlain(processor, "safetyClip", 1.0f);
    // Threshold has no stored entry and ratio's is unreadable. Changing the live values of both
    // still does not mark the preset modified.
    sound.removeProperty("threshold", nullptr);
    sound.setProperty("ratio", "lots", nullptr);
    setPlain(processor, "threshold", -50.0f);
    setPlain(processor, "ratio", 12.0f);
    EXPECT_FALSE(processor.isPresetModified());
}

TEST_F(QN01PresetsTest, SavedFilesHaveTheUserTextFormAndReadBack)
{
    setUnusualValues(processor);
    // The category "Drums/Live" becomes a nested folder path, and the file name comes from "Room
    // Mic".
    const auto file = processor.getSaveTargetFile("Drums/Live", "Room Mic");
    // The parent folder is made by the test because savePreset never creates folders.
    ASSERT_TRUE(file.getParentDirectory().createDirectory());
    processor.undoManager.beginNewTransaction();
    ASSERT_TRUE(processor.savePreset(file, error)) << error;

    // Reads the raw bytes so the line endings can be checked, not just the parsed XML.
    const auto bytes = [&] {
        juce::MemoryBlock block;
        file.loadFileAsData(block);
        return block.toString();
    }();
    // CRLF line endings, the XML declaration, a blank line, then PARAM elements starting with
    // threshold at the -30 left by setUnusualValues.
    EXPECT_TRUE(
        bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<QN01State schemaVersion=\"10\">\r\n"
                         "  <PARAM id=\"threshold\" value=\"-30"))
        << bytes;
    EXPECT_TRUE(bytes.endsWith("</QN01State>\r\n"));
    // With every CRLF removed, no bare LF remains.
    EXPECT_FALSE(bytes.replace("\r\n", "").containsChar('\n'));
    // Neither bypass, safetyClip, the preset identity nor any A/B state is written.
    EXPECT_FALSE(bytes.contains("bypass") || bytes.contains("safetyClip") || bytes.contains("preset")
                 || bytes.contains("ABSound") || bytes.contains("abSlot"));
    const auto xml = juce::parseXML(file);
    ASSERT_NE(xml, nullptr);
    // 21 children are the 23 parameters minus bypass and safetyClip. The only attribute is
    // schemaVersion.
    EXPECT_EQ(xml->getNumChildElements(), 21);
    EXPECT_EQ(xml->getNumAttributes(), 1);

    // The saved file is now the current preset, unmodified, and one undo step.
    EXPECT_EQ(processor.getPresetName(), "Room Mic");
    EXPECT_EQ(processor.getPresetCategory(), "Drums/Live");
    EXPECT_FALSE(processor.isFactoryPreset());
    EXPECT_EQ(processor.getPresetFile(), file);
    EXPECT_FALSE(processor.isPresetModified());
    EXPECT_EQ(processor.undoManager.getUndoDescription(), "Save preset");

    // A fresh processor checks that the file alone reproduces the sound.
    QN01Processor reader;
    setPlain(reader, "bypass", 0.0f);
    ASSERT_TRUE(reader.loadPresetFile(file, error, nullptr)) << error;
    for (const auto& [id, value] : unusualValues())
        if (juce::String(id) != "bypass" && juce::String(id) != "safetyClip")
        {
            EXPECT_EQ(plain(reader, id), value) << id;
        }
    // bypass and safetyClip keep the reader's own values, because the file holds neither.
    EXPECT_EQ(plain(reader, "bypass"), 0.0f);
    EXPECT_EQ(plain(reader, "safetyClip"), 0.0f);

    // Undoing the save step clears the identity that the save set.
    processor.undo();
    EXPECT_EQ(processor.getPresetName(), "");
}

TEST_F(QN01PresetsTest, AFactoryPresetIsFoundByCategoryAndName)
{
    // Without the AudioUnit wrapper there is one program and it changes nothing.
    EXPECT_EQ(processor.getNumPrograms(), 1);
    // Any index reads "Default" when there is only one program.
    EXPECT_EQ(processor.getProgramName(3), "Default");
    processor.setCurrentProgram(3);
    EXPECT_EQ(processor.getPresetName(), "");

    // Under the AudioUnit wrapper the programs are the factory presets.
    processor.setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_AudioUnit);
    QN01Processor unit;
    processor.setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);
    // One program per factory preset, named "Category: Name".
    EXPECT_EQ(unit.getNumPrograms(), 26);
    EXPECT_EQ(unit.getProgramName(4), "Drums: Bus Glue");
    // Index 26, one past the last factory preset, reads "Default".
    EXPECT_EQ(unit.getProgramName(26), "Default");
    EXPECT_EQ(unit.getCurrentProgram(), 0);
    unit.setCurrentProgram(4);
    EXPECT_EQ(unit.getPresetName(), "Bus Glue");
    EXPECT_EQ(unit.getCurrentProgram(), 4);
    // Out-of-range indexes -1 and 26 are ignored, so program 4 stays current.
    unit.setCurrentProgram(-1);
    unit.setCurrentProgram(26);
    EXPECT_EQ(unit.getCurrentProgram(), 4);
}
} // namespace

namespace korvale::test
{
// The shared preset rules run for QN-01 through its traits. The instantiation has to sit in the
// namespace where PresetRules is declared.
INSTANTIATE_TYPED_TEST_SUITE_P(QN01, PresetRules, QN01PresetTraits);
} // namespace korvale::test
