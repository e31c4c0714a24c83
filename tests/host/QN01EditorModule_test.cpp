// The QN-01 editor through the built module, as a DAW shows it: in a real window, driven by
// real X pointer and key input at design coordinates, read back from the screen.
#include "host/BackgroundAudio.h"
#include "host/EditorWindow.h"
#include "host/ModuleTest.h"
#include "host/PluginHost.h"
#include "host/QN01EditorShown.h"
#include "host/QN01LoadedModule.h"
#include "host/ScreenProbes.h"
#include "support/MessagePump.h"
#include "support/PrivateDisplay.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <iterator>
#include <vector>

namespace
{
using korvale::test::EditorWindow;

// Design points of the controls the cases use.
const juce::Point<float> sourceSwitchUp { 840.0f, 106.0f };
const juce::Point<float> sourceSwitchDown { 840.0f, 124.0f };
const juce::Point<float> adaptiveSwitchUp { 904.0f, 257.0f };
const juce::Point<float> adaptiveSwitchDown { 904.0f, 274.0f };
const juce::Point<float> powerButton { 1117.0f, 33.0f };
const juce::Point<float> thresholdKnob { 75.0f, 115.0f };
using korvale::test::undoIcon;
const juce::Point<float> redoIcon { 654.0f, 181.0f };

using LoadedModule = korvale::test::QN01LoadedModule;

// How much screen ink an icon of the footer shows: its pixels' darkness summed over its box.
float inkAround(EditorWindow& window, juce::Point<float> centre)
{
    const auto shot = window.capture();
    const auto scale = window.scale();
    float ink = 0.0f;
    for (int y = -8; y <= 8; ++y)
        for (int x = -8; x <= 8; ++x)
        {
            const auto p = (centre + juce::Point<float>(static_cast<float>(x), static_cast<float>(y))) * scale;
            ink += 1.0f - shot.getPixelAt(juce::roundToInt(p.x), juce::roundToInt(p.y)).getBrightness();
        }
    return ink;
}

// The module loaded with its editor open in a window and painted.
struct ModuleWithEditor : LoadedModule
{
    // Empty when the editor shows, else what went wrong.
    juce::String open()
    {
        if (host == nullptr)
            return "the module did not load";
        window = std::make_unique<EditorWindow>(host->instance());
        if (! window->isOpen())
            return window->error();
        return korvale::test::qn01EditorShows(*window) ? juce::String() : juce::String("the editor did not show");
    }

    std::unique_ptr<EditorWindow> window;
};
} // namespace

TEST(OnDisplay, QN01EditorOpensAtItsDesignSize)
{
    KORVALE_REQUIRE_DISPLAY();
    ModuleWithEditor module;
    ASSERT_EQ(module.open(), "");
    auto& window = *module.window;
    EXPECT_NEAR(window.scale(), 1.0f, 0.01f);
    const auto shot = window.capture();
    EXPECT_EQ(shot.getWidth(), 1160);
    EXPECT_EQ(shot.getHeight(), 329);

    // The host's scale multiplies the window size; the editor's screen stays where it belongs.
    window.setHostScale(2.0f);
    ASSERT_TRUE(window.waitUntil([&] { return std::abs(window.scale() - 2.0f) < 0.01f; })) << window.scale();
    EXPECT_EQ(window.capture().getWidth(), 2320);
    EXPECT_TRUE(korvale::test::qn01EditorShows(window));
}

// Each half of both thumb switches and the power button: every click one undo step, taken
// back one at a time through the Undo icon.
TEST(OnDisplay, QN01SwitchClicksUndoOneAtATime)
{
    KORVALE_REQUIRE_DISPLAY();
    ModuleWithEditor module;
    ASSERT_EQ(module.open(), "");
    auto& window = *module.window;

    struct Click
    {
        juce::Point<float> where;
        const char* id;
        bool on;
    };
    const Click clicks[] = {
        { sourceSwitchDown, "sidechainSource", true },
        { sourceSwitchUp, "sidechainSource", false },
        { adaptiveSwitchUp, "adaptiveRecovery", true },
        { adaptiveSwitchDown, "adaptiveRecovery", false },
        { powerButton, "bypass", true },
    };
    // The three switches' states before each click, and after the last one.
    const auto states = [&] {
        return std::array<bool, 3> { module.isOn("sidechainSource"), module.isOn("adaptiveRecovery"),
                                     module.isOn("bypass") };
    };
    std::vector<std::array<bool, 3>> before;
    for (const auto& c : clicks)
    {
        before.push_back(states());
        window.click(c.where);
        ASSERT_TRUE(window.waitUntil([&] { return module.isOn(c.id) == c.on; })) << c.id;
    }
    // The Undo icon takes its full ink once the editor has seen the history (Redo stays faint).
    ASSERT_TRUE(window.waitUntil([&] { return inkAround(window, undoIcon) > 1.2f * inkAround(window, redoIcon); }));

    for (int i = static_cast<int>(std::size(clicks)) - 1; i >= 0; --i)
    {
        window.click(undoIcon);
        const auto expected = before[static_cast<size_t>(i)];
        ASSERT_TRUE(window.waitUntil([&] { return states() == expected; })) << "undo of click " << i;
    }
    EXPECT_EQ(states(), (std::array<bool, 3> { false, false, false }));
}

