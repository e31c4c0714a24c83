#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace qn01::knob
{
// The one thread that renders knob bodies ahead and writes them to disk, at the lowest
// priority the platform gives a thread.
//
// A thread at that priority may wait a long time for a core on a busy machine, and it cannot
// take a normal priority back once it gave it up. So it is never stopped against a clock (a
// thread pool that gives up waiting kills the thread, which takes the host down with it): the
// destructor drops the queued jobs, asks the running one to stop at its next row and waits
// until it has.
class KnobWorker : private juce::Thread
{
public:
    KnobWorker();
    ~KnobWorker();

    KnobWorker(const KnobWorker&) = delete;
    KnobWorker& operator=(const KnobWorker&) = delete;

    void add(std::function<void()> job);

    // Jobs queued or running.
    int pending() const;

    // Raised when the running job must stop: a long job reads it between steps (a body between
    // its rows).
    const std::atomic<bool>& stopFlag() const { return stopping; }

private:
    void run() override;

    mutable std::mutex lock;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    int running = 0;
    std::atomic<bool> stopping { false };
};
} // namespace qn01::knob
