// Editors of the built modules in a host window that the host hides and shows again, as a DAW
// closes a plug-in window by unmapping it and keeps the view attached: hidden, an editor paints
// nothing whatever the audio does (the X server's record of the drawing requests tells, since
// pixels of an unmapped window cannot); shown again, it paints, and its first frame is current.
// Display cases: DisplaySuite.UnderXvfb of this suite runs the first frame's, the two runs at the
// end of this file the hiding rounds.
#include "host/BackgroundAudio.h"
#include "host/EditorWindow.h"
#include "host/HostXErrors.h"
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

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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

// A module loaded in a HOME of its own at a window size (its per-user setting, written before
// it loads), prepared, with a host's audio thread playing signal.
struct PlayingModule
{
    PlayingModule(const char* bundle, BackgroundAudio::Signal signal, const char* name = nullptr,
                  double windowSize = 0.0)
    {
        korvale::test::useProcessCacheFolder();
        if (name != nullptr && windowSize > 0.0)
            writeWindowSize(name, windowSize);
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

    void writeWindowSize(const juce::String& name, double size) const
    {
        const auto file = home.path().getChildFile(".config/Korvale Audio/" + name + "/" + name + ".settings");
        file.getParentDirectory().createDirectory();
        juce::PropertiesFile settings(file, {});
        settings.setValue("windowSize", size);
        EXPECT_TRUE(settings.save());
    }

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

// One stretch shown and one hidden. The shown stretch is counted only at its ends while another
// client reads the screen, as a user's recorder or colour picker does, so a count may come long
// after the frames it takes in.
struct HideRound
{
    int shownBlocks;
    bool byHostToolkit;     // the host's own setVisible, else another client unmaps the window
    bool silenceWhenHidden; // the audio stops as the window hides: the meters fall while hidden
    int hiddenBlocks;
};

// Every instance runs these: a stretch of seconds shown, hidden through the host's toolkit with
// the drum loop going on; then a shorter one, hidden from outside with the meters falling.
// KORVALE_HIDDEN_EDITOR_ROUNDS asks for that many rounds (a long hunt), by turns: twelve seconds
// shown and hidden by the host with the loop going on; two seconds shown and hidden by the host
// into silence; twelve seconds shown and hidden from outside into silence.
int huntRounds()
{
    const char* asked = std::getenv("KORVALE_HIDDEN_EDITOR_ROUNDS");
    return asked != nullptr ? std::max(0, std::atoi(asked)) : 0;
}

std::vector<HideRound> hideRounds()
{
    constexpr HideRound ciRounds[] = { { 150, true, false, 60 }, { 60, false, true, 120 } };
    constexpr HideRound huntKinds[] = { { 1100, true, false, 280 },
                                        { 190, true, true, 280 },
                                        { 1100, false, true, 280 } };
    if (huntRounds() == 0)
        return { std::begin(ciRounds), std::end(ciRounds) };
    std::vector<HideRound> hunt;
    for (int i = 0; i < huntRounds(); ++i)
        hunt.push_back(huntKinds[i % std::size(huntKinds)]);
    return hunt;
}

// The editor's drawings the server ran since the host's window was last unmapped, by the
// server's clock (ms): the record's order and times tell, however late it was read.
std::vector<unsigned long> editorDrawingSinceHidden(XDrawingRecorder& drawing, const EditorWindow& window,
                                                    unsigned long& hiddenMs)
{
    const auto sinceUnmap = drawing.drawingSinceUnmapOf(window.topLevelWindow());
    if (! sinceUnmap)
    {
        ADD_FAILURE() << "the server's record has no unmap of the host's window since it was last mapped";
        return {};
    }
    hiddenMs = sinceUnmap->unmapMs;
    return sinceUnmap->drawingMs;
}

// How many of those times come after the given one.
long long countAfter(const std::vector<unsigned long>& times, unsigned long serverMs)
{
    return std::count_if(times.begin(), times.end(),
                         [serverMs](unsigned long ms) { return static_cast<long>(ms - serverMs) > 0; });
}
} // namespace

// Hidden, an editor fed by moving or falling meters sends the server no drawing for as long as a
// shown one paints dozens of frames, at every window size and however long it was shown; shown
// again it paints again, round after round.
TEST(OnDisplay, HiddenEditorsPaintNothingAndPaintAgainWhenShown)
{
    KORVALE_REQUIRE_DISPLAY();
    // Under a window manager JUCE's window code meets windows the manager has just destroyed.
    const korvale::test::HostXErrors asAJuceHost;
    const struct
    {
        const korvale::test::ModuleEditor& module;
        double windowSize;
    } instances[] = {
        // QN-01 at 100 % in a long hunt only (a size of 0 is left out).
        { korvale::test::moduleEditors[0], 0.75 },
        { korvale::test::moduleEditors[0], huntRounds() > 0 ? 1.0 : 0.0 },
        { korvale::test::moduleEditors[0], 2.0 },
#ifdef QN02_VST3_BUNDLE
        { korvale::test::moduleEditors[1], 1.0 },
#endif
    };
    for (const auto& c : instances)
    {
        if (c.windowSize <= 0.0)
            continue;
        SCOPED_TRACE(testing::Message() << c.module.name << " at " << c.windowSize);
        std::atomic<bool> silent { false };
        PlayingModule module(
            c.module.bundle, [&silent](long long frame) { return silent.load() ? 0.0f : bursts(frame); }, c.module.name,
            c.windowSize);
        ASSERT_NE(module.host, nullptr);
        EditorWindow window(module.host->instance());
        ASSERT_TRUE(window.isOpen()) << window.error();
        ASSERT_TRUE(c.module.editorShows(window));
        XDrawingRecorder drawing;
        ASSERT_TRUE(drawing.error().isEmpty()) << drawing.error();
        EXPECT_NEAR(window.scale(), c.windowSize, 0.01);

        for (const auto& round : hideRounds())
        {
            SCOPED_TRACE(testing::Message() << round.shownBlocks << " blocks shown, hidden "
                                            << (round.byHostToolkit ? "by the host" : "from outside")
                                            << (round.silenceWhenHidden ? " into silence" : ""));
            silent = false;
            const auto shown = editorDrawing(drawing, window);
            const auto shownUntil = module.audio->blocks() + round.shownBlocks;
            for (int row = 0; module.audio->blocks() < shownUntil; ++row)
            {
                window.readRow(static_cast<float>(20 + row % 280));
                EXPECT_TRUE(module.audio->waitForMoreBlocks(1));
            }
            EXPECT_GE(editorDrawing(drawing, window), shown + 10) << "the shown editor does not paint the moving audio";

            silent = round.silenceWhenHidden;
            if (round.byHostToolkit)
                window.setTopLevelVisible(false);
            else
                window.setTopLevelMapped(false);
            // The frames the module sends before it has the server's notice (within some 20 ms).
            EXPECT_TRUE(module.audio->waitForMoreBlocks(10));
            const auto hidden = editorDrawing(drawing, window);
            const auto hiddenFromMs = drawing.lastCountMs();
            EXPECT_TRUE(module.audio->waitForMoreBlocks(round.hiddenBlocks));
            const auto paintedHidden = editorDrawing(drawing, window) - hidden;
            EXPECT_EQ(paintedHidden, 0) << "the hidden editor painted";
            // A count whose record did not come reads as nothing painted.
            ASSERT_TRUE(drawing.error().isEmpty()) << drawing.error();
            unsigned long hiddenMs = 0;
            const auto sinceHidden = editorDrawingSinceHidden(drawing, window, hiddenMs);
            const auto paintedByServerClock = countAfter(sinceHidden, hiddenFromMs);
            EXPECT_EQ(paintedByServerClock, 0) << "the hidden editor painted, by the server's clock";
            if (huntRounds() > 0)
                std::printf("hunt: %s at %.2f, %d blocks shown, %d hidden: %lld shown, %lld hidden counted, %lld by "
                            "the server's clock; %zu since the unmap, the last %ld ms after it\n",
                            c.module.name, c.windowSize, round.shownBlocks, round.hiddenBlocks, hidden - shown,
                            paintedHidden, paintedByServerClock, sinceHidden.size(),
                            sinceHidden.empty() ? 0L : static_cast<long>(sinceHidden.back() - hiddenMs));

            silent = false;
            if (round.byHostToolkit)
                window.setTopLevelVisible(true);
            else
                window.setTopLevelMapped(true);
            const auto shownAgain = editorDrawing(drawing, window);
            EXPECT_TRUE(window.waitUntil([&] { return editorDrawing(drawing, window) >= shownAgain + 10; }))
                << "the editor does not paint again once shown";
        }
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

// The hiding rounds (and the record they count with) take a while: display runs of their own,
// one on a bare server, one under a window manager, which withdraws the hidden window from its
// frame and frames it anew when it shows, so the module's window gets new ancestors.
TEST(DisplaySuite, HiddenEditorsUnderXvfb)
{
    korvale::test::runOnPrivateDisplay("OnDisplay.HiddenEditorsPaintNothingAndPaintAgainWhenShown"
                                       ":OnDisplay.DrawingRecorderCountsEveryRequestSentBeforeTheCount");
}

TEST(DisplaySuite, HiddenEditorsWithAWindowManagerUnderXvfb)
{
    korvale::test::runOnPrivateDisplay("OnDisplay.HiddenEditorsPaintNothingAndPaintAgainWhenShown",
                                       korvale::test::WindowManager::openbox);
}
