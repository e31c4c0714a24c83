// A loaded module with no editor open leaves the processor alone: its own message thread sleeps
// until a message, an X event or a request to stop arrives, instead of waking every millisecond
// as JUCE 7.0.5's wrapper has it (mended in cmake/Vst3WrapperRunLoop.cmake). What it carries
// still arrives, an editor still takes the module's messages over and hands them back, and
// unloading still ends it. Display cases: DisplaySuite.UnderXvfb of this suite runs them.
#include "host/BackgroundAudio.h"
#include "host/BlockPlayHead.h"
#include "host/EditorWindow.h"
#include "host/ModuleEditors.h"
#include "host/PluginHost.h"
#include "host/PluginMessageThread.h"
#include "support/HangWatchdog.h"
#include "support/MessagePump.h"
#include "support/PrivateDisplay.h"
#include "support/ProcessCacheFolder.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using korvale::test::EditorWindow;
using korvale::test::PluginHost;

const auto& threadTestModules = korvale::test::moduleEditors;

// Wake-ups a second above which the thread counts as polling. Asleep, it wakes for the
// module's timers (the parameter state's flush timer fires up to ten times a second just after
// loading, then ever more slowly down to twice a second) and once every 2 s at its poll's
// timeout; polling, it wakes about a thousand times a second, and hundreds on a loaded machine.
constexpr double pollingRate = 40.0;
// The stretch the rate is measured over: a measuring window, not a wait for an effect.
constexpr int stretchMs = 1000;

void sleepFor(int milliseconds)
{
    juce::Thread::sleep(milliseconds);
}

// The only unnamed task started since `before`, or -1 with the test failed. A thread that was
// stopped meanwhile (the host's scan starts and stops one) may take a moment to leave /proc.
int onlyTaskStartedSince(const std::set<int>& before, const char* what)
{
    korvale::test::pumpUntil([&] { return korvale::test::unnamedTasksSince(before).size() == 1; }, 5000);
    const auto started = korvale::test::unnamedTasksSince(before);
    if (started.size() == 1)
        return started.front();
    ADD_FAILURE() << started.size() << " unnamed tasks started " << what << ", not one";
    return -1;
}

// A module loaded as a host loads it, prepared, a few blocks run, and its message thread.
struct ThreadTestModule
{
    std::unique_ptr<PluginHost> host;
    int messageThread = -1;
};

ThreadTestModule loadAndPlay(const char* bundle)
{
    ThreadTestModule loaded;
    const auto before = korvale::test::processTasks();
    juce::String error;
    loaded.host = PluginHost::load(bundle, error);
    if (loaded.host == nullptr)
    {
        ADD_FAILURE() << error;
        return loaded;
    }
    loaded.messageThread = onlyTaskStartedSince(before, "with the module");
    EXPECT_TRUE(loaded.host->prepare(48000.0, 256));
    juce::AudioBuffer<float> silence(2, 1024);
    silence.clear();
    loaded.host->process(silence, 256);
    return loaded;
}

} // namespace

// Idle, and with blocks paced as an audio device paces a host, through JUCE's VST3 hosting with
// its play head in the process context and the transport playing: nothing per block reaches the
// module's message thread (a block is about 11 ms, so that would be some ninety wake-ups a second).
TEST(PluginMessageThread, SleepsWhileNoEditorIsOpen)
{
    for (const auto& module : threadTestModules)
    {
        for (const bool playing : { false, true })
        {
            SCOPED_TRACE(testing::Message() << module.name << (playing ? ", the transport playing" : ", idle"));
            korvale::test::TemporaryHome home;
            auto loaded = loadAndPlay(module.bundle);
            ASSERT_GE(loaded.messageThread, 0);
            auto& instance = loaded.host->instance();
            korvale::test::BlockPlayHead playHead(true, 48000.0, 512);
            std::unique_ptr<korvale::test::BackgroundAudio> audio;
            if (playing)
            {
                instance.setPlayHead(&playHead);
                ASSERT_TRUE(loaded.host->prepare(48000.0, 512));
                audio = std::make_unique<korvale::test::BackgroundAudio>(instance, 48000.0, 512);
                ASSERT_TRUE(audio->waitForMoreBlocks(10));
            }
            const auto blocksBefore = audio != nullptr ? audio->blocks() : 0;

            const double rate = korvale::test::wakeUpsPerSecond(loaded.messageThread, stretchMs, sleepFor);
            EXPECT_GE(rate, 0.0) << "the module's message thread ended";
            EXPECT_LT(rate, pollingRate) << "wake-ups a second of the module's message thread with no editor open";
            if (audio != nullptr)
            {
                EXPECT_GT(audio->blocks() - blocksBefore, 20) << "the blocks did not run meanwhile";
            }
            audio.reset();
            instance.setPlayHead(nullptr);
        }
    }
}

