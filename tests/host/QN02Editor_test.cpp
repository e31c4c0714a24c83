// The QN-02 editor through the built module, in a real window under Xvfb with real X input:
// window sizes and the menu, clicks with their undo steps, typed values, pages and the lock
// as the state keeps them, and opening and closing while audio runs. Display cases:
// DisplaySuite.UnderXvfb of this suite runs them.
#include "host/EditorWindow.h"
#include "host/ModuleTest.h"
#include "host/PluginHost.h"
#include "host/ScreenProbes.h"
#include "support/MessagePump.h"
#include "support/PrivateDisplay.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
using korvale::test::EditorWindow;
using korvale::test::hostRecord;
using korvale::test::pluginDocument;
using korvale::test::wrap;

// Design points of the faceplate (1160 x 329).
const juce::Point<float> bareFaceplate { 20.0f, 200.0f }; // bare faceplate left of STRIKE LENGTH
using korvale::test::undoIcon;
const juce::Rectangle<float> undoIconArea { 623.0f, 175.0f, 16.0f, 12.0f };
const juce::Point<float> strikeLengthKnob { 86.0f, 245.0f };
// Where the readout's text continues past the few characters a typed value takes.
const juce::Rectangle<float> readoutValueArea { 480.0f, 174.0f, 30.0f, 14.0f };
const juce::Point<float> detectMark { 586.0f, 26.0f };
const juce::Point<float> lockIcon { 725.0f, 39.0f };
const juce::Point<float> driveKnob { 626.0f, 245.0f };

using korvale::test::brightness;
using korvale::test::darkestIn;

// A freshly loaded module in a HOME of its own, with what the editor cases read back.
struct HostedQN02
{
    // windowSetting: the per-user window size written before the module loads (it reads the
    // setting once, with its first state), or nullptr for no settings file.
    explicit HostedQN02(const char* windowSetting = nullptr)
    {
        if (windowSetting != nullptr)
            writeWindowSetting(windowSetting);
        juce::String error;
        host = korvale::test::PluginHost::load(QN02_VST3_BUNDLE, error);
        if (host == nullptr)
            ADD_FAILURE() << error;
    }

    juce::File settingsFile() const { return home.path().getChildFile(".config/Korvale Audio/QN-02/QN-02.settings"); }

    void writeWindowSetting(const juce::String& value) const
    {
        settingsFile().getParentDirectory().createDirectory();
        juce::PropertiesFile settings(settingsFile(), {});
        settings.setValue("windowSize", value);
        EXPECT_TRUE(settings.save());
    }

    double storedWindowSetting() const
    {
        juce::PropertiesFile settings(settingsFile(), {});
        return settings.getDoubleValue("windowSize", 0.0);
    }

    double stateAttribute(const char* name) const
    {
        const auto document = pluginDocument(host->saveState());
        return document != nullptr ? document->getDoubleAttribute(name, -1.0) : -1.0;
    }

    void restoreEditorSettings(std::initializer_list<std::pair<const char*, const char*>> attributes) const
    {
        auto document = pluginDocument(host->saveState());
        ASSERT_NE(document, nullptr);
        for (const auto& [name, value] : attributes)
            document->setAttribute(name, value);
        host->restoreState(hostRecord(wrap(*document)));
    }

    float value(const char* id) const { return host->parameter(id)->getValue(); }
    juce::String text(const char* id) const
    {
        auto* parameter = host->parameter(id);
        return parameter->getText(parameter->getValue(), 64);
    }

    korvale::test::TemporaryHome home;
    std::unique_ptr<korvale::test::PluginHost> host;
};

bool nearScale(const EditorWindow& window, float scale)
{
    return std::abs(window.scale() - scale) < 0.01f;
}

// Where the window-size menu shows when it opens at the pointer pressed on `bareFaceplate`.
const juce::Point<float> menuProbe = bareFaceplate + juce::Point<float>(30.0f, 12.0f);

bool menuShown(const EditorWindow& window)
{
    return brightness(window.pixelAt(menuProbe)) < 0.4f;
}

// The module loaded with its editor open in a window and painted.
struct HostedQN02Editor : HostedQN02
{
    using HostedQN02::HostedQN02;

    testing::AssertionResult open()
    {
        if (host == nullptr)
            return testing::AssertionFailure() << "the module did not load";
        window = std::make_unique<EditorWindow>(host->instance());
        return korvale::test::qn02EditorOpenAndPainted(*window);
    }

    std::unique_ptr<EditorWindow> window;
};
} // namespace

