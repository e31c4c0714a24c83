/*
 * Tests the processor's saved state: a full round trip through getStateInformation, migration of
 * older schema versions, rejection of unknown versions and damaged blobs, the editor settings kept
 * as root attributes, replacement of A/B sounds and preset identity on restore, and the schema
 * version parser. Most tests build a state element by hand, turn it into a blob with stateBlob and
 * pass it to restore on a processor whose values were first moved away by setUnusualValues or
 * setPlain. Each expectation can then tell a value the document set from one it left live, and an
 * undoable change shows whether the restore cleared the undo history.
 */
#include "QN01TestSupport.h"
#include "support/LongStateTexts.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
using namespace qn01::test;

TEST(QN01State, EverythingRoundTripsThroughTheModuleState)
{
    QN01Processor source;
    juce::String error;
    // Factory preset 3 is the one the identity checks below expect: "Tight Pop" in category
    // "Vocals".
    ASSERT_TRUE(source.loadPreset(QN01Processor::getFactoryPresets()[3], error, nullptr)) << error;
    setUnusualValues(source);
    source.switchAB(); // stores both sounds, B live
    // After the switch, sound A holds the threshold set by setUnusualValues (-30) and only the
    // live sound B gets -12, so the later switch back shows whether the stored A came back.
    setPlain(source, "threshold", -12.0f);
    // Every editor setting gets a non-default value so that one missing from the document shows up
    // after the restore.
    source.editorPage = 2;
    source.editorPageLocked = true;
    source.colourShape = true;
    source.vuReference = -10.0f;
    source.editorScale = 1.5f;

    juce::MemoryBlock blob;
    source.getStateInformation(blob);

    QN01Processor target;
    restore(target, blob);

    // Every parameter is compared by id, not only those changed above, so any parameter left out
    // of the document fails here.
    for (auto* parameter : source.getParameters())
    {
        const auto id = dynamic_cast<juce::RangedAudioParameter*>(parameter)->getParameterID();
        EXPECT_EQ(plain(target, id.toRawUTF8()), plain(source, id.toRawUTF8())) << id;
    }
    EXPECT_EQ(plain(target, "threshold"), -12.0f);
    EXPECT_EQ(target.editorPage.load(), 2);
    EXPECT_TRUE(target.editorPageLocked.load());
    EXPECT_TRUE(target.colourShape.load());
    EXPECT_EQ(target.vuReference.load(), -10.0f);
    EXPECT_EQ(target.editorScale.load(), 1.5f);

    // true means sound B is live, as the switch before saving left it.
    EXPECT_TRUE(target.getABSlot());
    EXPECT_EQ(target.getPresetName(), "Tight Pop");
    EXPECT_EQ(target.getPresetCategory(), "Vocals");
    EXPECT_TRUE(target.isFactoryPreset());
    // Still marked modified because the parameters changed after the preset was loaded.
    EXPECT_TRUE(target.isPresetModified());

    // The stored sounds come back as they were: switching back recalls A's threshold.
    target.switchAB();
    EXPECT_EQ(plain(target, "threshold"), -30.0f);

    // The document itself: schema 10 and the editor settings on the root.
    const auto xml = juce::AudioProcessor::getXmlFromBinary(blob.getData(), static_cast<int>(blob.getSize()));
    ASSERT_NE(xml, nullptr);
    EXPECT_TRUE(xml->hasTagName("QN01State"));
    EXPECT_EQ(xml->getStringAttribute("schemaVersion"), "10");
    EXPECT_EQ(xml->getNumChildElements(), 23 + 2 + 1); // PARAMs, two A/B sounds, the preset's sound
    // The PARAM children come first and in getParameters() order, so a new parameter shifts both
    // this count and the order.
    for (int i = 0; i < 23; ++i)
    {
        const auto* param = xml->getChildElement(i);
        EXPECT_TRUE(param->hasTagName("PARAM"));
        EXPECT_EQ(param->getStringAttribute("id"),
                  dynamic_cast<juce::RangedAudioParameter*>(source.getParameters()[i])->getParameterID());
    }
}

