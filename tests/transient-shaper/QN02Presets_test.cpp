/*
 * Exercises QN02Processor's presets against the preset folder that PresetFolderTest sets up for
 * each case. The cases cover the factory list built from factory_presets::qn02Family and loading
 * factory presets and user files as one undoable step. They also cover which attributes each
 * schema version may leave out, how user files are found and ordered, when a preset counts as
 * modified, the exact bytes a save writes, and factory presets as AU programs. presetText and
 * documentText build user files from defaultTexts, and QN02PresetTraits supplies this processor's
 * names and messages to the shared PresetRules suite.
 */
#include "QN02TestSupport.h"
#include "support/PresetRules.h"
#include "support/PresetTestSupport.h"

#include "../../tools/factory-presets/FactoryPresetTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

namespace
{
using namespace qn02::test;

// The text each parameter takes in a generated file unless a case overrides or drops it; bypass,
// delta and safetyClip are absent, matching a saved preset, which never carries them.
const korvale::test::IdTexts defaultTexts {
    { "strike", "0" },       { "body", "0" },        { "tail", "0" },
    { "amount", "100" },     { "contour", "0" },     { "drive", "0" },
    { "strikeTime", "20" },  { "bodyTime", "90" },   { "tailTime", "300" },
    { "input", "0" },        { "mix", "100" },       { "output", "0" },
    { "focus", "0" },        { "driveTarget", "0" }, { "externalTrigger", "0" },
    { "sensitivity", "50" }, { "driveComp", "1" },
};

// A user preset text: root "QN02Preset" with the values as attributes, or "QN02State" with
// PARAM children; version nullptr writes none. Every value at its default but for overrides
// and the ids left out.
juce::String documentText(const char* root, const char* version,
                          std::vector<std::pair<const char*, const char*>> overrides,
                          const std::vector<const char*>& without = {})
{
    // The final flag is true for every root except QN02State, choosing values as attributes on the
    // root rather than PARAM children.
    return korvale::test::parameterDocument(root, version, defaultTexts, overrides, without,
                                            std::strcmp(root, "QN02State") != 0);
}

juce::String presetText(const char* version, std::vector<std::pair<const char*, const char*>> overrides = {},
                        const std::vector<const char*>& without = {})
{
    return documentText("QN02Preset", version, std::move(overrides), without);
}

class QN02PresetsTest : public korvale::test::PresetFolderTest<QN02Processor>
{
};

// The rules QN-01 keeps alike (support/PresetRules.h).
struct QN02PresetTraits
{
    using Processor = QN02Processor;
    static constexpr const char* extension = ".qn02preset";
    static juce::XmlElement stateDocument() { return juce::XmlElement("QN02State"); }
    static juce::String presetText() { return ::presetText("3"); }
    // Index 3 of the factory list holds Snare Crack, and listLengthWithZed is one more than the 28
    // factory entries.
    static constexpr int failedSaveFactoryIndex = 3;
    static constexpr const char* failedSaveFactoryName = "Snare Crack";
    static constexpr int listLengthWithZed = 29;
    static constexpr const char* firstPresetName = "Kick Punch";
    static constexpr const char* nextToLastPresetName = "Tighten";
    static juce::String couldNotWrite(const juce::File& target)
    {
        // These texts must match the processor's error messages character for character, article
        // included.
        return "Could not write " + target.getFullPathName();
    }
    static juce::String notAPresetFile(const juce::File& file)
    {
        return "Not an QN-02 preset: " + file.getFullPathName();
    }
    // A save writes only files of the plug-in's own extension.
    static std::vector<juce::File> refusedTargets(const juce::File& folder)
    {
        // A .txt target in the preset folder, which a save must refuse.
        return { folder.getChildFile("Keep.txt") };
    }
};

TEST_F(QN02PresetsTest, FactoryPresetsListInCategoryOrderWithTheTableValues)
{
    const auto& family = factory_presets::qn02Family();
    // With no user folder the list holds just the 28 factory rows in the table's order, and
    // listing does not create the folder.
    const auto list = processor.getPresetList(); // no user folder: factory only
    ASSERT_EQ(list.size(), 28);
    ASSERT_EQ(family.presets.size(), 28u);
    EXPECT_FALSE(presetFolder().exists()); // listing creates nothing

    for (int i = 0; i < list.size(); ++i)
    {
        const auto& entry = list.getReference(i);
        const auto& row = family.presets[static_cast<size_t>(i)];
        EXPECT_EQ(entry.name, juce::String(row.name));
        EXPECT_EQ(entry.category, juce::String(row.category));
        EXPECT_TRUE(entry.isFactory);
        EXPECT_EQ(entry.file, juce::File());
        // Factory XML uses \n line ends and puts schemaVersion first, then category and name, then
        // one attribute per table column with the table's text unchanged. A saved user file
        // differs: it uses \r\n and writes schemaVersion after the sound values.
        EXPECT_TRUE(entry.factoryXml.startsWith(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<QN02Preset schemaVersion=\"3\""));
        EXPECT_TRUE(entry.factoryXml.endsWith("/>\n"));

        const auto xml = juce::parseXML(entry.factoryXml);
        ASSERT_NE(xml, nullptr) << row.name;
        ASSERT_EQ(xml->getNumAttributes(), 3 + static_cast<int>(family.columns.size()));
        EXPECT_EQ(xml->getAttributeName(1), "category");
        EXPECT_EQ(xml->getAttributeName(2), "name");
        for (size_t c = 0; c < family.columns.size(); ++c)
        {
            EXPECT_EQ(xml->getAttributeName(3 + static_cast<int>(c)), family.columns[c]);
            EXPECT_EQ(xml->getAttributeValue(3 + static_cast<int>(c)), row.values[c])
                << row.name << " " << family.columns[c];
        }
    }

    EXPECT_EQ(list[0].name, "Kick Punch");
    EXPECT_EQ(list[6].category, "Toms & Percussion");
    EXPECT_EQ(list[27].name, "Tighten");
    EXPECT_EQ(QN02Processor::getPresetCategories(),
              juce::StringArray({ "Kick", "Snare", "Toms & Percussion", "Room & Overheads", "Bass", "Loops & Mix",
                                  "External Trigger", "Drive", "Utility" }));
}

TEST_F(QN02PresetsTest, LoadingAFactoryPresetSetsTheSoundAsOneStep)
{
    // The switches turned on here are not part of a sound, so the load must leave them on.
    setUnusualValues(processor); // bypass, delta and safety clip on
    // Opening a transaction here keeps the load as its own undo step, so a single undo returns
    // exactly to before.
    processor.undoManager.beginNewTransaction();
    const auto before = processor.parameters.copyState();

    const auto& row = factory_presets::qn02Family().presets[0];
    int limited = -1;
    ASSERT_TRUE(processor.loadPreset(QN02Processor::getFactoryPresets()[0], error, &limited)) << error;
    // limited counts the values the load had to clamp; factory rows need none.
    EXPECT_EQ(limited, 0);
    EXPECT_TRUE(error.isEmpty());

    const auto& columns = factory_presets::qn02Family().columns;
    for (size_t c = 0; c < columns.size(); ++c)
        EXPECT_FLOAT_EQ(plain(processor, columns[c]), juce::String(row.values[c]).getFloatValue()) << columns[c];
    for (const char* id : { "bypass", "delta", "safetyClip" })
        EXPECT_EQ(plain(processor, id), 1.0f) << id;

    EXPECT_EQ(processor.getPresetName(), "Kick Punch");
    EXPECT_EQ(processor.getPresetCategory(), "Kick");
    EXPECT_TRUE(processor.isFactoryPreset());
    EXPECT_EQ(processor.parameters.state["presetFile"].toString(), "");
    EXPECT_FALSE(processor.isPresetModified());
    EXPECT_EQ(processor.undoManager.getUndoDescription(), "Load preset");

    // Undo restores both the parameters and the preset identity held in the state tree, which
    // isEquivalentTo compares as a whole; redo reapplies the row, whose focus is 1.
    processor.undoManager.undo();
    for (const auto& [id, value] : unusualValues())
        EXPECT_FLOAT_EQ(plain(processor, id), value) << id;
    EXPECT_TRUE(processor.parameters.state.isEquivalentTo(before));
    processor.undoManager.redo();
    EXPECT_EQ(processor.getPresetName(), "Kick Punch");
    EXPECT_EQ(plain(processor, "focus"), 1.0f);
}

// One row of the user-file table. Empty text leaves the file unwritten so the load meets a missing
// file, a null message means the load succeeds, and in a message <path> stands for the file's full
// path. expected is checked only on success, and limited is the clamp count the load must report.
struct UserFile
{
    const char* what;
    juce::String text;   // empty: the file does not exist
    const char* message; // nullptr: loads
    std::vector<std::pair<const char*, float>> expected;
    int limited = 0;
};

class UserFiles : public QN02PresetsTest, public testing::WithParamInterface<UserFile>
{
};

TEST_P(UserFiles, LoadByTheirSchemaOrAreRefusedWithTheirMessage)
{
    setUnusualValues(processor);
    processor.undoManager.beginNewTransaction();
    const auto before = processor.parameters.copyState().toXmlString();

    auto file = presetFolder().getChildFile("Drums/Kicks/Case.qn02preset");
    if (GetParam().text.isNotEmpty())
        file = writeUser("Drums/Kicks/Case.qn02preset", GetParam().text);

    // Sentinels: a success leaves error untouched and writes limited, while a refusal writes error
    // and leaves limited at -7.
    int limited = -7;
    error = "untouched";
    const bool loaded = processor.loadPresetFile(file, error, &limited);

    if (GetParam().message == nullptr)
    {
        ASSERT_TRUE(loaded) << GetParam().what << ": " << error;
        EXPECT_EQ(error, "untouched");
        EXPECT_EQ(limited, GetParam().limited);
        for (const auto& [id, value] : GetParam().expected)
            EXPECT_FLOAT_EQ(plain(processor, id), value) << GetParam().what << ": " << id;
        // delta was switched on by setUnusualValues and a preset does not carry it, so it stays
        // on.
        EXPECT_EQ(plain(processor, "delta"), 1.0f);
        EXPECT_EQ(processor.getPresetName(), "Case");
        // The name is the file name without its extension, and the category is the folder path
        // below the preset folder, Drums/Kicks here.
        EXPECT_EQ(processor.getPresetCategory(), "Drums/Kicks");
        EXPECT_FALSE(processor.isFactoryPreset());
        EXPECT_EQ(processor.getPresetFile(), file);
        return;
    }

    EXPECT_FALSE(loaded);
    auto message = juce::String(GetParam().message).replace("<path>", file.getFullPathName());
    EXPECT_EQ(error, message) << GetParam().what;
    EXPECT_EQ(limited, -7);
    // A refusal changes no parameter or state property and adds no undo step.
    EXPECT_EQ(processor.parameters.copyState().toXmlString(), before);
    EXPECT_NE(processor.undoManager.getUndoDescription(), "Load preset");
}

// Schema 3 must hold driveComp; schema 2 may omit driveComp, read as 0, but not sensitivity;
// schema 1 or no schema may omit both, read as 0, yet an unreadable sensitivity still refuses the
// file. Out-of-range values are clamped and counted: mix 120 gives 100 and tail -30 gives -24, so
// limited is 2, while bodyTime 90.4 reading 90 is not counted. Schema 4 is named in the message,
// but "three" and 0 both report -1. XML with another root gets the bare message, while unparsable
// text and a missing file add the path.
INSTANTIATE_TEST_SUITE_P(
    Table, UserFiles,
    testing::Values(
        UserFile { "schema 3",
                   presetText("3", { { "strike", "-4.5" }, { "driveComp", "0" } }),
                   nullptr,
                   { { "strike", -4.5f }, { "driveComp", 0.0f }, { "sensitivity", 50.0f }, { "tailTime", 300.0f } } },
        UserFile { "schema 2 without drive compensation",
                   presetText("2", { { "sensitivity", "20" } }, { "driveComp" }),
                   nullptr,
                   { { "sensitivity", 20.0f }, { "driveComp", 0.0f } } },
        UserFile { "schema 1 without both",
                   presetText("1", {}, { "sensitivity", "driveComp" }),
                   nullptr,
                   { { "sensitivity", 0.0f }, { "driveComp", 0.0f }, { "bodyTime", 90.0f } } },
        UserFile { "no schema without both",
                   presetText(nullptr, { { "focus", "3" } }, { "sensitivity", "driveComp" }),
                   nullptr,
                   { { "sensitivity", 0.0f }, { "driveComp", 0.0f }, { "focus", 3.0f } } },
        UserFile { "an exported state",
                   documentText("QN02State", "1", { { "mix", "25" } }, { "driveComp" }),
                   nullptr,
                   { { "mix", 25.0f }, { "driveComp", 0.0f }, { "sensitivity", 50.0f } } },
        UserFile { "limited values are clamped, not snapped",
                   presetText("3", { { "mix", "120" }, { "bodyTime", "90.4" }, { "tail", "-30" } }),
                   nullptr,
                   { { "mix", 100.0f }, { "bodyTime", 90.0f }, { "tail", -24.0f } },
                   2 },
        UserFile { "schema 2 without sensitivity",
                   presetText("2", {}, { "sensitivity", "driveComp" }),
                   "Incomplete or invalid preset (sensitivity)",
                   {} },
        UserFile { "schema 3 without drive compensation",
                   presetText("3", {}, { "driveComp" }),
                   "Incomplete or invalid preset (driveComp)",
                   {} },
        UserFile { "schema 1 without a knob",
                   presetText("1", {}, { "tailTime" }),
                   "Incomplete or invalid preset (tailTime)",
                   {} },
        UserFile {
            "an unreadable value", presetText("3", { { "body", "6dB" } }), "Incomplete or invalid preset (body)", {} },
        UserFile { "an unreadable sensitivity of schema 1",
                   presetText("1", { { "sensitivity", "x" } }),
                   "Incomplete or invalid preset (sensitivity)",
                   {} },
        UserFile { "newer", presetText("4"), "Preset from a newer QN-02 (schema 4)", {} },
        UserFile { "unreadable schema", presetText("three"), "Preset from a newer QN-02 (schema -1)", {} },
        UserFile { "schema 0", presetText("0"), "Preset from a newer QN-02 (schema -1)", {} },
        UserFile { "other root", "<QN01State schemaVersion=\"10\"/>", "Not an QN-02 preset", {} },
        UserFile { "not XML", "strike=4", "Not an QN-02 preset: <path>", {} },
        UserFile { "missing file", {}, "Not an QN-02 preset: <path>", {} }));

// Only .qn02preset files are listed, empty ones included, after the factory entries. A file in the
// folder's root gets category User and comes first, then folders in order (a before Drums/Kicks),
// with names in natural order so Take 2 precedes Take 10.
TEST_F(QN02PresetsTest, UserFilesFollowTheFactoryListByFolderAndNaturalName)
{
    writeUser("Drums/Kicks/x.qn02preset", "");
    writeUser("y.qn02preset", "");
    writeUser("a/Take 10.qn02preset", "");
    writeUser("a/Take 2.qn02preset", "");
    writeUser("a/readme.txt", "");
    writeUser("Old.qn01preset", "");

    const auto list = processor.getPresetList();
    ASSERT_EQ(list.size(), 28 + 4);
    juce::StringArray users;
    for (int i = 28; i < list.size(); ++i)
        users.add(list[i].category + "|" + list[i].name);
    EXPECT_EQ(users, juce::StringArray({ "User|y", "a|Take 2", "a|Take 10", "Drums/Kicks|x" }));
    EXPECT_EQ(list[28].file, presetFolder().getChildFile("y.qn02preset"));
    EXPECT_FALSE(list[28].isFactory);
    EXPECT_TRUE(list[28].factoryXml.isEmpty());
}

TEST_F(QN02PresetsTest, ALinkCycleInThePresetFolderListsEveryFileOnce)
{
    writeUser("Loop/Kick.qn02preset", presetText("3"));
    writeUser("Other/Snare.qn02preset", presetText("3"));
    // The links form a cycle (Loop/Up to the root, Other/Across to Loop, Loop/Back to Other); the
    // walk must end and list each file once, under the folder it sits in.
    ASSERT_EQ(::symlink("..", presetFolder().getChildFile("Loop/Up").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ(::symlink("../Loop", presetFolder().getChildFile("Other/Across").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ(::symlink("../Other", presetFolder().getChildFile("Loop/Back").getFullPathName().toRawUTF8()), 0);

    const auto list = processor.getPresetList();
    juce::StringArray users;
    for (int i = 28; i < list.size(); ++i)
        users.add(list[i].category + "|" + list[i].name);
    EXPECT_EQ(users, juce::StringArray({ "Loop|Kick", "Other|Snare" }));
}

TEST_F(QN02PresetsTest, ALinkToADeviceIsNoPreset)
{
    const auto link = presetFolder().getChildFile("Zero.qn02preset");
    ASSERT_TRUE(presetFolder().createDirectory());
    // A link named like a preset that points to /dev/zero must be refused as not a preset.
    ASSERT_EQ(::symlink("/dev/zero", link.getFullPathName().toRawUTF8()), 0);

    EXPECT_FALSE(processor.loadPresetFile(link, error, nullptr));
    EXPECT_EQ(error, "Not an QN-02 preset: " + link.getFullPathName());
}

TEST_F(QN02PresetsTest, ModifiedMeansASoundParameterMovedBeyondATenThousandth)
{
    EXPECT_FALSE(processor.isPresetModified());                                                // no preset
    // Index 24 of the factory list is Init.
    ASSERT_TRUE(processor.loadPreset(QN02Processor::getFactoryPresets()[24], error, nullptr)); // Init
    EXPECT_FALSE(processor.isPresetModified());

    // Moving the switches a sound leaves alone never counts.
    for (const char* id : { "bypass", "delta", "safetyClip" })
        setPlain(processor, id, 1.0f);
    EXPECT_FALSE(processor.isPresetModified());

    // PresetSound holds the values the loaded preset stored, and isPresetModified compares the
    // live parameters against it, so editing a stored value here stands in for moving the knob.
    auto sound = processor.parameters.state.getChildWithName("PresetSound");
    // strikeTime off by 0.00005 and strike off by 0.00009 do not count, but strike off by 0.0002
    // does. tailTime off by 0.02 does not count while 0.04 does, so the tolerance is not one
    // absolute amount for every parameter.
    const std::tuple<const char*, double, bool> cases[] = {
        { "strikeTime", 20.00005, false }, { "tailTime", 300.02, false }, { "tailTime", 300.04, true },
        { "strike", 0.0002, true },        { "strike", -0.00009, false }, { "mix", 99.98, true },
    };
    for (const auto& [id, stored, modified] : cases)
    {
        const auto saved = sound[id];
        sound.setProperty(id, stored, nullptr);
        EXPECT_EQ(processor.isPresetModified(), modified) << id << " " << stored;
        // Restoring the stored value after each case keeps the cases independent.
        sound.setProperty(id, saved, nullptr);
    }

    // Missing or unreadable stored values are skipped.
    sound.removeProperty("strike", nullptr);
    sound.setProperty("body", "lots", nullptr);
    setPlain(processor, "strike", 5.0f);
    setPlain(processor, "body", 5.0f);
    EXPECT_FALSE(processor.isPresetModified());
    setPlain(processor, "sensitivity", 51.0f);
    EXPECT_TRUE(processor.isPresetModified());
}

TEST_F(QN02PresetsTest, SavedFilesHaveTheUserTextFormAndReadBack)
{
    setUnusualValues(processor);
    // The target is the category path plus the name with the extension, and its folders do not
    // exist yet.
    const auto file = processor.getSaveTargetFile("Drums/Live", "Room Mic");
    EXPECT_FALSE(file.getParentDirectory().exists());
    processor.undoManager.beginNewTransaction();
    ASSERT_TRUE(processor.savePreset(file, error)) << error; // creates the folders it needs

    juce::MemoryBlock block;
    ASSERT_TRUE(file.loadFileAsData(block));
    const auto bytes = block.toString();
    // Saved files use \r\n line ends, begin with the sound values (strike 4.5 from
    // setUnusualValues) and end with schemaVersion, category and name.
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<QN02Preset strike=\"4.5\" "))
        << bytes;
    EXPECT_TRUE(bytes.endsWith("/>\r\n"));
    EXPECT_FALSE(bytes.replace("\r\n", "").containsChar('\n'));
    // Switches, A/B data and any preset-identity property stay out of the file.
    EXPECT_FALSE(bytes.contains("bypass") || bytes.contains("delta") || bytes.contains("safetyClip")
                 || bytes.contains("ABSound") || bytes.contains("preset"));
    EXPECT_TRUE(bytes.contains("schemaVersion=\"3\" category=\"Drums/Live\" name=\"Room Mic\"/>"));
    // The Drums/Live folder holds just the saved file and nothing beside it.
    EXPECT_EQ(presetFolder().getChildFile("Drums/Live").getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);

    EXPECT_EQ(processor.getPresetName(), "Room Mic");
    EXPECT_EQ(processor.getPresetCategory(), "Drums/Live");
    EXPECT_FALSE(processor.isFactoryPreset());
    EXPECT_EQ(processor.getPresetFile(), file);
    EXPECT_FALSE(processor.isPresetModified());
    EXPECT_EQ(processor.undoManager.getUndoDescription(), "Save preset");

    QN02Processor reader;
    int limited = -1;
    ASSERT_TRUE(reader.loadPresetFile(file, error, &limited)) << error;
    EXPECT_EQ(limited, 0);
    for (const auto& [id, value] : unusualValues())
        EXPECT_FLOAT_EQ(plain(reader, id), isSoundParameter(id) ? value : 0.0f) << id;

    processor.undoManager.undo();
    // The save is an undo step that also set the preset identity, so undoing it clears the name.
    EXPECT_EQ(processor.getPresetName(), "");
}

TEST_F(QN02PresetsTest, ProgramsAreTheFactoryPresetsOnlyUnderTheAudioUnitWrapper)
{
    // Outside the AU wrapper there is a single Default program, and choosing another loads
    // nothing.
    EXPECT_EQ(processor.getNumPrograms(), 1);
    EXPECT_EQ(processor.getProgramName(3), "Default");
    processor.setCurrentProgram(3);
    EXPECT_EQ(processor.getPresetName(), "");

    // The wrapper type is read when a processor is built, so it is set just for unit and reset
    // before any other instance.
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_AudioUnit);
    QN02Processor unit;
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);
    EXPECT_EQ(unit.getNumPrograms(), 28);
    // AU program names join category and name; program 6 is Percussion Snap.
    EXPECT_EQ(unit.getProgramName(6), "Toms & Percussion: Percussion Snap");
    EXPECT_EQ(unit.getCurrentProgram(), 0);
    unit.setCurrentProgram(6);
    EXPECT_EQ(unit.getPresetName(), "Percussion Snap");
    EXPECT_EQ(unit.getCurrentProgram(), 6);
    // 28 is one past the last program, so the call changes nothing.
    unit.setCurrentProgram(28);
    EXPECT_EQ(unit.getCurrentProgram(), 6);
}
} // namespace

namespace korvale::test
{
// Runs the shared typed PresetRules cases with this processor's traits.
INSTANTIATE_TYPED_TEST_SUITE_P(QN02, PresetRules, QN02PresetTraits);
} // namespace korvale::test