// A right-click on a knob opens value entry; the typed value is one undo step. A double-click
// on the readout opens the entry of the control it shows.
TEST(OnDisplay, QN01TypedValueIsOneUndoStep)
{
    KORVALE_REQUIRE_DISPLAY();
    ModuleWithEditor module;
    ASSERT_EQ(module.open(), "");
    auto& window = *module.window;

    // The entry field covers the readout's value text when it opens.
    const juce::Point<float> readoutValue { 507.0f, 181.0f };
    const float valueInk = inkAround(window, readoutValue);
    window.rightClick(thresholdKnob);
    ASSERT_TRUE(window.waitUntil([&] { return inkAround(window, readoutValue) < 0.5f * valueInk; })) << valueInk;
    window.typeText("-12");
    window.pressKey("Return");
    ASSERT_TRUE(window.waitUntil([&] { return module.text("threshold") == "-12.0 dB"; })) << module.text("threshold");

    ASSERT_TRUE(window.waitUntil([&] { return inkAround(window, undoIcon) > 1.2f * inkAround(window, redoIcon); }));
    window.click(undoIcon);
    ASSERT_TRUE(window.waitUntil([&] { return module.text("threshold") == "0.0 dB"; })) << module.text("threshold");
    // Nothing older to undo: Redo brings the typed value back in one step.
    ASSERT_TRUE(window.waitUntil([&] { return inkAround(window, redoIcon) > 1.2f * inkAround(window, undoIcon); }));
    window.click(redoIcon);
    ASSERT_TRUE(window.waitUntil([&] { return module.text("threshold") == "-12.0 dB"; })) << module.text("threshold");

    // A double-click on the readout, which shows the threshold, opens its entry again.
    const float shownInk = inkAround(window, readoutValue);
    window.doubleClick({ 440.0f, 181.0f });
    ASSERT_TRUE(window.waitUntil([&] { return inkAround(window, readoutValue) < 0.5f * shownInk; })) << shownInk;
    window.typeText("-6");
    window.pressKey("Return");
    EXPECT_TRUE(window.waitUntil([&] { return module.text("threshold") == "-6.0 dB"; })) << module.text("threshold");
}

// Opening and closing the editor while the audio thread runs blocks: no crash, no stall.
TEST(OnDisplay, QN01EditorOpensAndClosesWhileAudioRuns)
{
    KORVALE_REQUIRE_DISPLAY();
    LoadedModule module;
    ASSERT_NE(module.host, nullptr);
    auto& host = module.host;
    ASSERT_TRUE(host->prepare(48000.0, 512));
    korvale::test::BackgroundAudio audio(host->instance(), 48000.0, 512);

    for (int round = 0; round < 50; ++round)
    {
        EditorWindow window(host->instance());
        ASSERT_TRUE(window.isOpen()) << "round " << round << ": " << window.error();
        ASSERT_TRUE(korvale::test::qn01EditorShows(window)) << "round " << round;
        ASSERT_TRUE(audio.waitForMoreBlocks(2)) << "the audio thread stalled in round " << round;
        window.close();
        EXPECT_EQ(host->instance().getActiveEditor(), nullptr);
    }
    EXPECT_TRUE(audio.waitForMoreBlocks(2)) << "the audio thread stalled after the last editor";
}

