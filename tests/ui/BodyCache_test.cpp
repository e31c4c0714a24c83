#include "KnobTestSupport.h"

#include "ui/knobs/BodyCache.h"
#include "ui/knobs/BodyFile.h"
#include "ui/knobs/BodyProfile.h"
#include "ui/knobs/CacheFiles.h"
#include "ui/knobs/KnobBody.h"

#include "support/ProcessThreads.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sched.h>
#include <sys/resource.h>

namespace
{
using namespace qn01::knob;

// Waits for the worker to run dry (prefetching a small size takes well under a second).
bool waitUntilIdle(BodyCache& cache)
{
    for (int i = 0; i < 6000 && cache.pendingJobs() > 0; ++i)
        juce::Thread::sleep(20);

    return cache.pendingJobs() == 0;
}

juce::Image solidImage(int size, juce::Colour colour)
{
    juce::Image image(juce::Image::ARGB, size, size, false, juce::SoftwareImageType());
    image.clear(image.getBounds(), colour);
    return image;
}

class BodyCacheTest : public testing::Test
{
protected:
    knobtest::TemporaryCacheHome home;
    juce::File cacheRoot() const { return knobCacheFolder(); }
};

TEST_F(BodyCacheTest, CacheLivesInTheLocalCacheFolder)
{
    EXPECT_EQ(cacheRoot(), home.root().getChildFile("Korvale Audio").getChildFile("Knob Cache"));
}

TEST_F(BodyCacheTest, PrefetchFillsTheFolderWithEveryPhase)
{
    auto cache = acquireBodyCache();
    const auto first = cache->getBody(flutedStyle, 32, 10);
    ASSERT_TRUE(first.isValid());
    EXPECT_EQ(knobtest::pixelBytes(first), knobtest::pixelBytes(renderBody(flutedStyle, 32, phaseRadians(10))));

    ASSERT_TRUE(waitUntilIdle(*cache));
    EXPECT_EQ(cache->bodies->jobsCompleted.load(), BodyCache::phaseCount - 1); // phase 10 was there already

    const auto folders = cacheRoot().findChildFiles(juce::File::findDirectories, false, "fluted-90-*");
    ASSERT_EQ(folders.size(), 1);
    const auto files = folders[0].findChildFiles(juce::File::findFiles, false, "*");
    EXPECT_EQ(files.size(), BodyCache::phaseCount);

    for (int p = 0; p < BodyCache::phaseCount; ++p)
        EXPECT_TRUE(readBodyFile(folders[0].getChildFile("32-" + juce::String(p) + ".body"), 32).isValid()) << p;

    const auto exact = cache->getBody(flutedStyle, 32, 45);
    EXPECT_EQ(knobtest::pixelBytes(exact), knobtest::pixelBytes(renderBody(flutedStyle, 32, phaseRadians(45))));
}

// Rendering ahead yields to the host's threads that wake for their work (the batch policy),
// whatever JUCE applies, but keeps a normal thread's weight: neither the idle policy nor a high
// nice value, whose thread a busy machine starves while it holds a lock the host's threads wait
// for (the allocator's).
TEST_F(BodyCacheTest, WorkerRunsAtTheBatchPolicyWithANormalWeight)
{
    auto cache = acquireBodyCache();
    ASSERT_TRUE(cache->getBody(flutedStyle, 32, 10).isValid());
    ASSERT_TRUE(waitUntilIdle(*cache));

    const auto workers = korvale::test::threadsNamed("Korvale knobs");
    ASSERT_EQ(workers.size(), 1u);
    EXPECT_EQ(sched_getscheduler(workers.front()), SCHED_BATCH);
    errno = 0;
    const int processNice = getpriority(PRIO_PROCESS, 0);
    ASSERT_EQ(errno, 0);
    EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(workers.front())), processNice);
    EXPECT_EQ(errno, 0);
}