// The window opens at the size of the per-user setting, or of the project's state when it
// holds one; an unusable setting opens at 100 %. The host's scale multiplies it.
TEST(OnDisplay, QN02EditorOpensAtTheStoredWindowSize)
{
    KORVALE_REQUIRE_DISPLAY();
    const struct
    {
        const char* setting; // nullptr: no settings file
        const char* state;   // nullptr: the state holds no editor scale yet
        float host;
        float shown;
    } cases[] = {
        { nullptr, nullptr, 1.0f, 1.0f },  { "1.5", nullptr, 1.0f, 1.5f },   { "2", nullptr, 1.0f, 2.0f },
        { "0.3", nullptr, 1.0f, 1.0f },    { "wide", nullptr, 1.0f, 1.0f },  { "1.5", "0.75", 1.0f, 0.75f },
        { "1.5", nullptr, 1.25f, 1.875f }, { nullptr, "1.25", 0.0f, 1.25f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "setting " << (c.setting ? c.setting : "-") << ", state "
                                        << (c.state ? c.state : "-") << ", host " << c.host);
        HostedQN02 hosted(c.setting);
        ASSERT_NE(hosted.host, nullptr);
        if (c.state != nullptr)
            hosted.restoreEditorSettings({ { "editorScale", c.state } });

        EditorWindow window(hosted.host->instance());
        ASSERT_TRUE(korvale::test::qn02EditorOpenAndPainted(window));
        window.setHostScale(c.host);
        EXPECT_TRUE(window.waitUntil([&] { return nearScale(window, c.shown); })) << window.scale();
        korvale::test::settleHostWindow();
    }
}

// A right press on the faceplate opens the window-size menu; choosing 150 % resizes the
// window, stores the size in the settings file and the state, and a second instance opens
// at it. A state restored while the editor is open resizes it.
TEST(OnDisplay, QN02EditorWindowSizeMenuFromTheFaceplate)
{
    KORVALE_REQUIRE_DISPLAY();
    HostedQN02Editor hosted;
    ASSERT_TRUE(hosted.open());
    auto& window = *hosted.window;
    ASSERT_TRUE(window.waitUntil([&] { return ! menuShown(window); }));
    window.rightClick(bareFaceplate);
    ASSERT_TRUE(window.waitUntil([&] { return menuShown(window); })) << "no menu at the pointer";
    for (int step = 0; step < 4; ++step)
        window.pressKey("Down");
    window.pressKey("Return");
    ASSERT_TRUE(window.waitUntil([&] { return nearScale(window, 1.5f); })) << window.scale();
    EXPECT_DOUBLE_EQ(hosted.storedWindowSetting(), 1.5);
    EXPECT_DOUBLE_EQ(hosted.stateAttribute("editorScale"), 1.5);

    hosted.restoreEditorSettings({ { "editorScale", "2" } });
    EXPECT_TRUE(window.waitUntil([&] { return nearScale(window, 2.0f); })) << window.scale();
    hosted.restoreEditorSettings({ { "editorScale", "2.0004" } });
    EXPECT_TRUE(nearScale(window, 2.0f));
    juce::String error;
    auto second = korvale::test::PluginHost::load(QN02_VST3_BUNDLE, error);
    ASSERT_NE(second, nullptr) << error;
    {
        EditorWindow other(second->instance(), { 1160, 329 }, { 20, 700 });
        ASSERT_TRUE(other.isOpen()) << other.error();
        EXPECT_TRUE(other.waitUntil([&] { return nearScale(other, 1.5f); })) << other.scale();
        korvale::test::settleHostWindow();
    }
    korvale::test::settleHostWindow();
}

// Closing the editor while its menu is open: the menu goes with it, a late answer changes
// nothing and the module keeps working.
TEST(OnDisplay, QN02EditorClosedWithTheMenuOpen)
{
    KORVALE_REQUIRE_DISPLAY();
    HostedQN02 hosted("1");
    ASSERT_NE(hosted.host, nullptr);
    {
        EditorWindow window(hosted.host->instance());
        ASSERT_TRUE(korvale::test::qn02EditorOpenAndPainted(window));
        ASSERT_TRUE(window.waitUntil([&] { return ! menuShown(window); }));
        window.rightClick(bareFaceplate);
        ASSERT_TRUE(window.waitUntil([&] { return menuShown(window); }));
        korvale::test::settleHostWindow();
        window.close();
        // Keys that would have chosen 150 %, now with no editor behind the menu.
        window.pressKey("Down");
        window.pressKey("Return");
    }
    // A new editor opens at the unchanged size, with no menu over it.
    EditorWindow again(hosted.host->instance());
    ASSERT_TRUE(korvale::test::qn02EditorOpenAndPainted(again));
    ASSERT_TRUE(again.waitUntil([&] { return ! menuShown(again); }));
    EXPECT_TRUE(nearScale(again, 1.0f));
    EXPECT_DOUBLE_EQ(hosted.storedWindowSetting(), 1.0) << hosted.settingsFile().loadFileAsString();
}

