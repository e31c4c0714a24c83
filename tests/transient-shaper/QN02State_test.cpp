/*
 * Tests how the QN-02 processor saves and restores its state document. Each test builds a
 * document, usually from a fresh processor's save, edits attributes or PARAM children, turns it
 * into a blob and restores it into the fixture's processor. The tests then check parameters, A/B
 * sounds, preset identity, editor settings and undo history. Rejected documents must leave all of
 * these untouched. The window scale also comes from a settings file under the fixture's temporary
 * home, and a restored scale takes precedence over it.
 */
#include "QN02TestSupport.h"
#include "support/LongStateTexts.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

namespace
{
using namespace qn02::test;

// A state document as the module writes it, with every parameter at its default.
std::unique_ptr<juce::XmlElement> defaultDocument()
{
    // A fresh instance gives every parameter its default, so edits made to the copy stand out
    // against the fixture's unusual values.
    QN02Processor fresh;
    return savedDocument(fresh);
}

juce::XmlElement* param(juce::XmlElement& document, const char* id)
{
    // Returns nullptr when no child has that id; callers pass only ids known to be in the saved
    // document.
    return document.getChildByAttribute("id", id);
}

class QN02StateTest : public testing::Test
{
protected:
    // Declared before the processor so it is built first and destroyed last; the processor's
    // settings file is read and written under this home, as the path check below shows.
    korvale::test::TemporaryHome home;
    QN02Processor processor;
    juce::String error;
};

TEST_F(QN02StateTest, ASavedStateRestoresEverythingInAnotherInstance)
{
    // Slot A gets strike 4.5 from the unusual values, then the switch makes B live and B's strike
    // is set to -7 before a factory preset is loaded over it.
    setUnusualValues(processor);
    processor.switchAB();
    setPlain(processor, "strike", -7.0f);
    ASSERT_TRUE(processor.loadPreset(QN02Processor::getFactoryPresets()[1], error, nullptr));
    processor.editorPage = 2;
    processor.editorPageLocked = true;
    processor.editorScale = 1.5f;

    juce::MemoryBlock blob;
    processor.getStateInformation(blob);
    QN02Processor other;
    // The restored instance must reproduce every parameter, the preset identity, the live slot and
    // the editor settings, but with an empty undo history.
    restore(other, blob);

    for (auto* parameter : processor.getParameters())
        EXPECT_EQ(other.getParameters()[parameter->getParameterIndex()]->getValue(), parameter->getValue())
            << parameter->getName(64);
    EXPECT_EQ(other.getPresetName(), "Kick Tighten");
    EXPECT_EQ(other.getPresetCategory(), "Kick");
    EXPECT_TRUE(other.isFactoryPreset());
    EXPECT_FALSE(other.isPresetModified());
    EXPECT_EQ(other.getABSlot(), 1);
    EXPECT_EQ(other.editorPage.load(), 2);
    EXPECT_TRUE(other.editorPageLocked.load());
    EXPECT_EQ(other.editorScale.load(), 1.5f);
    EXPECT_FALSE(other.undoManager.canUndo());

    // Switching back in the restored instance brings the A sound of the saved one.
    other.switchAB();
    // 4.5 is the A value set before the switch, so the non-live sound travels in the document too.
    EXPECT_EQ(plain(other, "strike"), 4.5f);

    // Saving twice without a change writes the same document.
    juce::MemoryBlock again, once;
    other.getStateInformation(once);
    other.getStateInformation(again);
    // Saving must not change the state it saves, or a host comparing two saves would see a change
    // where there was none.
    EXPECT_EQ(once, again);
}

TEST_F(QN02StateTest, TheDocumentAlwaysCarriesTheWindowScale)
{
    auto settings = QN02Processor::openSettingsFile();
    settings->setValue("windowSize", 1.25);
    // Resetting the pointer destroys the settings object, which writes the file before the
    // existence check.
    settings.reset();
    EXPECT_TRUE(home.path().getChildFile(".config/Korvale Audio/QN-02/QN-02.settings").existsAsFile());

    auto document = savedDocument(processor);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->getTagName(), "QN02State");
    EXPECT_EQ(document->getStringAttribute("schemaVersion"), "1");
    EXPECT_EQ(document->getStringAttribute("editorPage"), "0");
    // The document's scale comes from the settings file's 1.25, and saving also copies it into the
    // processor's editorScale.
    EXPECT_EQ(document->getStringAttribute("editorScale"), "1.25");
    EXPECT_EQ(processor.editorScale.load(), 1.25f);
    // 20 children, one per parameter, matching the 20 entries in the unusual values.
    EXPECT_EQ(document->getNumChildElements(), 20);
    EXPECT_FALSE(processor.parameters.state.hasProperty("schemaVersion")); // set on the copy only
}

