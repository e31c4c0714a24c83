// The host's audio thread while editors come and go: once prepareToPlay has run, a block
// neither calls the heap nor takes a page fault, with no editor, while one opens and paints,
// and after it closed. A fault there can wait on the process's memory-map lock, which the
// message thread and the knob-body worker hold while they allocate an editor's images: a
// block of a few microseconds then takes milliseconds. Counted, never timed.
//
// What an editor does only the first time in a process (the module's JUCE makes its desktop
// and asks the system for its theme and scale) counts too, so the case runs in a process of
// its own: DisplaySuite.AudioThreadWhileEditorsComeAndGoUnderXvfb.
#include "host/BackgroundAudio.h"
#include "host/EditorWindow.h"
#include "host/PluginHost.h"
#include "host/QN01EditorShown.h"
#include "host/ScreenProbes.h"
#include "host/ThreadFaults.h"
#include "support/AllocationCounter.h"
#include "support/CacheHomeVariable.h"
#include "support/PrivateDisplay.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <optional>

namespace
{
using korvale::test::BackgroundAudio;
using korvale::test::EditorWindow;

// Heap calls and minor page faults of the audio thread inside the processor's blocks.
class AudioThreadCounts : public BackgroundAudio::BlockWatch
{
public:
    void beforeBlock() noexcept override
    {
        faultsBefore = korvale::test::threadMinorFaults();
        heap.emplace();
    }

    void afterBlock() noexcept override
    {
        heapCalls.fetch_add(heap->count());
        heap.reset();
        faults.fetch_add(korvale::test::threadMinorFaults() - faultsBefore);
        blocks.fetch_add(1);
    }

    std::atomic<long> heapCalls { 0 };
    std::atomic<long> faults { 0 };
    std::atomic<long> blocks { 0 };

private:
    long faultsBefore = 0;
    std::optional<korvale::test::ScopedAllocationCount> heap;
};

struct Module
{
    const char* bundle;
    bool (*shows)(EditorWindow&);
};

bool qn02Shows(EditorWindow& window)
{
    return window.waitUntil([&] { return korvale::test::qn02EditorPainted(window); });
}

const Module modules[] = {
    { QN01_VST3_BUNDLE, &korvale::test::qn01EditorShows },
#ifdef QN02_VST3_BUNDLE
    { QN02_VST3_BUNDLE, &qn02Shows },
#endif
};
} // namespace

TEST(DisplaySuite, AudioThreadWhileEditorsComeAndGoUnderXvfb)
{
    korvale::test::runOnPrivateDisplay("OnDisplay.AudioThreadNeitherCallsTheHeapNorFaultsWhileEditorsComeAndGo");
}

TEST(OnDisplay, AudioThreadNeitherCallsTheHeapNorFaultsWhileEditorsComeAndGo)
{
    KORVALE_REQUIRE_DISPLAY();
    if (! korvale::test::allocationCountingAvailable())
        GTEST_SKIP() << "the sanitizer's allocator is not replaced";
    // An empty knob cache: the first editor renders every body it shows, as on a fresh machine.
    // Kept until the process ends, as the modules' caches are; later cases get their own.
    static const korvale::test::TemporaryFolder cache { "korvale-cache" };
    const korvale::test::CacheHomeVariable cacheHome { cache.path() };

    for (const auto& module : modules)
    {
        SCOPED_TRACE(module.bundle);
        juce::String error;
        auto host = korvale::test::PluginHost::load(module.bundle, error);
        ASSERT_NE(host, nullptr) << error;
        ASSERT_TRUE(host->prepare(48000.0, 512));

        AudioThreadCounts counts;
        BackgroundAudio audio(host->instance(), 48000.0, 512);
        // The first block is the host's and the new thread's own: JUCE's hosting code sizes its
        // channel lists on its first call, and the thread's stack is touched for the first time
        // as deep as a block goes. The watch starts at the block after it.
        ASSERT_TRUE(audio.waitForMoreBlocks(1));
        audio.watch(&counts);
        ASSERT_TRUE(audio.waitForMoreBlocks(4));
        const long heapWithoutEditor = counts.heapCalls.load();
        const long faultsWithoutEditor = counts.faults.load();

        for (int round = 0; round < 3; ++round)
        {
            EditorWindow window(host->instance());
            ASSERT_TRUE(window.isOpen()) << window.error();
            ASSERT_TRUE(module.shows(window)) << "round " << round;
            ASSERT_TRUE(audio.waitForMoreBlocks(8)) << "round " << round;
            window.close();
            ASSERT_TRUE(audio.waitForMoreBlocks(2)) << "round " << round;
        }
        audio.watch(nullptr);

        EXPECT_EQ(heapWithoutEditor, 0);
        EXPECT_EQ(faultsWithoutEditor, 0);
        EXPECT_EQ(counts.heapCalls.load(), 0) << "over " << counts.blocks.load() << " blocks";
        EXPECT_EQ(counts.faults.load(), 0) << "over " << counts.blocks.load() << " blocks";
        EXPECT_GE(counts.blocks.load(), 30);
    }
}
