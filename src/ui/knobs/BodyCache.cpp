#include "ui/knobs/BodyCache.h"

#include "ui/knobs/BodyFile.h"
#include "ui/knobs/BodyProfile.h"
#include "ui/knobs/ParallelRows.h"

namespace qn01::knob
{
BodyCache::BodyCache() : bodies(std::make_shared<BodyStore>()) {}

// The worker goes first among the members (declared last): it raises the stop and returns at
// once. Its running job stops at its next row, or finishes, whenever it next gets a core;
// queued ones are dropped unrun. The bodies go with the last of the cache and the jobs.
BodyCache::~BodyCache() = default;

void BodyCache::addWorkerJob(KnobWorker::Job job)
{
    worker.add(std::move(job));
}

int BodyCache::pendingJobs() const
{
    return worker.pending();
}

juce::Image BodyCache::getBody(int style, int size, int phase)
{
    auto& b = *bodies;
    // Plain bodies have one phase; fluted phases wrap around the flute period.
    phase = style == flutedStyle ? ((phase % phaseCount) + phaseCount) % phaseCount : 0;
    std::unique_lock<std::mutex> lock(b.mapLock);

    b.currentSize[style == flutedStyle ? flutedStyle : plainStyle] = size;
    b.groupStamps[{ style, size }] = ++b.stampCounter;

    if (auto exact = b.images.find({ style, size, phase }); exact != b.images.end())
        return exact->second;

    if (style == flutedStyle)
    {
        for (int i = 1; i <= phaseCount / 2; ++i)
        {
            for (const int p : { (phase - i + phaseCount) % phaseCount, (phase + i + phaseCount) % phaseCount })
            {
                if (auto near = b.images.find({ flutedStyle, size, p }); near != b.images.end())
                {
                    prefetch(style, size, phase);
                    return near->second;
                }
            }
        }
    }

    if (auto standIn = b.findNearestSize(style, size); standIn.isValid())
    {
        prefetch(style, size, phase);
        return standIn;
    }

    lock.unlock();
    // The message thread waits for this one: its rows go to every core, and its file is
    // written later on the worker.
    auto body = b.loadOrRender(style, size, phase, synchronousRowThreads(), nullptr);

    if (body.unwritten != juce::File())
        addWorkerJob([file = body.unwritten, img = body.image](const std::atomic<bool>&) { writeBodyFile(file, img); });

    lock.lock();

    b.store({ style, size, phase }, body.image);
    prefetch(style, size, phase);
    return body.image;
}

void BodyCache::prefetch(int style, int size, int phase)
{
    if (! bodies->prefetched.insert({ style, size }).second)
        return;

    // Each job owns the bodies it works on, which may outlive this cache.
    auto queue = [this, style, size](int p) {
        addWorkerJob([shared = bodies, style, size, p](const std::atomic<bool>& stop) {
            shared->renderJob(style, size, p, stop);
        });
    };

    if (style != flutedStyle)
    {
        queue(0);
        return;
    }

    // Nearest phases first, alternating above and below the requested one.
    const auto wrap = [](int p) { return ((p % phaseCount) + phaseCount) % phaseCount; };
    queue(wrap(phase));

    for (int i = 1; i < phaseCount / 2; ++i)
    {
        queue(wrap(phase + i));
        queue(wrap(phase - i));
    }

    queue(wrap(phase + phaseCount / 2));
}

juce::SharedResourcePointer<BodyCache> acquireBodyCache()
{
    return {};
}

std::shared_ptr<juce::SharedResourcePointer<BodyCache>> makeBodyCachePointer()
{
    return std::make_shared<juce::SharedResourcePointer<BodyCache>>();
}
} // namespace qn01::knob