TEST_F(QN02StateTest, WindowSizeSettingSnapsToTheMenu)
{
    // Stored sizes snap only when they sit very close to a menu value: 1.2505 becomes 1.25 and
    // 2.0004 becomes 2.0. A stored 1.3 is too far from any menu value, and text such as big cannot
    // be read, so both fall back to 1.0.
    const std::pair<juce::var, float> cases[] = { { 1.5, 1.5f },   { 1.2505, 1.25f }, { 1.3, 1.0f },
                                                  { "big", 1.0f }, { 0.75, 0.75f },   { 2.0004, 2.0f } };
    for (const auto& [stored, expected] : cases)
    {
        QN02Processor::openSettingsFile()->setValue("windowSize", stored);
        QN02Processor fresh;
        EXPECT_EQ(fresh.getEditorScale(), expected) << stored.toString();
    }

    // Writing snaps too: 1.4995 is stored as 1.5.
    QN02Processor::writeWindowSizeSetting(1.4995f);
    EXPECT_EQ(QN02Processor::openSettingsFile()->getDoubleValue("windowSize"), 1.5);
    // Writing the setting leaves editorScale at 0, which getEditorScale treats as not set, since a
    // later test shows a restored scale overriding the file.
    EXPECT_EQ(processor.editorScale.load(), 0.0f); // the editor stores its own scale

    // A restored state's scale wins over the file.
    auto document = defaultDocument();
    document->setAttribute("editorScale", "2");
    restore(processor, stateBlob(*document));
    EXPECT_EQ(processor.getEditorScale(), 2.0f);
}

struct RestoreCase
{
    const char* what;
    // Values are raw attribute text, so clamping, snapping and parse failures are all exercised on
    // strings.
    std::vector<std::pair<const char*, const char*>> values; // PARAM values; nullptr removes the PARAM
    std::vector<std::pair<const char*, float>> expected;
};

class RestoreCases : public QN02StateTest, public testing::WithParamInterface<RestoreCase>
{
};

TEST_P(RestoreCases, LoadTheValuesTheirRulesGive)
{
    // Starting from non-default values makes each expectation show whether the document's value, a
    // default, or the live value won.
    setUnusualValues(processor); // everything away from its default, delta on, sensitivity 70
    auto document = defaultDocument();
    for (const auto& [id, value] : GetParam().values)
    {
        if (value == nullptr)
            document->removeChildElement(param(*document, id), true);
        else
            param(*document, id)->setAttribute("value", value);
    }

    restore(processor, stateBlob(*document));
    for (const auto& [id, value] : GetParam().expected)
        EXPECT_FLOAT_EQ(plain(processor, id), value) << GetParam().what << ": " << id;
    // A restore must not be undoable, whatever it changed.
    EXPECT_FALSE(processor.undoManager.canUndo());
}