TEST_F(BodyCacheTest, FolderKeyIsStableAndOldVersionsAreRemoved)
{
    const auto stale = cacheRoot().getChildFile("fluted-90-deadbeef");
    stale.getChildFile("32-0.body").create();

    juce::File firstFile, secondFile;
    {
        BodyCache cache;
        firstFile = cache.bodies->cacheFileFor(32, 5);
    }
    const auto oldTemporary = knobtest::makeTemporary(firstFile, 30.0);
    {
        BodyCache cache;
        secondFile = cache.bodies->cacheFileFor(32, 5);
    }

    EXPECT_EQ(firstFile, secondFile);
    EXPECT_EQ(firstFile.getFileName(), "32-5.body");
    const auto folderName = firstFile.getParentDirectory().getFileName();
    EXPECT_TRUE(folderName.startsWith("fluted-90-"));
    EXPECT_TRUE(folderName.fromFirstOccurrenceOf("fluted-90-", false, false).containsOnly("0123456789abcdef"));
    EXPECT_FALSE(stale.exists());
    EXPECT_FALSE(oldTemporary.exists());
}

TEST_F(BodyCacheTest, HandsOutTheNearestPhaseThenTheNearestSize)
{
    auto cache = acquireBodyCache();
    const auto phase28 = solidImage(64, juce::Colours::red);
    const auto phase32 = solidImage(64, juce::Colours::green);
    const auto size90 = solidImage(90, juce::Colours::blue);
    const auto size110 = solidImage(110, juce::Colours::white);
    {
        auto& bodies = *cache->bodies;
        const std::lock_guard<std::mutex> lock(bodies.mapLock);
        bodies.store({ flutedStyle, 64, 28 }, phase28);
        bodies.store({ flutedStyle, 64, 32 }, phase32);
        bodies.store({ plainStyle, 90, 0 }, size90);
        bodies.store({ plainStyle, 110, 0 }, size110);
    }

    EXPECT_EQ(cache->getBody(flutedStyle, 64, 30), phase28); // lower neighbour first
    EXPECT_EQ(cache->getBody(flutedStyle, 64, 31), phase32);
    EXPECT_EQ(cache->getBody(plainStyle, 100, 0), size90); // equal distance: the smaller size
    EXPECT_EQ(cache->getBody(plainStyle, 105, 0), size110);
    // The cache dies here with prefetch jobs queued and running.
}

TEST_F(BodyCacheTest, DyingWithJobsPendingLeavesOnlyWholeFiles)
{
    juce::File folder;
    {
        auto cache = acquireBodyCache();
        ASSERT_TRUE(cache->getBody(flutedStyle, 200, 0).isValid());
        EXPECT_GT(cache->pendingJobs(), 0);
        folder = cache->bodies->cacheFileFor(200, 0).getParentDirectory();
    }
    // The worker writes a file it began, whole, and renders nothing more once it is told.
    ASSERT_TRUE(knobtest::knobWorkersEnded());

    EXPECT_TRUE(folder.findChildFiles(juce::File::findFiles, false, "*.tmp").isEmpty());

    for (const auto& f : folder.findChildFiles(juce::File::findFiles, false, "*.body"))
        EXPECT_TRUE(readBodyFile(f, 200).isValid()) << f.getFileName();
}

TEST_F(BodyCacheTest, DamagedFileIsRenderedAgainAndReplaced)
{
    auto cache = acquireBodyCache();
    const auto file = cache->bodies->cacheFileFor(48, 3);
    file.getParentDirectory().createDirectory();
    file.replaceWithText("QNKB but not really");

    const auto body = cache->getBody(flutedStyle, 48, 3);
    const auto expected = knobtest::pixelBytes(renderBody(flutedStyle, 48, phaseRadians(3)));
    EXPECT_EQ(knobtest::pixelBytes(body), expected);

    ASSERT_TRUE(waitUntilIdle(*cache));
    EXPECT_EQ(knobtest::pixelBytes(readBodyFile(file, 48)), expected);
}

