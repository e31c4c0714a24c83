#include "KnobTestSupport.h"
#include "KnobWorkerStress.h"

#include "support/HangWatchdog.h"
#include "support/MessagePump.h"
#include "ui/knobs/KnobWorker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace
{
using qn01::knob::KnobWorker;

// A job that holds on until the test lets it go, and says what it saw.
struct HeldJob
{
    std::atomic<bool> started { false };
    std::atomic<bool> letGo { false };
    std::atomic<bool> sawStop { false };
    std::atomic<bool> finished { false };
};

// The worker's owner (a knob cache going away with its editor, instance or module) never waits
// for the job running on the worker, however long that thread waits for a core: it returns
// while the job is held; the job then sees the stop, the jobs still queued never run, and what
// they hold is let go once the thread is done.
TEST(KnobWorker, GoingAwayNeverWaitsForTheRunningJob)
{
    const auto held = std::make_shared<HeldJob>();
    auto queuedHolds = std::make_shared<int>(0);
    const std::weak_ptr<int> queuedHold = queuedHolds;
    const auto queuedRan = std::make_shared<std::atomic<bool>>(false);
    {
        // A worker that waited for its job would wait here for good.
        korvale::test::HangWatchdog watchdog("a knob worker going away while its job is held", 60000);
        KnobWorker worker;
        worker.add([held](const std::atomic<bool>& stop) {
            held->started = true;
            while (! held->letGo)
                std::this_thread::yield();
            held->sawStop = stop.load();
            held->finished = true;
        });
        worker.add([holds = std::move(queuedHolds), queuedRan](const std::atomic<bool>&) { *queuedRan = true; });
        ASSERT_TRUE(korvale::test::pumpUntil([&] { return held->started.load(); }, knobtest::workerTimeoutMs));
    }
    EXPECT_FALSE(held->finished) << "the job was let go before the worker had gone";

    held->letGo = true;
    ASSERT_TRUE(korvale::test::pumpUntil([&] { return held->finished.load() && queuedHold.expired(); },
                                         knobtest::workerTimeoutMs));
    EXPECT_TRUE(held->sawStop);
    EXPECT_FALSE(*queuedRan) << "a queued job ran after its worker had gone";
    EXPECT_TRUE(knobtest::knobWorkersEnded());
}

TEST(KnobWorker, JobsHandedOverAndLeftBehindUnderStress)
{
    constexpr int rounds = 200;
    const auto result = knob_worker_stress::run(rounds);
    EXPECT_TRUE(result.failure.empty()) << result.failure;
    EXPECT_EQ(result.rounds, rounds);
    EXPECT_GT(result.jobsRun, 0);
    EXPECT_GT(result.jobsDropped, 0);
}
} // namespace
