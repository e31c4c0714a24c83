// The QN-02 editor's presets through the built module, in a real window under Xvfb with real
// X input: a double-click on a factory preset loads it and one click on Undo takes it back;
// Save, a typed name and Return write a preset file; saving that name again replaces the
// file only on the second Return. Display cases: DisplaySuite.UnderXvfb of this suite runs them.
#include "host/EditorWindow.h"
#include "host/ModuleTest.h"
#include "host/PluginHost.h"
#include "host/ScreenProbes.h"
#include "support/MessagePump.h"
#include "support/PrivateDisplay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// In the test namespace, where the design points both faceplates share (host/ScreenProbes.h)
// and the window and document helpers are.
namespace korvale::test
{
namespace
{
// Design points of the QN-02 faceplate (1160 x 329).
// Inside the Save icon's menu, where the faceplate is bare without it.
const juce::Point<float> bareUnderSaveMenu { 800.0f, 210.0f };
// The right end of the readout line: only a long message reaches it.
const juce::Rectangle<float> readoutTail { 548.0f, 175.0f, 38.0f, 12.0f };

struct HostedPresets
{
    HostedPresets()
    {
        juce::String error;
        host = korvale::test::PluginHost::load(QN02_VST3_BUNDLE, error);
        if (host == nullptr)
            ADD_FAILURE() << error;
    }

    juce::File presetFolder() const { return home.path().getChildFile(".config/Korvale Audio/QN-02/Presets"); }

    juce::String stateText(const char* attribute) const
    {
        const auto document = pluginDocument(host->saveState());
        return document != nullptr ? document->getStringAttribute(attribute) : juce::String("<no state>");
    }

    std::vector<float> values() const
    {
        std::vector<float> all;
        for (auto* parameter : host->instance().getParameters())
            all.push_back(parameter->getValue());
        return all;
    }

    korvale::test::TemporaryHome home;
    std::unique_ptr<korvale::test::PluginHost> host;
};

// The strike value a preset file holds, or NaN.
double strikeIn(const juce::File& file)
{
    const auto xml = juce::XmlDocument::parse(file);
    return xml != nullptr ? xml->getDoubleAttribute("strike", std::nan("")) : std::nan("");
}
} // namespace

TEST(OnDisplay, QN02EditorDoubleClickLoadsAFactoryPresetAndUndoTakesItBack)
{
    KORVALE_REQUIRE_DISPLAY();
    HostedPresets hosted;
    ASSERT_NE(hosted.host, nullptr);
    const auto before = hosted.values();
    EditorWindow window(hosted.host->instance());
    ASSERT_TRUE(korvale::test::qn02EditorOpenAndPainted(window));
    ASSERT_EQ(hosted.stateText("editorPage"), "0");

    window.click(presetsIcon);
    ASSERT_TRUE(window.waitUntil([&] { return lit(window, presetsIconBar); })) << "PRESETS did not open";
    window.doubleClick(firstPresetRow);
    ASSERT_TRUE(window.waitUntil([&] { return hosted.stateText("editorPage") == "1"; })) << "SHAPE did not open";
    EXPECT_NE(hosted.stateText("presetName"), "");
    EXPECT_EQ(hosted.stateText("presetFactory"), "1");
    EXPECT_NE(hosted.values(), before) << "the preset moved no parameter";

    // The click shield takes clicks for a moment after the load: the first click on the page
    // arrow that gets through turns the page once.
    while (hosted.stateText("editorPage") == "1")
    {
        window.click(nextPageArrow);
        if (window.waitUntil([&] { return hosted.stateText("editorPage") != "1"; }, 300))
            break;
    }
    ASSERT_EQ(hosted.stateText("editorPage"), "2");

    window.click(undoIcon);
    ASSERT_TRUE(window.waitUntil([&] { return hosted.values() == before; })) << "one undo did not restore the sound";
    EXPECT_EQ(hosted.stateText("presetName"), "");
    korvale::test::settleHostWindow();
}

TEST(OnDisplay, QN02EditorSavesATypedNameAndReplacesItOnlyOnTheSecondReturn)
{
    KORVALE_REQUIRE_DISPLAY();
    HostedPresets hosted;
    ASSERT_NE(hosted.host, nullptr);
    auto& host = *hosted.host;
    ASSERT_TRUE(host.setFromText("strike", "4.5"));
    ASSERT_TRUE(host.setFromText("tailTime", "420"));
    EditorWindow window(host.instance());
    ASSERT_TRUE(korvale::test::qn02EditorOpenAndPainted(window));

    window.click(saveIcon);
    ASSERT_TRUE(window.waitUntil([&] { return lit(window, saveIconBar); })) << "SAVE PRESET did not open";
    window.typeText("My Kick");
    window.pressKey("Return");
    const auto file = hosted.presetFolder().getChildFile("My Kick.qn02preset");
    ASSERT_TRUE(window.waitUntil([&] { return file.existsAsFile(); })) << "nothing written";
    const auto xml = juce::XmlDocument::parse(file);
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getTagName(), "QN02Preset");
    EXPECT_EQ(xml->getStringAttribute("name"), "My Kick");
    EXPECT_EQ(xml->getStringAttribute("category"), "User");
    EXPECT_DOUBLE_EQ(xml->getDoubleAttribute("strike"), 4.5);
    EXPECT_DOUBLE_EQ(xml->getDoubleAttribute("tailTime"), 420.0);
    EXPECT_EQ(hosted.stateText("presetName"), "My Kick");