INSTANTIATE_TEST_SUITE_P(
    Table, RestoreCases,
    testing::Values(
        RestoreCase { "clamped",
                      { { "drive", "150" }, { "tailTime", "-5" }, { "strike", "-1000" } },
                      { { "drive", 100.0f }, { "tailTime", 50.0f }, { "strike", -12.0f } } },
        RestoreCase { "snapped to the step",
                      { { "drive", "33.333" }, { "bodyTime", "90.4" }, { "sensitivity", "49.5" } },
                      { { "drive", 33.3f }, { "bodyTime", 90.0f }, { "sensitivity", 50.0f } } },
        RestoreCase {
            "whole-number parameters rounded",
            { { "focus", "2.6" }, { "driveTarget", "0.4" }, { "externalTrigger", "0.5" }, { "delta", "0.49" } },
            { { "focus", 3.0f }, { "driveTarget", 0.0f }, { "externalTrigger", 1.0f }, { "delta", 0.0f } } },
        RestoreCase { "saved before sensitivity and drive compensation",
                      { { "sensitivity", nullptr }, { "driveComp", nullptr } },
                      { { "sensitivity", 0.0f }, { "driveComp", 0.0f }, { "strike", 0.0f } } },
        RestoreCase { "missing switches take their defaults, missing knobs stay",
                      { { "delta", nullptr },
                        { "focus", nullptr },
                        { "safetyClip", nullptr },
                        { "strike", nullptr },
                        { "bypass", nullptr } },
                      { { "delta", 0.0f },
                        { "focus", 0.0f },
                        { "safetyClip", 0.0f },
                        { "strike", 4.5f },
                        { "bypass", 1.0f },
                        { "body", 0.0f } } },
        RestoreCase {
            "unreadable values stay",
            { { "mix", "lots" }, { "input", "nan" }, { "tail", "" }, { "output", "1e2" } },
            { { "mix", 60.0f }, { "input", -3.0f }, { "tail", 3.0f }, { "output", -1.5f }, { "amount", 100.0f } } }));

TEST_F(QN02StateTest, ForeignBrokenAndOtherVersionStatesChangeNothing)
{
    setUnusualValues(processor);
    processor.editorPage = 2;
    ASSERT_TRUE(processor.undoManager.canUndo());
    // The full parameter tree is captured as XML, so any change, children included, would show in
    // the comparison.
    const auto before = processor.parameters.copyState().toXmlString();

    std::vector<juce::MemoryBlock> blobs;
    // Every version other than 1 is refused, including fractional, negative and non-numeric ones.
    for (const char* version : { "2", "abc", "1.5", "0", "-1", "" })
    {
        auto document = defaultDocument();
        document->setAttribute("schemaVersion", version);
        blobs.push_back(stateBlob(*document));
    }
    auto foreign = defaultDocument();
    foreign->setTagName("QN01State");
    blobs.push_back(stateBlob(*foreign));

    const auto good = stateBlob(*defaultDocument());
    // Half of a good blob stands in for a cut-off transfer.
    blobs.emplace_back(good.getData(), good.getSize() / 2); // truncated
    juce::MemoryBlock garbage(3000);
    // The fixed seed makes the garbage the same on every run.
    juce::Random(77).fillBitsRandomly(garbage.getData(), garbage.getSize());
    blobs.push_back(garbage);
    const auto text = defaultDocument()->toString();
    blobs.emplace_back(text.toRawUTF8(), text.getNumBytesAsUTF8()); // a document without the wrapper

    for (const auto& blob : blobs)
        restore(processor, blob);
    // A null pointer with a non-zero size, and a valid pointer with zero size, must both be
    // ignored.
    processor.setStateInformation(nullptr, 100);
    processor.setStateInformation(good.getData(), 0);

    EXPECT_EQ(processor.parameters.copyState().toXmlString(), before);
    EXPECT_EQ(processor.editorPage.load(), 2);
    // Undo history survives because a rejected document is dropped before anything is applied.
    EXPECT_TRUE(processor.undoManager.canUndo());
}

TEST_F(QN02StateTest, AStateWithoutVersionReadsAsTheFirstOne)
{
    auto document = defaultDocument();
    document->removeAttribute("schemaVersion");
    param(*document, "strike")->setAttribute("value", "3");
    restore(processor, stateBlob(*document));
    // 3 is inside strike's range and on its step, so reading it back exactly shows the document
    // was applied, not rejected.
    EXPECT_EQ(plain(processor, "strike"), 3.0f);
}