// A fresh processor has no known scale, so editorScale is left out and a later restore keeps the
// scale of the processor it lands in, while the VU reference and page are still written, here -18
// and 0.
TEST(QN01State, AnUnknownWindowScaleIsNotWritten)
{
    QN01Processor processor;
    juce::MemoryBlock blob;
    processor.getStateInformation(blob);
    const auto xml = juce::AudioProcessor::getXmlFromBinary(blob.getData(), static_cast<int>(blob.getSize()));
    ASSERT_NE(xml, nullptr);
    EXPECT_FALSE(xml->hasAttribute("editorScale"));
    // Read as a number so that only the value, not its text form, is pinned.
    EXPECT_EQ(xml->getStringAttribute("vuReference").getDoubleValue(), -18.0);
    EXPECT_EQ(xml->getStringAttribute("editorPage"), "0");
}

// A stored document: root attributes, PARAM values by id, and the values expected afterwards
// for the ids listed (all others must keep the live value they had).
struct MigrationCase
{
    const char* what;
    std::vector<std::pair<const char*, const char*>> rootAttributes;
    std::vector<std::pair<const char*, const char*>> params;
    std::map<std::string, float> expected;
};

// Lets gtest name each parameterised case by its description instead of dumping the struct's
// bytes.
void PrintTo(const MigrationCase& c, std::ostream* os)
{
    *os << c.what;
}

class Migration : public testing::TestWithParam<MigrationCase>
{
};

// Starting from the values listed by unusualValues, every id in that list is checked: one named in
// c.expected must hold that value, and any other must keep its live value, so a migration that
// touches an unlisted parameter fails.
TEST_P(Migration, GivesExactlyTheDocumentedValues)
{
    const auto& c = GetParam();
    juce::XmlElement document("QN01State");
    for (const auto& [name, value] : c.rootAttributes)
        document.setAttribute(name, value);
    for (const auto& [id, value] : c.params)
    {
        auto* param = document.createNewChildElement("PARAM");
        param->setAttribute("id", id);
        param->setAttribute("value", value);
    }

    QN01Processor processor;
    setUnusualValues(processor);
    restore(processor, stateBlob(document));

    for (const auto& [id, live] : unusualValues())
    {
        const auto expected = c.expected.count(id) != 0 ? c.expected.at(id) : live;
        EXPECT_EQ(plain(processor, id), expected) << c.what << ": " << id;
    }
}

// Everything a version 1 document cannot know, after a restore.
std::map<std::string, float> laterThanVersion1()
{
    // These are fixed results, not live values: a version 1 restore resets each parameter it
    // cannot know, for example mix and link to 100.
    return { { "drive", 0 },           { "contour", 0 },   { "air", 0 },           { "sidechainGain", 0 },
             { "sidechainSource", 0 }, { "warmth", 0 },    { "output", 0 },        { "adaptiveRecovery", 0 },
             { "inputTrim", 0 },       { "mix", 100 },     { "link", 100 },        { "safetyClip", 0 },
             { "smoothPeak", 0 },      { "driveComp", 0 }, { "sidechainSlope", 0 } };
}

// Takes base by value and overwrites or adds each entry of more; with(allRead, {{"mix", 100}}) is
// allRead with mix changed to 100.
std::map<std::string, float> with(std::map<std::string, float> base, const std::map<std::string, float>& more)
{
    for (const auto& [id, value] : more)
        base[id] = value;
    return base;
}

// Only the first eight ids are expected to be read; version1Read lists exactly those.
const std::vector<std::pair<const char*, const char*>> version1Params {
    { "threshold", "-20" },
    { "ratio", "3" },
    { "attack", "5" },
    { "release", "200" },
    { "knee", "3" },
    { "makeup", "2" },
    { "sidechainHPF", "50" },
    { "bypass", "0" },
    // Values a version 1 document cannot have had: ignored.
    { "drive", "50" },
    { "mix", "30" },
    { "link", "20" },
    { "smoothPeak", "1" },
};
const std::map<std::string, float> version1Read { { "threshold", -20 },   { "ratio", 3 }, { "attack", 5 },
                                                  { "release", 200 },     { "knee", 3 },  { "makeup", 2 },
                                                  { "sidechainHPF", 50 }, { "bypass", 0 } };

