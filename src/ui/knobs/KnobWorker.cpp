#include "ui/knobs/KnobWorker.h"

#include "shared/ModuleHold.h"

#include <cerrno>
#include <deque>
#include <mutex>

#include <pthread.h>
#include <semaphore.h>

#if defined(__linux__)
#include <sched.h>
#endif

namespace qn01::knob
{
namespace
{
// At most 15 characters: Linux refuses a longer thread name, and the thread keeps none.
const char* const workerName = "Korvale knobs";

// Puts the calling thread under the batch policy: it never preempts another thread on waking,
// so the host's threads that wake for their work (its UI) take a core first, but it keeps a
// normal thread's share of the cores. Not the idle policy, nor a high nice value: the worker
// takes locks the whole process shares (the allocator's, in every allocation and free and
// as the thread ends; the dynamic loader's), and a busy machine gives a thread of low weight a
// core only now and then, so every thread that needs such a lock, the host's included, waits
// as long as the worker does (with the instrumented modules and every other core busy, a host
// loading, opening or unloading the module stalled over a minute now and then at nice 19, and
// within minutes at the idle policy). JUCE's own low priority leaves a Linux thread at the
// normal weight too.
void runAtBatchPolicy()
{
#if defined(__linux__)
    const sched_param none {};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &none);
#endif
}
} // namespace

struct KnobWorker::Queue
{
    Queue() { sem_init(&wake, 0, 0); }
    ~Queue() { sem_destroy(&wake); }

    Queue(const Queue&) = delete;
    Queue& operator=(const Queue&) = delete;

    // Guards jobs and running. Held only to add, take or count a job, never to stop.
    std::mutex lock;
    std::deque<Job> jobs;
    int running = 0;
    std::atomic<bool> stopping { false };
    // Posted once for every job added and once for the stop, so the thread misses neither;
    // posting never waits, as taking a lock the thread might hold could.
    sem_t wake;
};

KnobWorker::KnobWorker() : queue(std::make_shared<Queue>())
{
    // Where no thread can be started the jobs wait unrun; the bodies asked for are still drawn.
    // The queued jobs, and what they hold, go with the last owner of the queue: the thread, once
    // the worker is gone.
    korvale::startThreadHoldingModule(workerName, [shared = queue] {
        runAtBatchPolicy();
        work(*shared);
    });
}

KnobWorker::~KnobWorker()
{
    queue->stopping = true;
    sem_post(&queue->wake);
}

void KnobWorker::add(Job job)
{
    {
        const std::lock_guard<std::mutex> guard(queue->lock);
        queue->jobs.push_back(std::move(job));
    }
    sem_post(&queue->wake);
}

int KnobWorker::pending() const
{
    const std::lock_guard<std::mutex> guard(queue->lock);
    return static_cast<int>(queue->jobs.size()) + queue->running;
}

void KnobWorker::work(Queue& q)
{
    for (;;)
    {
        while (sem_wait(&q.wake) != 0 && errno == EINTR)
        {}

        if (q.stopping)
            return;

        Job job;
        {
            const std::lock_guard<std::mutex> guard(q.lock);
            if (q.jobs.empty())
                continue;
            job = std::move(q.jobs.front());
            q.jobs.pop_front();
            ++q.running;
        }

        job(q.stopping);
        job = nullptr; // what the job holds goes before it counts as done

        const std::lock_guard<std::mutex> guard(q.lock);
        --q.running;
    }
}
} // namespace qn01::knob
