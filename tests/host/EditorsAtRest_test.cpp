// Editors of the built modules at rest as hosts keep them: shown with the pointer elsewhere, and
// hidden with the view attached (a DAW closes a plug-in window by unmapping it), the pointer
// over the editor or not. None of them has the module ask the X server where the pointer is.
// JUCE's Desktop polls the pointer on a timer (ten to fifty round trips a second, each waking
// the module's timer thread and the host's thread that runs the module's messages) while any
// global mouse listener is registered: every text field registered one for its whole life
// (mended in cmake/TextFieldsAtRest.cmake), and so does the tooltip window, which the editors
// keep only while the pointer is over them, but a host that hides the window under the pointer
// sends no exit (the editors let it go when their window's frames stop). The X server's record
// of the module's requests tells. Display cases: DisplaySuite.UnderXvfb of this suite runs them.
#include "host/BackgroundAudio.h"
#include "host/EditorWindow.h"
#include "host/ModuleEditors.h"
#include "host/PluginHost.h"
#include "host/XPointerQueries.h"
#include "support/PrivateDisplay.h"
#include "support/ProcessCacheFolder.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using korvale::test::BackgroundAudio;
using korvale::test::EditorWindow;
using korvale::test::XPointerQueries;

// Design points (the editor's own coordinates): on the faceplate, and beyond the editor's lower
// right corner, still on the screen at any window size.
constexpr juce::Point<float> overTheEditor { 580.0f, 300.0f };
constexpr juce::Point<float> beyondTheEditor { 1250.0f, 420.0f };

// Blocks of audio (about 11 ms each, real-time paced) a measure of rest lasts: a polling Desktop
// asks at least every 100 ms, six times or more in that.
constexpr int restBlocks = 60;

// Runs the host's loop (the module's run loop) until ten blocks in a row pass without a query,
// for at most 200 blocks: what the module asks while it takes the last pointer or window
// notice is not rest.
void settle(XPointerQueries& queries, const BackgroundAudio& audio)
{
    constexpr int quietBlocks = 10, tries = 20;
    for (int i = 0; i < tries; ++i)
    {
        const auto before = queries.count();
        audio.waitForMoreBlocks(quietBlocks);
        if (queries.count() == before)
            return;
    }
}

// The queries the module makes over a measure of rest.
long long queriesAtRest(XPointerQueries& queries, const BackgroundAudio& audio)
{
    settle(queries, audio);
    const auto start = queries.count();
    EXPECT_TRUE(audio.waitForMoreBlocks(restBlocks));
    return queries.count() - start;
}
} // namespace

TEST(OnDisplay, EditorsAtRestDoNotAskForThePointer)
{
    KORVALE_REQUIRE_DISPLAY();
    korvale::test::useProcessCacheFolder();
    // Where the pointer goes, then whether the host's window is shown: each step ends at rest.
    // A host that hides its window with the pointer over the editor sends the editor no exit.
    const struct
    {
        juce::Point<float> pointer;
        bool shown;
        const char* what;
    } steps[] = {
        { overTheEditor, false, "hidden with the pointer over it" },
        { beyondTheEditor, true, "shown again with the pointer elsewhere" },
        { beyondTheEditor, false, "hidden with the pointer elsewhere" },
    };
    for (const auto& module : korvale::test::moduleEditors)
    {
        SCOPED_TRACE(module.name);
        korvale::test::TemporaryHome home;
        juce::String error;
        auto host = korvale::test::PluginHost::load(module.bundle, error);
        ASSERT_NE(host, nullptr) << error;
        ASSERT_TRUE(host->prepare(48000.0, 512));
        BackgroundAudio audio(host->instance(), 48000.0, 512);
        EditorWindow window(host->instance());
        ASSERT_TRUE(window.isOpen()) << window.error();
        ASSERT_TRUE(module.editorShows(window));

        const auto moduleWindow = korvale::test::innermostWindowBelow(window.topLevelWindow());
        ASSERT_NE(moduleWindow, 0u) << "no window of the module's below the host's";
        XPointerQueries queries(moduleWindow);
        ASSERT_TRUE(queries.error().isEmpty()) << queries.error();
        // The module asks where the pointer is as it takes a pointer event in its window: the
        // record hears the module's client.
        window.moveTo(overTheEditor);
        EXPECT_TRUE(window.waitUntil([&] { return queries.count() > 0; }))
            << "no pointer query of the module's recorded while the pointer moved over its editor";

        for (const auto& step : steps)
        {
            if (step.shown)
                window.setTopLevelMapped(true);
            window.moveTo(step.pointer);
            if (! step.shown)
                window.setTopLevelMapped(false);
            EXPECT_EQ(queriesAtRest(queries, audio), 0) << "the editor asked for the pointer at rest, " << step.what;
            EXPECT_TRUE(queries.error().isEmpty()) << queries.error();
        }
    }
}