// A right-click on the faceplate itself opens the window-size menu; its 200 % item scales the
// window and becomes the size new editors start at.
TEST(OnDisplay, QN01FaceplateRightClickChoosesTheWindowSize)
{
    KORVALE_REQUIRE_DISPLAY();
    ModuleWithEditor module;
    ASSERT_EQ(module.open(), "");
    auto& window = *module.window;

    const juce::Point<float> underTheMenu { 60.0f, 40.0f };
    const float faceplateInk = inkAround(window, underTheMenu);

    // On a knob the press opens value entry, and no menu at the pointer.
    const juce::Point<float> readoutValue { 507.0f, 181.0f };
    const juce::Point<float> belowTheKnob = thresholdKnob + juce::Point<float>(40.0f, 20.0f);
    const float valueInk = inkAround(window, readoutValue);
    const float besideKnobInk = inkAround(window, belowTheKnob);
    window.rightClick(thresholdKnob);
    ASSERT_TRUE(window.waitUntil([&] { return inkAround(window, readoutValue) < 0.5f * valueInk; }));
    EXPECT_NEAR(inkAround(window, belowTheKnob), besideKnobInk, 0.1f * besideKnobInk);
    window.pressKey("Escape");

    window.rightClick({ 8.0f, 8.0f });
    ASSERT_TRUE(window.waitUntil([&] {
        return std::abs(inkAround(window, underTheMenu) - faceplateInk) > 0.2f * faceplateInk;
    })) << "no menu";
    // Items after the header, smallest first: the fifth is 200 %.
    for (int i = 0; i < 5; ++i)
        window.pressKey("Down");
    window.pressKey("Return");
    ASSERT_TRUE(window.waitUntil([&] { return std::abs(window.scale() - 2.0f) < 0.01f; })) << window.scale();
    // Kept in the per-user settings and in the project's state.
    juce::PropertiesFile settings(module.home.path().getChildFile(".config/Korvale Audio/QN-01/QN-01.settings"), {});
    EXPECT_DOUBLE_EQ(settings.getDoubleValue("windowSize", 0.0), 2.0);
    const auto state = korvale::test::pluginDocument(module.host->saveState());
    ASSERT_NE(state, nullptr);
    EXPECT_DOUBLE_EQ(state->getDoubleAttribute("editorScale", 0.0), 2.0);
    // The resize's own message must not outlive the window.
    korvale::test::pumpPendingMessages(1000);
    window.close();

    EditorWindow reopened(module.host->instance());
    ASSERT_TRUE(reopened.isOpen()) << reopened.error();
    EXPECT_TRUE(reopened.waitUntil([&] { return std::abs(reopened.scale() - 2.0f) < 0.01f; })) << reopened.scale();
    korvale::test::pumpPendingMessages(1000);
}

// Through the Save icon with real input: a new preset saved by name, saved over after a
// change, and the state names it; the step button then loads the preset before it.
TEST(OnDisplay, QN01PresetSavedOverAndSteppedInTheWindow)
{
    KORVALE_REQUIRE_DISPLAY();
    ModuleWithEditor module;
    ASSERT_EQ(module.open(), "");
    auto& window = *module.window;
    const juce::Point<float> saveIcon { 677.0f, 181.0f };
    const juce::Point<float> previousPreset { 683.0f, 40.0f };
    const auto kick = module.home.path().getChildFile(".config/Korvale Audio/QN-01/Presets/Kick.qn01preset");
    auto stateName = [&module] {
        const auto state = korvale::test::pluginDocument(module.host->saveState());
        return state != nullptr ? state->getStringAttribute("presetName") : juce::String("?");
    };

    // A fresh instance has no preset file: the icon opens the save page with the name selected.
    // The page's SAVE button stands where the METER page shows nothing but glass.
    const juce::Point<float> saveButton { 697.0f, 150.0f };
    const float glassInk = inkAround(window, saveButton);
    window.click(saveIcon);
    ASSERT_TRUE(window.waitUntil([&] { return inkAround(window, saveButton) > 1.15f * glassInk; }));
    window.moveTo({ 600.0f, 66.0f });
    window.typeText("Kick");
    window.pressKey("Return");
    ASSERT_TRUE(window.waitUntil([&] { return kick.existsAsFile(); }));
    EXPECT_TRUE(window.waitUntil([&] { return stateName() == "Kick"; })) << stateName();
    const auto firstBytes = kick.loadFileAsString();

    // Changed, then "Save over" from the icon's menu.
    module.host->parameter("ratio")->setValueNotifyingHost(0.9f);
    window.click(saveIcon);
    window.pressKey("Down");
    window.pressKey("Return");
    ASSERT_TRUE(window.waitUntil([&] { return kick.loadFileAsString() != firstBytes; }));
    const auto written = juce::parseXML(kick);
    ASSERT_NE(written, nullptr);
    EXPECT_TRUE(written->hasTagName("QN01State"));

    // A save leaves the PRESETS page showing: the preset before the user's one is another.
    window.click(previousPreset);
    EXPECT_TRUE(window.waitUntil([&] { return stateName() != "Kick"; })) << stateName();
    korvale::test::pumpPendingMessages(1000);
}
