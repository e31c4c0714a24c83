#include "ui/knobs/KnobWorker.h"

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace qn01::knob
{
namespace
{
// At most 15 characters: Linux refuses a longer thread name, and the thread keeps none.
const char* const workerName = "Korvale knobs";

// Puts the calling thread at the lowest priority the platform gives a thread: on Linux the
// idle policy, which runs it only on a core nothing else wants, or else the weakest nice value
// for this thread alone. (JUCE 7.0.5 applies no thread priority on Linux.)
void lowerToLowestPriority()
{
#if defined(__linux__)
    const sched_param none {};
    if (pthread_setschedparam(pthread_self(), SCHED_IDLE, &none) != 0)
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
#endif
}
} // namespace

KnobWorker::KnobWorker() : juce::Thread(workerName)
{
    startThread();
}

KnobWorker::~KnobWorker()
{
    {
        const std::lock_guard<std::mutex> guard(lock);
        stopping = true;
        jobs.clear();
    }
    wake.notify_all();
    stopThread(-1); // no time limit: see the class comment
}

void KnobWorker::add(std::function<void()> job)
{
    {
        const std::lock_guard<std::mutex> guard(lock);
        if (stopping)
            return;
        jobs.push_back(std::move(job));
    }
    wake.notify_one();
}

int KnobWorker::pending() const
{
    const std::lock_guard<std::mutex> guard(lock);
    return static_cast<int>(jobs.size()) + running;
}

void KnobWorker::run()
{
    lowerToLowestPriority();

    std::unique_lock<std::mutex> guard(lock);
    for (;;)
    {
        wake.wait(guard, [this] { return stopping || ! jobs.empty(); });
        if (stopping)
            return;

        auto job = std::move(jobs.front());
        jobs.pop_front();
        ++running;
        guard.unlock();
        job();
        job = nullptr; // what the job holds goes before it counts as done
        guard.lock();
        --running;
    }
}
} // namespace qn01::knob