// Builds a complete document of 23 PARAM entries; overrides replace values by id and without
// removes ids, so allParams({}, {"smoothPeak"}) yields 22 entries with the rest unchanged.
std::vector<std::pair<const char*, const char*>> allParams(std::vector<std::pair<const char*, const char*>> overrides,
                                                           const std::vector<const char*>& without = {})
{
    std::vector<std::pair<const char*, const char*>> params {
        { "threshold", "-20" },
        { "ratio", "3" },
        { "attack", "5" },
        { "release", "200" },
        { "knee", "3" },
        { "makeup", "2" },
        { "sidechainHPF", "50" },
        { "bypass", "0" },
        { "drive", "10" },
        { "contour", "-10" },
        { "air", "5" },
        { "sidechainGain", "-2" },
        { "sidechainSource", "0" },
        { "warmth", "15" },
        { "output", "-1" },
        { "adaptiveRecovery", "0" },
        { "inputTrim", "2" },
        { "mix", "80" },
        { "link", "70" },
        { "safetyClip", "0" },
        { "smoothPeak", "1" },
        { "driveComp", "1" },
        { "sidechainSlope", "0" },
    };
    for (auto& [id, value] : params)
        for (const auto& [overrideId, overrideValue] : overrides)
            if (std::string(id) == overrideId)
                value = overrideValue;
    std::vector<std::pair<const char*, const char*>> kept;
    for (const auto& entry : params)
        if (std::find_if(without.begin(), without.end(), [&](const char* id) { return std::string(id) == entry.first; })
            == without.end())
            kept.push_back(entry);
    return kept;
}

// The plain values allParams({}) writes, entry by entry, as they should read back.
const std::map<std::string, float> allRead { { "threshold", -20 },
                                             { "ratio", 3 },
                                             { "attack", 5 },
                                             { "release", 200 },
                                             { "knee", 3 },
                                             { "makeup", 2 },
                                             { "sidechainHPF", 50 },
                                             { "bypass", 0 },
                                             { "drive", 10 },
                                             { "contour", -10 },
                                             { "air", 5 },
                                             { "sidechainGain", -2 },
                                             { "sidechainSource", 0 },
                                             { "warmth", 15 },
                                             { "output", -1 },
                                             { "adaptiveRecovery", 0 },
                                             { "inputTrim", 2 },
                                             { "mix", 80 },
                                             { "link", 70 },
                                             { "safetyClip", 0 },
                                             { "smoothPeak", 1 },
                                             { "driveComp", 1 },
                                             { "sidechainSlope", 0 } };

INSTANTIATE_TEST_SUITE_P(
    Table, Migration,
    testing::Values(
        MigrationCase {
            "version 1", { { "schemaVersion", "1" } }, version1Params, with(laterThanVersion1(), version1Read) },
        MigrationCase { "no version is version 1", {}, version1Params, with(laterThanVersion1(), version1Read) },
        MigrationCase { "version 4",
                        { { "schemaVersion", "4" } },
                        allParams({}),
                        with(allRead, { { "inputTrim", 0 },
                                        { "mix", 100 },
                                        { "link", 100 },
                                        { "safetyClip", 0 },
                                        { "smoothPeak", 0 },
                                        { "driveComp", 0 },
                                        { "sidechainSlope", 0 } }) },
        MigrationCase {
            "version 7 has no smooth peak",
            { { "schemaVersion", "7" } },
            allParams({ { "safetyClip", "1" } }),
            with(allRead, { { "safetyClip", 1 }, { "smoothPeak", 0 }, { "driveComp", 0 }, { "sidechainSlope", 0 } }) },
        MigrationCase { "version 8 missing smooth peak means on",
                        { { "schemaVersion", "8" } },
                        allParams({}, { "smoothPeak" }),
                        with(allRead, { { "smoothPeak", 1 }, { "driveComp", 0 }, { "sidechainSlope", 0 } }) },
        MigrationCase { "version 9 has no slope",
                        { { "schemaVersion", "9" } },
                        allParams({ { "sidechainSlope", "1" } }, { "driveComp" }),
                        with(allRead, { { "driveComp", 1 }, { "sidechainSlope", 0 } }) },
        MigrationCase { "version 10",
                        { { "schemaVersion", "10" } },
                        allParams({ { "sidechainSlope", "1" }, { "bypass", "1" }, { "sidechainSource", "1" } }),
                        with(allRead, { { "sidechainSlope", 1 }, { "bypass", 1 }, { "sidechainSource", 1 } }) },
        MigrationCase { "version 10 with parameters missing",
                        { { "schemaVersion", "10" } },
                        allParams({}, { "threshold", "bypass", "sidechainSource", "inputTrim", "link", "safetyClip",
                                        "smoothPeak", "driveComp", "sidechainSlope", "mix" }),
                        with(allRead, { { "threshold", -30 },
                                        { "bypass", 1 },
                                        { "sidechainSource", 1 },
                                        { "inputTrim", -3 },
                                        { "link", 100 },
                                        { "safetyClip", 0 },
                                        { "smoothPeak", 1 },
                                        { "driveComp", 1 },
                                        { "sidechainSlope", 0 },
                                        { "mix", 50 } }) },
        MigrationCase { "out of range values are clamped",
                        { { "schemaVersion", "10" } },
                        allParams({ { "threshold", "10" },
                                    { "inputTrim", "-40" },
                                    { "link", "150" },
                                    { "ratio", "0.5" },
                                    { "release", "99999" },
                                    { "contour", "-101" } }),
                        with(allRead, { { "threshold", 0 },
                                        { "inputTrim", -24 },
                                        { "link", 100 },
                                        { "ratio", 1 },
                                        { "release", 2000 },
                                        { "contour", -100 } }) },
        MigrationCase { "unreadable values",
                        { { "schemaVersion", "10" } },
                        allParams({ { "threshold", "nan" },
                                    { "ratio", "inf" },
                                    { "attack", "abc" },
                                    { "release", "1e3" },
                                    { "knee", "" },
                                    { "inputTrim", "--3" },
                                    { "link", "x" },
                                    { "smoothPeak", "on" },
                                    { "driveComp", "yes" },
                                    { "safetyClip", "true" },
                                    { "sidechainSlope", "?" },
                                    { "bypass", "1,2,3" },
                                    { "adaptiveRecovery", "0x1" } }),
                        with(allRead, { { "threshold", -30 },
                                        { "ratio", 8 },
                                        { "attack", 20 },
                                        { "release", 300 },
                                        { "knee", 12 },
                                        { "inputTrim", -3 },
                                        { "link", 100 },
                                        { "smoothPeak", 1 },
                                        { "driveComp", 1 },
                                        { "safetyClip", 0 },
                                        { "sidechainSlope", 0 },
                                        { "bypass", 1 },
                                        { "adaptiveRecovery", 1 } }) },
        MigrationCase { "switches decide at one half",
                        { { "schemaVersion", "10" } },
                        allParams({ { "sidechainSource", "0.5" },
                                    { "adaptiveRecovery", "0.49" },
                                    { "bypass", " 0,5 " },
                                    { "smoothPeak", "0.4999" },
                                    { "safetyClip", "7" } }),
                        with(allRead, { { "sidechainSource", 1 },
                                        { "adaptiveRecovery", 0 },
                                        { "bypass", 1 },
                                        { "smoothPeak", 0 },
                                        { "safetyClip", 1 } }) }));