// A body file damaged inside its compressed pixels, so that every row still decodes (to
// specks): the next cache (the next editor, or the next session) draws the body as a fresh
// cache does and, once its background work is done, has written the same file again.
TEST_F(BodyCacheTest, ABodyFileDamagedInsideItsStreamIsRenderedAgainAndRewritten)
{
    constexpr int size = 48;
    constexpr int phase = 7;
    juce::File file;
    juce::MemoryBlock fresh;
    {
        auto cache = acquireBodyCache();
        ASSERT_TRUE(cache->getBody(flutedStyle, size, phase).isValid());
        ASSERT_TRUE(waitUntilIdle(*cache));
        file = cache->bodies->cacheFileFor(size, phase);
        ASSERT_TRUE(file.loadFileAsData(fresh));
    }
    ASSERT_GE(knobtest::flipByteThatStillDecodes(file, 12 + size * size * 4), 0);

    auto cache = acquireBodyCache();
    EXPECT_EQ(knobtest::pixelBytes(cache->getBody(flutedStyle, size, phase)),
              knobtest::pixelBytes(renderBody(flutedStyle, size, phaseRadians(phase))));
    ASSERT_TRUE(waitUntilIdle(*cache));
    juce::MemoryBlock mended;
    ASSERT_TRUE(file.loadFileAsData(mended));
    EXPECT_EQ(mended, fresh);
}

TEST_F(BodyCacheTest, PlainBodiesNeverTouchTheDisk)
{
    auto cache = acquireBodyCache();
    EXPECT_TRUE(cache->getBody(plainStyle, 64, 0).isValid());
    ASSERT_TRUE(waitUntilIdle(*cache));
    EXPECT_FALSE(cacheRoot().exists());
}

TEST_F(BodyCacheTest, JobsOfAnOldSizeDropOutAndCanComeBack)
{
    BodyStore bodies;
    {
        const std::lock_guard<std::mutex> lock(bodies.mapLock);
        bodies.currentSize[flutedStyle] = 80;
        bodies.prefetched.insert({ flutedStyle, 40 });
    }

    const std::atomic<bool> running { false };
    bodies.renderJob(flutedStyle, 40, 0, running);

    const std::lock_guard<std::mutex> lock(bodies.mapLock);
    EXPECT_TRUE(bodies.images.empty());
    EXPECT_EQ(bodies.prefetched.count({ flutedStyle, 40 }), 0u);
    EXPECT_EQ(bodies.jobsCompleted.load(), 0);
}

TEST_F(BodyCacheTest, EvictsTheLeastRecentlyUsedGroupOnlyOverBudget)
{
    BodyStore bodies;
    constexpr int side = 2048; // 16 MiB per image: six fill the budget exactly
    const std::lock_guard<std::mutex> lock(bodies.mapLock);
    bodies.currentSize[plainStyle] = 1;

    for (int group = 0; group < 6; ++group)
    {
        bodies.groupStamps[{ plainStyle, 100 + group }] = 10 - group; // group 5 is the oldest
        bodies.store({ plainStyle, 100 + group, 0 }, juce::Image(juce::Image::ARGB, side, side, false));
    }

    EXPECT_EQ(bodies.bytesCached, BodyStore::byteBudget);
    EXPECT_EQ(bodies.images.size(), 6u);

    bodies.groupStamps[{ plainStyle, 106 }] = 20;
    bodies.store({ plainStyle, 106, 0 }, juce::Image(juce::Image::ARGB, side, side, false));

    EXPECT_EQ(bodies.images.size(), 6u);
    EXPECT_EQ(bodies.images.count({ plainStyle, 105, 0 }), 0u);
    EXPECT_EQ(bodies.groupStamps.count({ plainStyle, 105 }), 0u);
    EXPECT_EQ(bodies.bytesCached, BodyStore::byteBudget);

    // Only the group in use is left to evict: the cache stays over budget rather than drop it.
    bodies.currentSize[plainStyle] = 107;
    bodies.groupStamps.clear();
    bodies.groupStamps[{ plainStyle, 107 }] = 30;
    bodies.store({ plainStyle, 107, 0 }, juce::Image(juce::Image::ARGB, side, side, false));
    EXPECT_EQ(bodies.images.size(), 7u);
}
} // namespace