    // Again under the same name: the Save icon now offers "Save over" and "Save As...".
    ASSERT_TRUE(host.setFromText("strike", "-3"));
    ASSERT_TRUE(window.waitUntil([&] { return ! lit(window, saveIconBar); }));
    window.click(saveIcon);
    ASSERT_TRUE(window.waitUntil([&] { return brightness(window.pixelAt(bareUnderSaveMenu)) < 0.4f; })) << "no menu";
    window.pressKey("Down");
    window.pressKey("Down");
    window.pressKey("Return");
    ASSERT_TRUE(window.waitUntil([&] { return lit(window, saveIconBar); })) << "Save As... did not open the page";
    ASSERT_TRUE(window.waitUntil([&] { return darkestIn(window, readoutTail) > 0.5f; }));
    window.pressKey("Return");
    ASSERT_TRUE(window.waitUntil([&] { return darkestIn(window, readoutTail) < 0.4f; }))
        << "no question on the readout";
    EXPECT_DOUBLE_EQ(strikeIn(file), 4.5) << "replaced on the first Return";
    window.pressKey("Return");
    ASSERT_TRUE(window.waitUntil([&] { return strikeIn(file) == -3.0; })) << "not replaced on the second Return";
    korvale::test::settleHostWindow();
}

// A state the host restores while PRESETS shows takes the stored page and the lock, but the
// screen stays on PRESETS, where the user is choosing: the lock following proves the tick
// that compared the pages has run.
TEST(OnDisplay, QN02EditorRestoredPageKeepsPresetsShowing)
{
    KORVALE_REQUIRE_DISPLAY();
    HostedPresets hosted;
    ASSERT_NE(hosted.host, nullptr);
    auto& host = *hosted.host;
    EditorWindow window(host.instance());
    ASSERT_TRUE(korvale::test::qn02EditorOpenAndPainted(window));
    window.click(presetsIcon);
    ASSERT_TRUE(window.waitUntil([&] { return lit(window, presetsIconBar); })) << "PRESETS did not open";

    const juce::Rectangle<float> lockIcon { 719.0f, 33.0f, 12.0f, 12.0f };
    const auto lockInk = [&] {
        const auto shot = window.capture();
        const float s = window.scale();
        float ink = 0.0f;
        for (int y = juce::roundToInt(lockIcon.getY() * s); y < juce::roundToInt(lockIcon.getBottom() * s); ++y)
            for (int x = juce::roundToInt(lockIcon.getX() * s); x < juce::roundToInt(lockIcon.getRight() * s); ++x)
                ink += 1.0f - brightness(shot.getPixelAt(x, y));
        return ink;
    };
    const float unlockedInk = lockInk();
    auto document = pluginDocument(host.saveState());
    ASSERT_NE(document, nullptr);
    document->setAttribute("editorPage", 1);
    document->setAttribute("editorPageLocked", 1);
    host.restoreState(korvale::test::hostRecord(korvale::test::wrap(*document)));

    ASSERT_TRUE(window.waitUntil([&] { return lockInk() > 1.2f * unlockedInk; })) << "the lock did not follow";
    EXPECT_TRUE(lit(window, presetsIconBar)) << "the restored page replaced PRESETS";
    EXPECT_EQ(hosted.stateText("editorPage"), "1");
}
} // namespace korvale::test