// Each switch, the power button and each selector label takes one click, and the Undo icon
// takes that click back as one step.
TEST(OnDisplay, QN02EditorClicksAreUndoneOneStepEachByTheUndoIcon)
{
    KORVALE_REQUIRE_DISPLAY();
    HostedQN02Editor hosted;
    ASSERT_TRUE(hosted.open());
    auto& window = *hosted.window;
    const struct
    {
        const char* what;
        juce::Point<float> at;
        const char* id;
        float after; // normalised
    } cases[] = {
        { "DELTA on", { 904.0f, 256.0f }, "delta", 1.0f },
        { "TRIGGER to EXT", { 830.0f, 122.0f }, "externalTrigger", 1.0f },
        { "power off", { 1117.0f, 33.0f }, "bypass", 1.0f },
        { "FOCUS label MID", { 365.0f, 249.0f }, "focus", 2.0f / 3.0f },
        { "DRIVE TARGET label TAIL", { 774.0f, 272.0f }, "driveTarget", 1.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const float before = hosted.value(c.id);
        // Nothing to undo yet: the icon shows its faint disabled ink.
        ASSERT_TRUE(window.waitUntil([&] { return darkestIn(window, undoIconArea) > 0.5f; }));
        window.click(c.at);
        ASSERT_TRUE(window.waitUntil([&] { return std::abs(hosted.value(c.id) - c.after) < 1e-4f; }))
            << hosted.value(c.id);
        // The icon darkens from its faint disabled ink on the next tick; then one click undoes
        // exactly this step.
        ASSERT_TRUE(window.waitUntil([&] { return darkestIn(window, undoIconArea) < 0.42f; }))
            << darkestIn(window, undoIconArea);
        window.click(undoIcon);
        ASSERT_TRUE(window.waitUntil([&] { return std::abs(hosted.value(c.id) - before) < 1e-4f; }))
            << hosted.value(c.id);
    }
}

// A right press on a knob opens value entry; typed text with its unit sets the value.
TEST(OnDisplay, QN02EditorTypedValueAfterARightClick)
{
    KORVALE_REQUIRE_DISPLAY();
    HostedQN02Editor hosted;
    ASSERT_TRUE(hosted.open());
    auto& window = *hosted.window;
    const struct
    {
        const char* typed;
        const char* text;
    } cases[] = { { "12 ms", "12.0 ms" }, { "33.3", "33.3 ms" }, { "999", "80.0 ms" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(window.waitUntil([&] { return darkestIn(window, readoutValueArea) < 0.3f; }));
        window.rightClick(strikeLengthKnob);
        // The entry covers the readout line: its value text leaves the right part blank.
        ASSERT_TRUE(window.waitUntil([&] { return darkestIn(window, readoutValueArea) > 0.5f; }));
        window.pressKey("a", true);
        window.typeText(c.typed);
        window.pressKey("Return");
        ASSERT_TRUE(window.waitUntil([&] { return hosted.text("strikeTime") == c.text; })) << hosted.text("strikeTime");
    }
}

// The page and the lock are kept in the state: a page mark, a touched control's page, and
// no page change while the lock is on.
TEST(OnDisplay, QN02EditorPageAndLockInTheState)
{
    KORVALE_REQUIRE_DISPLAY();
    HostedQN02Editor hosted;
    ASSERT_TRUE(hosted.open());
    auto& window = *hosted.window;
    window.click(detectMark);
    ASSERT_TRUE(window.waitUntil([&] { return hosted.stateAttribute("editorPage") == 2.0; }));
    window.click(driveKnob);
    ASSERT_TRUE(window.waitUntil([&] { return hosted.stateAttribute("editorPage") == 3.0; }));
    window.click(lockIcon);
    ASSERT_TRUE(window.waitUntil([&] { return hosted.stateAttribute("editorPageLocked") == 1.0; }));
    window.click(detectMark);
    ASSERT_TRUE(window.waitUntil([&] { return hosted.stateAttribute("editorPage") == 2.0; }));
    window.click(driveKnob);
    window.click(lockIcon);
    ASSERT_TRUE(window.waitUntil([&] { return hosted.stateAttribute("editorPageLocked") == 0.0; }));
    EXPECT_EQ(hosted.stateAttribute("editorPage"), 2.0) << "the locked screen followed a control";
}

// Opening and closing the editor many times while the audio thread runs blocks.
TEST(OnDisplay, QN02EditorOpensAndClosesWhileAudioRuns)
{
    KORVALE_REQUIRE_DISPLAY();
    HostedQN02 hosted;
    ASSERT_NE(hosted.host, nullptr);
    auto& host = hosted.host;
    ASSERT_TRUE(host->prepare(48000.0, 256));
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::atomic<bool> finite { true };
    std::thread audio([&] {
        juce::AudioBuffer<float> buffer(2, 256);
        juce::Random random(7);
        while (running.load())
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 256; ++i)
                    buffer.setSample(c, i, (random.nextFloat() * 2.0f - 1.0f) * ((i % 64) == 0 ? 0.9f : 0.05f));
            host->process(buffer, 256);
            for (int c = 0; c < 2; ++c)
                if (! std::isfinite(buffer.getMagnitude(c, 0, 256)))
                    finite = false;
            ++blocks;
        }
    });
    for (int round = 0; round < 50; ++round)
    {
        EditorWindow window(host->instance());
        ASSERT_TRUE(window.isOpen()) << window.error() << " in round " << round;
        const int seen = blocks.load();
        ASSERT_TRUE(window.waitUntil([&] { return blocks.load() > seen; }));
        korvale::test::settleHostWindow();
    }
    running = false;
    audio.join();
    EXPECT_TRUE(finite.load());
    EXPECT_EQ(host->instance().getActiveEditor(), nullptr);
}
