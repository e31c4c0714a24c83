/*
 * Tests forEachRow, which runs a callback for each row index over a given number of threads and
 * returns false once a callback does, and synchronousRowThreads, which is checked against the
 * thread's CPU affinity mask and the hardware thread count.
 */
#include "ui/knobs/ParallelRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <sched.h>
#include <thread>
#include <vector>

namespace
{
using namespace qn01::knob;

TEST(ParallelRows, EveryRowRunsOnceForAnyThreadCount)
{
    for (const int threads : { 1, 2, 5, 64 })
    {
        // The counters are atomic because rows run on several threads at once; 37 rows with 64
        // threads also covers more threads than rows.
        std::vector<std::atomic<int>> runs(37);
        EXPECT_TRUE(forEachRow(37, threads, [&](int row) {
            runs[(size_t) row].fetch_add(1);
            return true;
        }));

        for (const auto& r : runs)
            EXPECT_EQ(r.load(), 1) << threads << " threads";
    }
}

TEST(ParallelRows, ARowAskingToStopStopsTheRun)
{
    std::atomic<int> started { 0 };
    EXPECT_FALSE(forEachRow(10000, 3, [&](int row) {
        started.fetch_add(1);
        // Only row 5 returns false; fewer than 10000 starts shows that the run stops before every
        // row has begun.
        return row != 5;
    }));
    EXPECT_LT(started.load(), 10000);
}

// A host that keeps the process to fewer cores gets no more row threads than those.
TEST(ParallelRows, RowThreadsFollowTheCoresTheThreadMayRunOn)
{
    cpu_set_t original;
    ASSERT_EQ(sched_getaffinity(0, sizeof(original), &original), 0);
    int firstCore = 0;
    while (! CPU_ISSET(firstCore, &original))
        ++firstCore;

    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(firstCore, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
    // The count is taken while pinned to one core, and the mask is restored before any
    // expectation, so the second call sees the original cores.
    const int pinned = synchronousRowThreads();
    ASSERT_EQ(sched_setaffinity(0, sizeof(original), &original), 0);

    EXPECT_EQ(pinned, 1);
    EXPECT_EQ(synchronousRowThreads(),
              std::min(CPU_COUNT(&original), std::max(1, (int) std::thread::hardware_concurrency())));
}
} // namespace