// Documents the restore must ignore entirely: live values, settings and undo history stay.
class RejectedDocument : public testing::TestWithParam<const char*>
{
};

// Had the document been accepted it would set the page to 3 and the threshold to -1; instead the
// live -30, page 1 and the undo history must all survive, whereas an accepted restore clears undo.
TEST_P(RejectedDocument, ChangesNothing)
{
    juce::XmlElement document("QN01State");
    document.setAttribute("schemaVersion", GetParam());
    document.setAttribute("editorPage", "3");
    auto* param = document.createNewChildElement("PARAM");
    param->setAttribute("id", "threshold");
    param->setAttribute("value", "-1");

    QN01Processor processor;
    setUnusualValues(processor);
    processor.editorPage = 1;
    // Fails early if setUnusualValues left nothing to undo, since the final check would then prove
    // nothing.
    ASSERT_TRUE(processor.undoManager.canUndo());
    restore(processor, stateBlob(document));

    EXPECT_EQ(plain(processor, "threshold"), -30.0f);
    EXPECT_EQ(processor.editorPage.load(), 1);
    EXPECT_TRUE(processor.undoManager.canUndo());
}

// Rejected versions: fractions and trailing text ("9.5", "10abc", "1e1"), 0 and below, versions
// above 10 including one over the parser's limit of 1000, empty text and "nan".
INSTANTIATE_TEST_SUITE_P(Versions, RejectedDocument,
                         testing::Values("9.5", "11", "0", "-1", "abc", "", "10abc", "1e1", "1001", "nan"));

