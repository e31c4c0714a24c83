// Editors of the built modules in a host window that the host hides and shows again, as a DAW
// closes a plug-in window by unmapping it and keeps the view attached: hidden, an editor paints
// nothing whatever the audio does (the X server's record of the drawing requests tells, since
// pixels of an unmapped window cannot); shown again, it paints, and its first frame is current.
// Display cases: DisplaySuite.UnderXvfb of this suite runs them.
#include "host/BackgroundAudio.h"
#include "host/EditorWindow.h"
#include "host/ModuleEditors.h"
#include "host/PluginHost.h"
#include "host/QN01EditorShown.h"
#include "host/QN01VuProbes.h"
#include "host/StateRecord.h"
#include "host/XDrawingRecorder.h"
#include "support/MessagePump.h"
#include "support/PrivateDisplay.h"
#include "support/ProcessCacheFolder.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
using korvale::test::BackgroundAudio;
using korvale::test::EditorWindow;
using korvale::test::XDrawingRecorder;

// Bursts of a 1 kHz tone, 100 ms in every 250 ms: the meters of both editors keep moving.
float bursts(long long frame)
{
    constexpr long long period = 12000, on = 4800;
    if (frame % period >= on)
        return 0.0f;
    return 0.25f * static_cast<float>(std::sin(2.0 * juce::MathConstants<double>::pi * 1000.0 * frame / 48000.0));
}

// A module loaded in a HOME of its own, prepared, with a host's audio thread playing signal.
struct PlayingModule
{
    PlayingModule(const char* bundle, BackgroundAudio::Signal signal)
    {
        korvale::test::useProcessCacheFolder();
        juce::String error;
        host = korvale::test::PluginHost::load(bundle, error);
        if (host == nullptr || ! host->prepare(48000.0, 512))
        {
            ADD_FAILURE() << "the module did not load: " << error;
            host.reset();
            return;
        }
        audio = std::make_unique<BackgroundAudio>(host->instance(), 48000.0, 512, std::move(signal));
    }
    ~PlayingModule() { audio.reset(); }

    korvale::test::TemporaryHome home;
    std::unique_ptr<korvale::test::PluginHost> host;
    std::unique_ptr<BackgroundAudio> audio;
};

// The drawing requests of every window but the host's top-level one: the module's window.
long long editorDrawing(XDrawingRecorder& drawing, const EditorWindow& window)
{
    return drawing.requestsExcept(window.topLevelWindow());
}

// Hides the host's window and waits until the module has had the notice: the server has sent
// it, and the host's message loop (the module's run loop) has run meanwhile.
void hide(const EditorWindow& window, const BackgroundAudio& audio)
{
    window.setTopLevelMapped(false);
    EXPECT_TRUE(audio.waitForMoreBlocks(10));
}
} // namespace

// Hidden, an editor fed by moving audio sends the server no drawing for as long as a shown one
// paints dozens of frames; shown again it paints again.
TEST(OnDisplay, HiddenEditorsPaintNothingAndPaintAgainWhenShown)
{
    KORVALE_REQUIRE_DISPLAY();
    for (const auto& c : korvale::test::moduleEditors)
    {
        SCOPED_TRACE(c.name);
        PlayingModule module(c.bundle, bursts);
        ASSERT_NE(module.host, nullptr);
        EditorWindow window(module.host->instance());
        ASSERT_TRUE(window.isOpen()) << window.error();
        ASSERT_TRUE(c.editorShows(window));
        XDrawingRecorder drawing;
        ASSERT_TRUE(drawing.error().isEmpty()) << drawing.error();

        const auto shown = editorDrawing(drawing, window);
        EXPECT_TRUE(window.waitUntil([&] { return editorDrawing(drawing, window) >= shown + 10; }))
            << "the shown editor does not paint the moving audio";

        hide(window, *module.audio);
        const auto hidden = editorDrawing(drawing, window);
        // 60 blocks: 0.64 s of audio, which a shown editor paints in dozens of frames.
        EXPECT_TRUE(module.audio->waitForMoreBlocks(60));
        EXPECT_EQ(editorDrawing(drawing, window), hidden) << "the hidden editor painted";

        window.setTopLevelMapped(true);
        const auto shownAgain = editorDrawing(drawing, window);
        EXPECT_TRUE(window.waitUntil([&] { return editorDrawing(drawing, window) >= shownAgain + 10; }))
            << "the editor does not paint again once shown";
    }
}

// The host restores a state with another page while the QN-01 editor is hidden (the editor
// follows a stored page on its slower half tick). The first frame it paints once shown shows
// that page: nothing of the METER page's needle, which read 0 VU when it was hidden.
TEST(OnDisplay, QN01FirstFrameAfterHidingIsCurrent)
{
    KORVALE_REQUIRE_DISPLAY();
    PlayingModule module(QN01_VST3_BUNDLE, korvale::test::referenceSine);
    ASSERT_NE(module.host, nullptr);
    auto& host = *module.host;
    EditorWindow window(host.instance());
    ASSERT_TRUE(window.isOpen()) << window.error();
    ASSERT_TRUE(korvale::test::qn01EditorShows(window));
    const float zeroVu = korvale::test::needleAngleFor(0.0f);
    ASSERT_TRUE(window.waitUntil([&] { return korvale::test::needleDarkAt(window, zeroVu, 85.0f); })) << "no 0 VU";
    XDrawingRecorder drawing;
    ASSERT_TRUE(drawing.error().isEmpty()) << drawing.error();

    hide(window, *module.audio);
    const auto saved = korvale::test::pluginDocument(host.saveState());
    ASSERT_NE(saved, nullptr);
    saved->setAttribute("editorPage", 2); // SIDECHAIN: no VU face
    host.restoreState(korvale::test::hostRecord(korvale::test::wrap(*saved)));
    EXPECT_TRUE(module.audio->waitForMoreBlocks(10));

    // One pass of the host's message loop at a time until the server has the editor's first
    // drawing; no pass runs between that and reading the screen, so the screen shows that frame.
    window.setTopLevelMapped(true);
    const auto hidden = editorDrawing(drawing, window);
    ASSERT_TRUE(korvale::test::pumpUntil([&] { return editorDrawing(drawing, window) > hidden; }, 10000))
        << "the editor did not paint once shown";
    EXPECT_FALSE(korvale::test::needleDarkAt(window, zeroVu, 85.0f)
                 || korvale::test::needleDarkAt(window, korvale::test::restAngle, 100.0f))
        << "the first frame shown still had the METER page";
}
