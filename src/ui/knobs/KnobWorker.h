#pragma once

#include <atomic>
#include <functional>
#include <memory>

namespace qn01::knob
{
// The one thread that renders knob bodies ahead and writes them to disk, at the lowest
// priority the platform gives a thread.
//
// A thread at that priority may wait seconds for a core on a busy machine, and it cannot take a
// normal priority back once it gave it up, so nobody ever waits for it: going away, the worker
// raises the stop its running job reads at its next step and returns at once, and the thread
// drops the queued jobs and ends whenever it next runs. It is never stopped against a clock
// (killing a thread takes the host down with it). A job therefore owns what it uses, and the
// thread keeps the module's code mapped until it has ended, so the host may close the editor,
// delete the instance and unload the module while a job is still in flight.
class KnobWorker
{
public:
    // A job is handed the stop: raised once the worker is going away, read by a long job between
    // its steps (a body between its rows).
    using Job = std::function<void(const std::atomic<bool>& stop)>;

    KnobWorker();
    ~KnobWorker(); // never waits for the thread

    KnobWorker(const KnobWorker&) = delete;
    KnobWorker& operator=(const KnobWorker&) = delete;

    void add(Job job);

    // Jobs queued or running.
    int pending() const;

private:
    // What the worker shares with its thread, which keeps it until it ends.
    struct Queue;

    static void work(Queue& queue);

    std::shared_ptr<Queue> queue;
};
} // namespace qn01::knob