// Each bad blob goes into a processor whose threshold was changed to -30 by an undoable edit; the
// threshold and the undo history must both survive.
TEST(QN01State, GarbageTruncatedAndForeignBlobsChangeNothing)
{
    QN01Processor source;
    setPlain(source, "threshold", -7.0f);
    juce::MemoryBlock good;
    source.getStateInformation(good);

    juce::XmlElement foreign("QN02State");
    foreign.setAttribute("schemaVersion", "1");

    std::vector<juce::MemoryBlock> blobs;
    blobs.emplace_back("not a state", 11);
    // Cut copies of a good blob: half its length, and 9 bytes, one past the 8-byte header that
    // JUCE's binary XML format starts with.
    blobs.emplace_back(good.getData(), good.getSize() / 2);
    blobs.emplace_back(good.getData(), 9);
    // A well-formed document under another root tag.
    blobs.push_back(stateBlob(foreign));
    auto corrupted = good;
    // Flips bits in every seventh byte from offset 8 on, leaving the header intact so the damage
    // reaches the XML text.
    for (size_t i = 8; i < corrupted.getSize(); i += 7)
        corrupted[i] = static_cast<char>(corrupted[i] ^ 0x5a);
    blobs.push_back(corrupted);

    for (const auto& blob : blobs)
    {
        QN01Processor processor;
        setPlain(processor, "threshold", -30.0f);
        restore(processor, blob);
        EXPECT_EQ(plain(processor, "threshold"), -30.0f);
        EXPECT_TRUE(processor.undoManager.canUndo());
    }

    QN01Processor processor;
    // A null pointer and zero or negative sizes are ignored, so the threshold keeps a fresh
    // processor's 0.
    processor.setStateInformation(nullptr, 100);
    processor.setStateInformation(good.getData(), 0);
    processor.setStateInformation(good.getData(), -5);
    EXPECT_EQ(plain(processor, "threshold"), 0.0f);
}

// Expected editor state after restoring a version 10 document that holds only these root
// attributes.
struct SettingCase
{
    std::vector<std::pair<const char*, const char*>> attributes;
    int page;
    bool locked;
    bool colourShape;
    float vuReference;
    float scale;
};

void PrintTo(const SettingCase& c, std::ostream* os)
{
    for (const auto& [name, value] : c.attributes)
        *os << name << "=" << value << " ";
}

class EditorSettings : public testing::TestWithParam<SettingCase>
{
};

// Every field starts away from its default (page 1, locked, colour shape on, VU -8, scale 0.75) so
// each one shows whether the document reset it or left it.
TEST_P(EditorSettings, AreReadAndSnapped)
{
    const auto& c = GetParam();
    juce::XmlElement document("QN01State");
    document.setAttribute("schemaVersion", "10");
    for (const auto& [name, value] : c.attributes)
        document.setAttribute(name, value);

    QN01Processor processor;
    processor.editorPage = 1;
    processor.editorPageLocked = true;
    processor.colourShape = true;
    processor.vuReference = -8.0f;
    processor.editorScale = 0.75f;
    restore(processor, stateBlob(document));

    EXPECT_EQ(processor.editorPage.load(), c.page);
    EXPECT_EQ(processor.editorPageLocked.load(), c.locked);
    EXPECT_EQ(processor.colourShape.load(), c.colourShape);
    EXPECT_EQ(processor.vuReference.load(), c.vuReference);
    EXPECT_EQ(processor.editorScale.load(), c.scale);
}

// Pages clamp to 0..3 ("2.7" reads as 2, "9" as 3, "-4" as 0); VU values off the table, such as
// -13, fall back to -18; a scale of 1.3 falls back to 1.0, but an absent or unreadable scale keeps
// the live 0.75. An absent page or lock resets to page 0 and unlocked, while unreadable ones keep
// the live values, and "yes" turns colour shape off.
INSTANTIATE_TEST_SUITE_P(Table, EditorSettings,
                         testing::Values(
                             // Absent: page 0, unlocked, colour shape off, VU -18; the scale keeps its value.
                             SettingCase { {}, 0, false, false, -18.0f, 0.75f },
                             SettingCase { { { "editorPage", "2.7" },
                                             { "editorPageLocked", "1" },
                                             { "colourShape", "1" },
                                             { "vuReference", "-10.0004" },
                                             { "editorScale", "1.2505" } },
                                           2,
                                           true,
                                           true,
                                           -10.0f,
                                           1.25f },
                             SettingCase {
                                 { { "editorPage", "9" }, { "vuReference", "-13" }, { "editorScale", "1.3" } },
                                 3,
                                 false,
                                 false,
                                 -18.0f,
                                 1.0f },
                             SettingCase { { { "editorPage", "-4" }, { "vuReference", "-14" }, { "editorScale", "2" } },
                                           0,
                                           false,
                                           false,
                                           -14.0f,
                                           2.0f },
                             // Unreadable: page and lock stay, colour shape off, VU falls back, scale stays.
                             SettingCase { { { "editorPage", "two" },
                                             { "editorPageLocked", "yes" },
                                             { "colourShape", "yes" },
                                             { "vuReference", "loud" },
                                             { "editorScale", "big" } },
                                           1,
                                           true,
                                           false,
                                           -18.0f,
                                           0.75f }));

