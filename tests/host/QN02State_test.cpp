/*
 * Checks that the built QN-02 module's state survives a save and restore through a host, that
 * older or out-of-range documents load by its state rules, and that malformed, foreign or crafted
 * states leave parameters unchanged and write no files. Each test builds an XML state document,
 * wraps it in JUCE's binary form and then in a host record, and hands it to the fixture's host.
 * Results are read back as parameter text, normalised values or the document the module saves
 * next.
 */
#include "host/ModuleTest.h"
#include "host/PluginHost.h"
#include "support/HostileDocuments.h"

#include <gtest/gtest.h>

namespace
{
using korvale::test::hostRecord;
using korvale::test::pluginDocument;
using korvale::test::wrap;

// Fixture over the QN-02 VST3 bundle, with helpers that build state documents and restore them the
// way a project would.
class QN02ModuleState : public korvale::test::ModuleTest
{
protected:
    QN02ModuleState() : ModuleTest(QN02_VST3_BUNDLE) {}

    // Two wraps are needed: first the plug-in's own binary wrapper, then the host's record around
    // it.
    void restoreDocument(const juce::XmlElement& document) { host->restoreState(hostRecord(wrap(document))); }

    // A state document holding these PARAM values.
    static juce::XmlElement document(std::initializer_list<std::pair<const char*, const char*>> values)
    {
        // The root tag and schemaVersion 1 are what the module accepts; the hostile test shows
        // that version 2 or a QN01State root is refused.
        juce::XmlElement xml("QN02State");
        xml.setAttribute("schemaVersion", "1");
        for (const auto& [id, value] : values)
        {
            auto* param = xml.createNewChildElement("PARAM");
            param->setAttribute("id", id);
            param->setAttribute("value", value);
        }
        return xml;
    }

    // The module's folder under the temporary home; the hostile test checks that no Presets folder
    // appears in it.
    juce::File companyFolder() const { return home.path().getChildFile(".config/Korvale Audio/QN-02"); }
};

TEST_F(QN02ModuleState, EveryParameterSurvivesSaveAndRestoreThroughTheHost)
{
    // Negative, fractional and choice values, each set through its text form, so the round trip
    // must keep the plain values and not just the defaults.
    const std::pair<const char*, const char*> settings[] = {
        { "strike", "-7.5" },    { "body", "3.3" },   { "tail", "-18" },         { "amount", "61" },
        { "contour", "-45" },    { "drive", "12.3" }, { "strikeTime", "33.3" },  { "bodyTime", "222" },
        { "tailTime", "777" },   { "input", "-3" },   { "mix", "42" },           { "output", "1.5" },
        { "sensitivity", "80" }, { "focus", "Mid" },  { "driveTarget", "Tail" },
    };
    for (const auto& [id, value] : settings)
        ASSERT_TRUE(host->setFromText(id, value)) << id;
    for (const char* id : { "bypass", "externalTrigger", "delta", "safetyClip" })
        host->setNormalised(id, 1.0f);
    host->setNormalised("driveComp", 0.0f);

    const auto state = host->saveState();
    const auto saved = pluginDocument(state);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->getTagName(), "QN02State");
    EXPECT_EQ(saved->getStringAttribute("schemaVersion"), "1");
    EXPECT_EQ(saved->getDoubleAttribute("editorScale"), 1.0);

    // A second instance is loaded from the same host record, and every parameter is compared
    // against this one.
    auto other = loadAnotherWith(state);
    ASSERT_NE(other, nullptr);
    korvale::test::expectSameParameterValues(*host, *other);
    // The tailTime text from the copy is checked too, so the value must come back exactly as 777
    // and not just close to it.
    EXPECT_EQ(other->parameter("tailTime")->getText(other->parameter("tailTime")->getValue(), 64), "777 ms");
}

TEST_F(QN02ModuleState, OlderAndOddValuesLoadByTheStateRules)
{
    host->setFromText("strike", "6");
    host->setNormalised("delta", 1.0f);
    // The expectations below show the rules: drive 150 is clamped to 100 %, bodyTime 90.4 shows as
    // 90 ms, mix 33.333 shows as 33.3 %, and a number given for the focus choice picks High.
    restoreDocument(document({ { "drive", "150" }, { "bodyTime", "90.4" }, { "mix", "33.333" }, { "focus", "2.6" } }));

    EXPECT_EQ(text("drive"), "100.0 %");
    EXPECT_EQ(text("bodyTime"), "90 ms");
    EXPECT_EQ(text("mix"), "33.3 %");
    EXPECT_EQ(text("focus"), "High");
    // An absent sensitivity falls to 0 %, and delta is cleared even though it was set before,
    // while an absent strike keeps its earlier value.
    EXPECT_EQ(text("sensitivity"), "0 %"); // saved before sensitivity existed
    EXPECT_EQ(host->parameter("driveComp")->getValue(), 0.0f);
    EXPECT_EQ(host->parameter("delta")->getValue(), 0.0f);
    EXPECT_EQ(text("strike"), "6.0 dB"); // not in the document: kept
}