#ifdef QN02_VST3_BUNDLE
TEST(PluginMessageThread, CarriesTheLatencyNoticeToTheHostWithNoEditorOpen)
{
    korvale::test::TemporaryHome home;
    juce::String error;
    auto host = PluginHost::load(QN02_VST3_BUNDLE, error);
    ASSERT_NE(host, nullptr) << error;
    ASSERT_TRUE(host->prepare(48000.0, 256));
    // The host reads the latency before it activates the module, so the latency of 44.1 kHz
    // reaches it only through the notice the module posts from its activation to its message
    // thread, which passes it on to the host.
    ASSERT_TRUE(host->prepare(44100.0, 256));
    EXPECT_TRUE(korvale::test::pumpUntil([&] { return host->instance().getLatencySamples() == 209; }, 10000))
        << "latency seen by the host: " << host->instance().getLatencySamples();
}
#endif

TEST(PluginMessageThread, LoadingAndUnloadingTheModuleReturn)
{
    for (const auto& module : threadTestModules)
    {
        SCOPED_TRACE(module.name);
        korvale::test::TemporaryHome home;
        // Each usually takes a few milliseconds; the wait they guard against has no end of its
        // own. Loading stops a thread too: the host's scan makes an instance and releases it.
        ThreadTestModule loaded;
        {
            korvale::test::HangWatchdog watchdog("Loading the module", 20000);
            loaded = loadAndPlay(module.bundle);
        }
        ASSERT_GE(loaded.messageThread, 0);
        {
            korvale::test::HangWatchdog watchdog("Unloading the module", 20000);
            loaded.host.reset();
        }
        EXPECT_FALSE(korvale::test::taskRuns(loaded.messageThread));
    }
}

TEST(OnDisplay, PluginMessageThreadHandsOverToAnEditorAndSleepsAgainAfterIt)
{
    KORVALE_REQUIRE_DISPLAY();
    korvale::test::useProcessCacheFolder();
    for (const auto& module : threadTestModules)
    {
        SCOPED_TRACE(module.name);
        korvale::test::TemporaryHome home;
        auto loaded = loadAndPlay(module.bundle);
        ASSERT_GE(loaded.messageThread, 0);

        int restarted = -1;
        {
            EditorWindow window(loaded.host->instance());
            ASSERT_TRUE(window.isOpen()) << window.error();
            ASSERT_TRUE(module.editorShows(window));
            // With an editor attached, the host's run loop carries the module's messages and
            // the module's own thread has ended.
            EXPECT_TRUE(window.waitUntil([&] { return ! korvale::test::taskRuns(loaded.messageThread); }));

            const auto beforeClose = korvale::test::processTasks();
            window.close();
            ASSERT_TRUE(window.waitUntil([&] { return ! korvale::test::unnamedTasksSince(beforeClose).empty(); }))
                << "the module's message thread did not start again after its editor closed";
            restarted = onlyTaskStartedSince(beforeClose, "after the editor closed");
            ASSERT_GE(restarted, 0);
        }

        const double rate = korvale::test::wakeUpsPerSecond(restarted, stretchMs, [](int milliseconds) {
            EditorWindow::waitUntil([] { return false; }, milliseconds);
        });
        EXPECT_GE(rate, 0.0) << "the module's message thread ended";
        EXPECT_LT(rate, pollingRate) << "wake-ups a second of the module's message thread after its editor closed";

        // Opening an editor again stops the sleeping thread and hands over to the host once more.
        EditorWindow again(loaded.host->instance());
        ASSERT_TRUE(again.isOpen()) << again.error();
        EXPECT_TRUE(module.editorShows(again));
        EXPECT_TRUE(again.waitUntil([&] { return ! korvale::test::taskRuns(restarted); }));
    }
}
