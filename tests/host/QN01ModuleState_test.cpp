/*
 * Restores plug-in states into the built module the way a project hands them over and checks which
 * values take effect: a document without a schema version, malformed and hostile blobs, a full
 * save into a second instance, and the shared set of hostile document shapes. The ModuleTest
 * fixture loads the bundle into host. Every restore goes through restoreDocument, so the module
 * always sees the plug-in bytes inside the host's component record. Results are read back as the
 * formatted texts of the current values.
 */
#include "host/ModuleTest.h"
#include "host/PluginHost.h"
#include "support/HostileDocuments.h"

#include <gtest/gtest.h>

namespace
{
using korvale::test::PluginHost;
using korvale::test::wrap;

// Hands the module a plug-in state exactly as it would come out of a project: the document in
// JUCE's binary wrapper, inside the host's own record of the component state.
void restoreDocument(PluginHost& host, const juce::MemoryBlock& pluginState)
{
    host.restoreState(korvale::test::hostRecord(pluginState));
}

class QN01ModuleState : public korvale::test::ModuleTest
{
protected:
    QN01ModuleState() : ModuleTest(QN01_VST3_BUNDLE) {}
};

// The document carries no schemaVersion attribute and only nine parameters, and the test reads it
// as a version 1 project.
TEST_F(QN01ModuleState, AVersion1ProjectOpensWithItsSoundAndTheLaterControlsNeutral)
{
    juce::XmlElement document("QN01State");
    for (const auto& [id, value] : { std::pair { "threshold", "-20" },
                                     { "ratio", "3" },
                                     { "attack", "5" },
                                     { "release", "200" },
                                     { "knee", "3" },
                                     { "makeup", "2" },
                                     { "sidechainHPF", "50" },
                                     { "bypass", "0" },
                                     { "mix", "30" } })
    {
        auto* param = document.createNewChildElement("PARAM");
        param->setAttribute("id", id);
        param->setAttribute("value", value);
    }
    // Drive and Smooth Peak are moved off their values first, so the checks below show that the
    // restore reset them rather than leaving them alone.
    host->setFromText("drive", "40");
    host->setFromText("smoothPeak", "On");
    restoreDocument(*host, wrap(document));

    EXPECT_EQ(text("threshold"), "-20.0 dB");
    EXPECT_EQ(text("ratio"), "3.0:1");
    EXPECT_EQ(text("release"), "200 ms");
    EXPECT_EQ(text("sidechainHPF"), "50 Hz");
    EXPECT_EQ(text("drive"), "0.0 %");
    EXPECT_EQ(text("mix"), "100.0 %"); // a version 1 project had no mix: fully wet
    EXPECT_EQ(text("link"), "100 %");
    // A fresh instance has Smooth Peak and Drive Comp On, but after a version 1 restore both are
    // expected at 0, that is Off.
    EXPECT_EQ(host->parameter("smoothPeak")->getValue(), 0.0f);
    EXPECT_EQ(host->parameter("driveComp")->getValue(), 0.0f);
}

TEST_F(QN01ModuleState, HostileStatesNeitherCrashNorTakeEffect)
{
    // A value away from the default makes any blob that did take effect visible as a changed
    // threshold.
    host->setFromText("threshold", "-33");
    const auto before = text("threshold");

    // The fixed seed gives the same 4096 bytes of noise on every run.
    juce::MemoryBlock noise(4096);
    juce::Random random(1234);
    random.fillBitsRandomly(noise.getData(), noise.getSize());

    juce::XmlElement newer("QN01State");
    // Schema 11 is newer than the 10 the module accepts, and its PARAM has no value attribute.
    newer.setAttribute("schemaVersion", "11");
    newer.createNewChildElement("PARAM")->setAttribute("id", "threshold");

    juce::XmlElement deep("QN01State");
    auto* level = &deep;
    // This builds a chain 2000 elements deep; it is nested inside the junk document further down.
    for (int i = 0; i < 2000; ++i)
        level = level->createNewChildElement("ABSound");

    // Noise, four stray bytes, a document from a newer schema and an empty block each leave the
    // threshold at -33.
    for (const auto& blob : { noise, juce::MemoryBlock("VC2!", 4), wrap(newer), juce::MemoryBlock() })
    {
        restoreDocument(*host, blob);
        EXPECT_EQ(text("threshold"), before);
    }

    // A document full of unusable values keeps what it cannot read; deep nesting is carried
    // without trouble and the module still saves a readable state.
    juce::XmlElement junk("QN01State");
    // Schema 10 is accepted, so only the unusable values in this document are refused.
    junk.setAttribute("schemaVersion", "10");
    junk.setAttribute("presetFile", "/etc/passwd");
    junk.setAttribute("presetName", juce::String::repeatedString("../", 500));
    junk.setAttribute("editorScale", "1e308");
    for (const char* id : { "threshold", "ratio", "link" })
    {
        auto* param = junk.createNewChildElement("PARAM");
        param->setAttribute("id", id);
        param->setAttribute("value", "nan");
    }
    junk.addChildElement(new juce::XmlElement(deep));
    restoreDocument(*host, wrap(junk));
    EXPECT_EQ(text("threshold"), before);
    // Ratio and Stereo Link were never changed, so their defaults are what they keep when their
    // "nan" values are refused.
    EXPECT_EQ(text("ratio"), "4.0:1");
    EXPECT_EQ(text("link"), "100 %");
    EXPECT_FALSE(host->saveState().isEmpty());
}

TEST_F(QN01ModuleState, EveryParameterSurvivesSaveAndRestoreThroughTheHost)
{
    // These texts, with five switches set to 1 and the two switches that default On set to 0, move
    // all 23 parameters off their defaults, so any value the restore drops would show up as a
    // default in the second instance.
    const std::pair<const char*, const char*> settings[] = {
        { "threshold", "-41.5" },  { "ratio", "2.5" },         { "attack", "0.5" },
        { "release", "777" },      { "knee", "9.9" },          { "makeup", "-3" },
        { "sidechainHPF", "123" }, { "drive", "12.3" },        { "contour", "-45" },
        { "air", "67" },           { "sidechainGain", "7.5" }, { "warmth", "33" },
        { "output", "-9" },        { "inputTrim", "4.5" },     { "mix", "61" },
        { "link", "42" },
    };
    for (const auto& [id, value] : settings)
        ASSERT_TRUE(host->setFromText(id, value)) << id;
    for (const char* id : { "bypass", "sidechainSource", "adaptiveRecovery", "safetyClip", "sidechainSlope" })
        host->setNormalised(id, 1.0f);
    for (const char* id : { "smoothPeak", "driveComp" })
        host->setNormalised(id, 0.0f);

    const auto state = host->saveState();
    auto other = loadAnotherWith(state);
    ASSERT_NE(other, nullptr);
    korvale::test::expectSameParameterValues(*host, *other);
    EXPECT_EQ(other->parameter("release")->getText(other->parameter("release")->getValue(), 64), "777 ms");
}

// Each shape of hostile document, around one that would set the threshold, handed to the built
// module as a project carries it: only the plain document takes effect.
TEST_F(QN01ModuleState, HostileDocumentsNeverTakeEffect)
{
    // Each shape is built around this opening and the closing tag passed with it, and may take
    // inputs from the fuzz folder.
    const std::string start = "<QN01State schemaVersion=\"10\"><PARAM id=\"threshold\" value=\"-10\"/>";
    for (const auto& [shape, bytes, readable] :
         korvale::test::hostileDocuments(start, "</QN01State>", juce::File(KORVALE_FUZZ_INPUTS)))
    {
        // The threshold is reset on every pass, so each shape is judged on its own and not on what
        // the previous one left behind.
        host->setFromText("threshold", "-33");
        restoreDocument(*host, korvale::test::wrappedState(bytes));
        EXPECT_EQ(text("threshold"), readable ? "-10.0 dB" : "-33.0 dB") << shape;
    }
}
} // namespace