TEST_F(QN02StateTest, EditorSettingsAreClampedAndSnapped)
{
    struct Case
    {
        const char* page;
        const char* locked;
        const char* scale;
        int expectedPage;
        bool expectedLocked;
        float expectedScale;
    };
    // Page is clamped to 0 to 3 and truncated, so 7 gives 3 and 2.9 gives 2; locked is true from
    // 0.5 up. A scale is applied only when it snaps to a menu value, so 1.3 gives 1.0. A zero,
    // negative, unreadable or absent scale keeps the previous one.
    const Case cases[] = {
        { "7", "1", "1.3", 3, true, 1.0f },   { "2.9", "0.2", "1.2505", 2, false, 1.25f },
        { "-4", "0.5", "0", 0, true, 1.25f }, { nullptr, nullptr, nullptr, 0, false, 1.25f },
        { "x", "y", "z", 0, false, 1.25f },   { "1", "0", "-2", 1, false, 1.25f },
    };
    for (const auto& c : cases)
    {
        auto document = defaultDocument();
        for (const auto& [name, value] :
             { std::pair { "editorPage", c.page }, { "editorPageLocked", c.locked }, { "editorScale", c.scale } })
        {
            if (value == nullptr)
                document->removeAttribute(name);
            else
                document->setAttribute(name, value);
        }
        restore(processor, stateBlob(*document));
        EXPECT_EQ(processor.editorPage.load(), c.expectedPage) << c.page;
        EXPECT_EQ(processor.editorPageLocked.load(), c.expectedLocked) << c.locked;
        EXPECT_EQ(processor.editorScale.load(), c.expectedScale) << c.scale; // absent or 0: the last one stays
        // After a case that leaves 1.0, the scale is put back to 1.25 so the next keep-the-last
        // case expects 1.25 again.
        if (c.expectedScale == 1.0f)
            processor.editorScale = 1.25f;
    }
}

TEST_F(QN02StateTest, StoredSoundsAndPresetIdentityComeOnlyFromTheDocument)
{
    // Switching and loading a preset give the live state a second sound and a preset identity,
    // which the restore must replace rather than merge.
    processor.switchAB(); // the live state has two sounds and a live slot
    ASSERT_TRUE(processor.loadPreset(QN02Processor::getFactoryPresets()[0], error, nullptr));

    auto document = defaultDocument();
    auto* sound = document->createNewChildElement("ABSound");
    sound->setAttribute("strike", "9");
    sound->setAttribute("slot", "1");
    // 0.2 truncates to slot 0 and presetFactory 0.2 reads as not factory, the same rule as
    // editorPageLocked.
    document->setAttribute("abSlot", "0.2");
    document->setAttribute("presetName", "Mine");
    document->setAttribute("presetCategory", "Drums/Kicks");
    document->setAttribute("presetFactory", "0.2");
    document->setAttribute("presetFile", "");
    document->setAttribute("somethingElse", "ignored");
    restore(processor, stateBlob(*document));

    const auto& state = processor.parameters.state;
    // 21 children are the 20 parameters plus the document's ABSound; the live preset sound is
    // dropped.
    EXPECT_EQ(state.getNumChildren(), 21);
    EXPECT_FALSE(state.getChildWithName("PresetSound").isValid());
    EXPECT_EQ(state.getChildWithName("ABSound")["strike"].toString(), "9");
    EXPECT_EQ(processor.getABSlot(), 0);
    EXPECT_EQ(processor.getPresetName(), "Mine");
    EXPECT_EQ(processor.getPresetCategory(), "Drums/Kicks");
    EXPECT_FALSE(processor.isFactoryPreset());
    EXPECT_FALSE(state.hasProperty("somethingElse"));

    // Switching recalls the stored B.
    processor.switchAB();
    // The stored sound's strike of 9 comes back as the B slot, as its slot attribute says.
    EXPECT_EQ(plain(processor, "strike"), 9.0f);
    EXPECT_EQ(processor.getABSlot(), 1);
}
// A preset identity's text longer than any preset's can be is left out (without its name the
// panel shows "Custom"), as is a stored sound's value longer than any number; nothing of it is
// written back at the next save.
TEST_F(QN02StateTest, OverlongTextsAreNotKept)
{
    korvale::test::expectLongStateTextsBounded<QN02Processor>();
}
} // namespace