TEST_F(QN02ModuleState, HostileStatesNeitherCrashNorTakeEffectNorWriteFiles)
{
    host->setFromText("strike", "-9");
    const auto before = text("strike");

    // The fixed seed makes the noise the same on every run.
    juce::MemoryBlock noise(4096);
    juce::Random(4321).fillBitsRandomly(noise.getData(), noise.getSize());
    auto newer = document({ { "strike", "3" } });
    newer.setAttribute("schemaVersion", "2");
    auto foreign = document({ { "strike", "3" } });
    foreign.setTagName("QN01State");
    const auto good = wrap(document({ { "strike", "3" } }));

    // The six blobs are noise, a newer schema, a foreign root, a good state cut in half, the bare
    // wrapper prefix and an empty block; none of them may change strike.
    for (const auto& blob : { noise, wrap(newer), wrap(foreign), juce::MemoryBlock(good.getData(), good.getSize() / 2),
                              juce::MemoryBlock("VC2!", 4), juce::MemoryBlock() })
    {
        host->restoreState(hostRecord(blob));
        EXPECT_EQ(text("strike"), before);
    }

    // A project crafted to aim saves elsewhere: the values it cannot use are ignored and the
    // module neither creates a preset folder nor touches the files it names.
    const auto victim = home.path().getChildFile("Documents/victim.qn02preset");
    victim.getParentDirectory().createDirectory();
    victim.replaceWithText("precious");
    // nan and 1e999, which overflows a double, are not numbers the module can use; the later
    // checks expect tail and mix to read 0.
    auto junk = document({ { "strike", "nan" }, { "tail", "1e999" }, { "mix", "-5" } });
    junk.setAttribute("presetFile", victim.getFullPathName());
    junk.setAttribute("presetName", juce::String::repeatedString("../", 400) + "etc/passwd");
    junk.setAttribute("presetCategory", "/etc");
    junk.setAttribute("editorScale", "1e308");
    auto* level = junk.createNewChildElement("ABSound");
    // Forty levels of nesting stay within the depth the module reads.
    for (int i = 0; i < 40; ++i) // nested, but within what the module reads
        level = level->createNewChildElement("PresetSound");
    restoreDocument(junk);

    EXPECT_EQ(text("strike"), before);
    EXPECT_EQ(text("tail"), "0.0 dB");
    EXPECT_EQ(text("mix"), "0.0 %");
    const auto saved = pluginDocument(host->saveState());
    ASSERT_NE(saved, nullptr);
    // The saved state carries presetFile back unchanged, while the victim file keeps its text.
    EXPECT_EQ(saved->getStringAttribute("presetFile"), victim.getFullPathName()); // carried, never acted on
    EXPECT_EQ(saved->getDoubleAttribute("editorScale"), 1.0);
    EXPECT_EQ(victim.loadFileAsString(), "precious");
    EXPECT_FALSE(companyFolder().getChildFile("Presets").exists());
}

// Each shape of hostile document, around one that would set strike, handed to the built module
// as a project carries it: only the plain document takes effect.
TEST_F(QN02ModuleState, HostileDocumentsNeverTakeEffect)
{
    // The opening of a document that would set strike to 6, left unclosed so that each hostile
    // shape can wrap it.
    const std::string start = "<QN02State schemaVersion=\"1\"><PARAM id=\"strike\" value=\"6\"/>";
    for (const auto& [shape, bytes, readable] :
         korvale::test::hostileDocuments(start, "</QN02State>", juce::File(KORVALE_FUZZ_INPUTS)))
    {
        // Strike is reset on each pass so that a shape read earlier cannot hide a refusal.
        host->setFromText("strike", "-9");
        host->restoreState(hostRecord(korvale::test::wrappedState(bytes)));
        EXPECT_EQ(text("strike"), readable ? "6.0 dB" : "-9.0 dB") << shape;
    }
}
} // namespace