// A restore that accepts a document replaces the A/B sounds and preset identity with what the
// document holds and clears both undo and redo, even when the document holds no sounds or
// identity.
TEST(QN01State, RestoreReplacesSoundsAndIdentityAndClearsUndo)
{
    QN01Processor processor;
    juce::String error;
    ASSERT_TRUE(processor.loadPreset(QN01Processor::getFactoryPresets()[0], error, nullptr));
    // Loading and switching leave stored sounds, an identity and undo history for the bare restore
    // to clear.
    processor.switchAB();
    ASSERT_TRUE(processor.undoManager.canUndo());

    // A document without sounds or identity leaves none behind.
    juce::XmlElement bare("QN01State");
    bare.setAttribute("schemaVersion", "10");
    restore(processor, stateBlob(bare));
    EXPECT_FALSE(processor.undoManager.canUndo());
    EXPECT_FALSE(processor.undoManager.canRedo());
    EXPECT_EQ(processor.getPresetName(), "");
    EXPECT_FALSE(processor.getABSlot());
    // Checks each child, so no stored sound from before the restore may survive.
    for (const auto& child : processor.parameters.state)
        EXPECT_FALSE(QN01Processor::isStoredSound(child));
    EXPECT_EQ(processor.parameters.state.getProperty("abSlot").toString(), "0");

    // Sounds and identity come from the document as they stand.
    juce::XmlElement carrying("QN01State");
    carrying.setAttribute("schemaVersion", "10");
    // abSlot "0.7" reads as slot B and presetFactory "0" as a user preset; the unknown attribute
    // and the Unknown child are dropped, while the ABSound child is kept as it stands.
    carrying.setAttribute("abSlot", "0.7");
    carrying.setAttribute("presetName", "Mine");
    carrying.setAttribute("presetCategory", "Drums/Live");
    carrying.setAttribute("presetFactory", "0");
    carrying.setAttribute("presetFile", "/somewhere/Mine.qn01preset");
    carrying.setAttribute("somethingElse", "ignored");
    carrying.createNewChildElement("ABSound")->setAttribute("slot", "0");
    carrying.createNewChildElement("Unknown");
    restore(processor, stateBlob(carrying));
    EXPECT_TRUE(processor.getABSlot());
    EXPECT_EQ(processor.getPresetName(), "Mine");
    EXPECT_EQ(processor.getPresetCategory(), "Drums/Live");
    EXPECT_FALSE(processor.isFactoryPreset());
    EXPECT_FALSE(processor.parameters.state.hasProperty("somethingElse"));
    EXPECT_TRUE(processor.parameters.state.getChildWithName("ABSound").isValid());
    EXPECT_FALSE(processor.parameters.state.getChildWithName("Unknown").isValid());
}

// A preset identity's text longer than any preset's can be is left out (without its name the
// editor shows "Custom"), as is a stored sound's value longer than any number; nothing of it
// is written back at the next save.
TEST(QN01State, OverlongTextsAreNotKept)
{
    korvale::test::expectLongStateTextsBounded<QN01Processor>();
}

// Surrounding spaces and "4.0" are accepted, negative numbers come back as they are, 1000 is the
// largest value accepted, and anything else gives -1; so -2 parses, and it is the restore that
// turns away 0 and -1, as RejectedDocument shows.
TEST(QN01State, SchemaVersionsAreWholeNumbersUpToAThousand)
{
    const std::pair<const char*, int> cases[] = { { "10", 10 },  { " 3 ", 3 },     { "4.0", 4 },
                                                  { "-2", -2 },  { "1000", 1000 }, { "1001", -1 },
                                                  { "9.5", -1 }, { "abc", -1 },    { "", -1 } };
    for (const auto& [text, expected] : cases)
    {
        juce::ValueTree tree("QN01State");
        tree.setProperty("schemaVersion", text, nullptr);
        EXPECT_EQ(QN01Processor::readSchemaVersion(tree), expected) << text;
    }
    // An absent version reads as 1, which is why the migration case without schemaVersion behaves
    // as version 1, while an empty one gives -1 and is rejected.
    EXPECT_EQ(QN01Processor::readSchemaVersion(juce::ValueTree("QN01State")), 1);
}
} // namespace
