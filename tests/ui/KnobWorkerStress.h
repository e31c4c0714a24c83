#pragma once

// The knob-body worker's hand-overs under stress, for a test case and for the ThreadSanitizer
// program: jobs handed from the owner's thread to the worker's, the owner going away while a
// job runs or jobs wait (it never waits for them), and what the jobs own let go on the worker's
// thread once it ends. Every round's outcome comes back through the destructor of what its jobs
// shared, the last thing the worker's thread does with it.
#include "ui/knobs/KnobWorker.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace knob_worker_stress
{
// What a round's jobs tell the test, once all of them are done with.
struct Outcome
{
    std::atomic<bool> ended { false };
    // Written by the last owner of the round's board (the worker's thread), read after ended.
    int ran = 0;
    int stoppedRuns = 0;
    bool inOrder = true;
};

// What a round's jobs share and write without a lock: they run one at a time on one thread.
struct Board
{
    explicit Board(std::shared_ptr<Outcome> outcomeIn) : outcome(std::move(outcomeIn)) {}

    ~Board()
    {
        outcome->ran = static_cast<int>(order.size());
        outcome->stoppedRuns = stoppedRuns;
        for (size_t i = 0; i < order.size(); ++i)
            outcome->inOrder = outcome->inOrder && order[i] == static_cast<int>(i);
        outcome->ended.store(true, std::memory_order_release);
    }

    std::shared_ptr<Outcome> outcome;
    std::vector<int> order;
    int stoppedRuns = 0;
};

struct Result
{
    int rounds = 0;
    int jobsRun = 0;
    int jobsDropped = 0;
    std::string failure;
};

inline Result run(int rounds, unsigned seed = 1)
{
    std::mt19937 random(seed);
    Result result;
    std::vector<std::pair<std::shared_ptr<Outcome>, int>> outcomes;

    for (int round = 0; round < rounds; ++round)
    {
        // Most rounds: the owner goes away after a random while, whatever its worker has got to
        // by then; now and then it first waits for every job (some run for sure), or goes at once
        // while its first job runs until stopped (some are dropped for sure).
        const bool waitsForAll = round % 8 == 0;
        const bool goesAtOnce = round % 8 == 1;
        const int jobs = (goesAtOnce ? 2 : 1) + static_cast<int>(random() % 12);
        const int whileYields = goesAtOnce ? 0 : static_cast<int>(random() % 400);
        auto outcome = std::make_shared<Outcome>();
        {
            auto board = std::make_shared<Board>(outcome);
            qn01::knob::KnobWorker worker;
            for (int j = 0; j < jobs; ++j)
            {
                const bool untilStopped = ! waitsForAll && j % 3 == (goesAtOnce ? 0 : 2);
                worker.add([board, j, untilStopped](const std::atomic<bool>& stop) {
                    while (untilStopped && ! stop.load())
                        std::this_thread::yield();
                    board->order.push_back(j);
                    board->stoppedRuns += stop.load() ? 1 : 0;
                });
            }
            board.reset();
            for (int turn = 0; turn < whileYields; ++turn)
            {
                (void) worker.pending();
                std::this_thread::yield();
            }
            while (waitsForAll && worker.pending() > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        outcomes.emplace_back(std::move(outcome), jobs);
    }

    // The workers end on their own, at the batch policy: give them all the time they need.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    for (auto& [outcome, jobs] : outcomes)
    {
        while (! outcome->ended.load(std::memory_order_acquire))
        {
            if (std::chrono::steady_clock::now() > deadline)
            {
                result.failure = "a worker never let its jobs go";
                return result;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ++result.rounds;
        result.jobsRun += outcome->ran;
        result.jobsDropped += jobs - outcome->ran;
        if (! outcome->inOrder)
            result.failure = "jobs ran out of the order they were added in";
        // Once the stop is raised, the job running then is the last to run.
        if (outcome->stoppedRuns > 1)
            result.failure = "a job started after the worker was gone";
    }
    return result;
}
} // namespace knob_worker_stress
