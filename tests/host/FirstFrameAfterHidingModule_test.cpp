// The first frame an editor of a built module paints when a host shows its window again, after
// hiding it in one passage of the audio and showing it in another: it reads as a never-hidden
// editor of another instance, fed the same audio, reads at that moment. The LED meters with
// their held peaks and clip lamps, and on QN-01 the VU needle and the gain-reduction bar, at
// 75, 100 and 200 %. Display cases: DisplaySuite.FirstFramesAfterHidingUnderXvfb runs them.
#include "host/BackgroundAudio.h"
#include "host/EditorWindow.h"
#include "host/MeterProbes.h"
#include "host/ModuleEditors.h"
#include "host/PluginHost.h"
#include "host/StateRecord.h"
#include "host/XDrawingRecorder.h"
#include "support/MessagePump.h"
#include "support/PrivateDisplay.h"
#include "support/ProcessCacheFolder.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>

namespace
{
using korvale::test::BackgroundAudio;
using korvale::test::EditorWindow;
using korvale::test::MeterReading;

// What both instances play, switched by the test.
enum Passage : int
{
    quiet,             // a 1 kHz sine at -34 dBFS
    loud,              // the sine at -6 dBFS
    loudAfterFullScale // one full-scale sample, then the loud sine
};

// The signal of one instance's audio thread (each keeps its own full-scale sample).
struct PassageSignal
{
    const std::atomic<int>* passage;
    bool fullScaleSent = false;

    float operator()(long long frame)
    {
        const int now = passage->load(std::memory_order_relaxed);
        if (now != loudAfterFullScale)
            fullScaleSent = false;
        else if (! std::exchange(fullScaleSent, true))
            return 1.0f;
        const float amplitude = now == quiet ? 0.02f : 0.5f;
        return amplitude
               * static_cast<float>(std::sin(2.0 * juce::MathConstants<double>::pi * 1000.0 * frame / 48000.0));
    }
};

// Makes the host restore the instance's own state with another editor scale.
void restoreEditorScale(korvale::test::PluginHost& host, float scale)
{
    const auto document = korvale::test::pluginDocument(host.saveState());
    ASSERT_NE(document, nullptr);
    document->setAttribute("editorScale", scale);
    host.restoreState(korvale::test::hostRecord(korvale::test::wrap(*document)));
}

// One instance of a module, at an editor scale, with a host's audio thread playing the passages.
struct Instance
{
    Instance(const char* bundle, const std::atomic<int>& passage, float editorScale, bool compressor)
    {
        juce::String error;
        host = korvale::test::PluginHost::load(bundle, error);
        if (host == nullptr)
        {
            ADD_FAILURE() << "the module did not load: " << error;
            return;
        }
        // QN-01 far over its threshold in the loud passage, under it in the quiet one.
        if (compressor && ! (host->setFromText("threshold", "-30") && host->setFromText("ratio", "4")))
            ADD_FAILURE() << "no threshold or ratio";
        restoreEditorScale(*host, editorScale);
        if (! host->prepare(48000.0, 512))
        {
            ADD_FAILURE() << "the module did not prepare";
            host.reset();
            return;
        }
        audio = std::make_unique<BackgroundAudio>(host->instance(), 48000.0, 512, PassageSignal { &passage });
    }
    ~Instance() { audio.reset(); }

    std::unique_ptr<korvale::test::PluginHost> host;
    std::unique_ptr<BackgroundAudio> audio;
};

// The hidden stretch: the starting passage goes on a little, then the next one plays long
// enough for a held peak to fall and a clip lamp to go out (1 s and 1.5 s) in a shown editor.
constexpr int blocksBeforeSwitch = 20; // about 0.2 s at 512 samples
constexpr int blocksAfterSwitch = 210; // about 2.2 s

struct Round
{
    const char* name;
    Passage next;
};

// The instances start in the quiet passage; each round switches to the other one, so at every
// scale the rounds end where they began.
const Round rounds[] = {
    { "hidden in a quiet passage, shown in a loud one that began with a full-scale sample", loudAfterFullScale },
    { "hidden in a loud passage, shown in a quiet one", quiet },
};
} // namespace

TEST(OnDisplay, FirstFrameAfterHidingReadsAsANeverHiddenEditor)
{
    KORVALE_REQUIRE_DISPLAY();
    korvale::test::useProcessCacheFolder();
    korvale::test::TemporaryHome home;
    for (const auto& c : korvale::test::moduleEditors)
    {
        SCOPED_TRACE(c.name);
        const bool compressor = juce::String(c.name) == "QN-01";
        std::atomic<int> passage { quiet };
        // The never-hidden editor at 75 %, below the other one's window even at 200 %.
        Instance reference(c.bundle, passage, 0.75f, compressor);
        Instance tried(c.bundle, passage, 1.0f, compressor);
        ASSERT_TRUE(reference.audio != nullptr && tried.audio != nullptr);
        EditorWindow referenceWindow(reference.host->instance(), { 1160, 329 }, { 20, 700 });
        ASSERT_TRUE(referenceWindow.isOpen()) << referenceWindow.error();
        EditorWindow window(tried.host->instance());
        ASSERT_TRUE(window.isOpen()) << window.error();
        ASSERT_TRUE(c.editorShows(referenceWindow) && c.editorShows(window));
        korvale::test::XDrawingRecorder drawing;
        ASSERT_TRUE(drawing.error().isEmpty()) << drawing.error();

        for (const float scale : { 0.75f, 1.0f, 2.0f })
        {
            SCOPED_TRACE(testing::Message() << "at " << scale * 100.0f << " %");
            restoreEditorScale(*tried.host, scale);
            ASSERT_TRUE(window.waitUntil([&] { return std::abs(window.scale() - scale) < 0.01f; })) << window.scale();
            for (const auto& round : rounds)
            {
                SCOPED_TRACE(round.name);
                window.setTopLevelMapped(false);
                ASSERT_TRUE(tried.audio->waitForMoreBlocks(blocksBeforeSwitch));
                passage = round.next;
                ASSERT_TRUE(tried.audio->waitForMoreBlocks(blocksAfterSwitch));

                // One pass of the message loop at a time until the server has the shown
                // window's first drawing; none runs between that and reading both screens.
                const auto hiddenDrawing = drawing.requestsBelow(window.topLevelWindow());
                window.setTopLevelMapped(true);
                ASSERT_TRUE(korvale::test::pumpUntil(
                    [&] { return drawing.requestsBelow(window.topLevelWindow()) > hiddenDrawing; }, 10000))
                    << "the editor did not paint once shown";
                const auto first = korvale::test::readMeters(window.capture(), window.scale(), compressor);
                const auto never =
                    korvale::test::readMeters(referenceWindow.capture(), referenceWindow.scale(), compressor);
                EXPECT_TRUE(korvale::test::readAlike(first, never));
                ASSERT_TRUE(tried.audio->waitForMoreBlocks(10));
            }
        }
    }
}
