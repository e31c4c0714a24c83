#include "ui/knobs/BodyCache.h"

#include "ui/knobs/BodyFile.h"
#include "ui/knobs/BodyProfile.h"
#include "ui/knobs/CacheFiles.h"
#include "ui/knobs/KnobBody.h"
#include "ui/knobs/ParallelRows.h"

#include <cstdlib>
#include <limits>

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
// One flute period in radians (2 pi / 10 flutes).
constexpr float flutePeriod = 0.62831855f;
// Size and phase (radians) of the reference body that keys the disk folder.
constexpr int referenceSize = 32;
constexpr float referencePhase = 0.3f;
// How long the dying cache waits for a running job to notice it must stop.
constexpr int stopTimeoutMs = 4000;
// Larger than any pixel-size distance.
constexpr int farthestSize = 1 << 30;

// At most 15 characters: Linux refuses a longer thread name, and the thread keeps none.
const char* const workerName = "Korvale knobs";

// Puts the calling thread at the lowest priority the platform gives a thread. On Linux JUCE
// 7.0.5 applies no thread priority (its pool threads all run at the normal policy whatever
// they ask for), so the worker does it itself: the idle policy, which runs it only on a core
// nothing else wants, or else the weakest nice value for this thread alone.
void lowerToLowestPriority()
{
#if defined(__linux__)
    const sched_param none {};
    if (pthread_setschedparam(pthread_self(), SCHED_IDLE, &none) != 0)
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
#endif
}

juce::int64 imageBytes(const juce::Image& img)
{
    return (juce::int64) img.getWidth() * img.getHeight() * 4;
}
} // namespace

const juce::int64 BodyCache::byteBudget = 100663296;

float phaseRadians(int phase)
{
    return (float) phase * flutePeriod / (float) BodyCache::phaseCount;
}

// One worker at the lowest priority: prefetching must never compete with the host's audio or
// UI (JUCE applies the pool's priority where it can; each job sees to it on Linux).
BodyCache::BodyCache() : pool(1, 0, juce::Thread::Priority::background) {}

BodyCache::~BodyCache()
{
    // Running jobs see shouldExit at their next row; queued ones are dropped unrun.
    pool.removeAllJobs(true, stopTimeoutMs);
}

void BodyCache::addWorkerJob(std::function<void()> job)
{
    pool.addJob([job = std::move(job)] {
        // 7.0.5's pool cannot name its thread, so each job names it for debuggers and tools.
        juce::Thread::setCurrentThreadName(workerName);
        lowerToLowestPriority();
        job();
    });
}

int BodyCache::pendingJobs() const
{
    return pool.getNumJobs();
}

juce::Image BodyCache::getBody(int style, int size, int phase)
{
    // Plain bodies have one phase; fluted phases wrap around the flute period.
    phase = style == flutedStyle ? ((phase % phaseCount) + phaseCount) % phaseCount : 0;
    std::unique_lock<std::mutex> lock(mapLock);

    currentSize[style == flutedStyle ? flutedStyle : plainStyle] = size;
    groupStamps[{ style, size }] = ++stampCounter;

    if (auto exact = images.find({ style, size, phase }); exact != images.end())
        return exact->second;

    if (style == flutedStyle)
    {
        for (int i = 1; i <= phaseCount / 2; ++i)
        {
            for (const int p : { (phase - i + phaseCount) % phaseCount, (phase + i + phaseCount) % phaseCount })
            {
                if (auto near = images.find({ flutedStyle, size, p }); near != images.end())
                {
                    prefetch(style, size, phase);
                    return near->second;
                }
            }
        }
    }

    if (auto standIn = findNearestSize(style, size); standIn.isValid())
    {
        prefetch(style, size, phase);
        return standIn;
    }

    lock.unlock();
    auto img = loadOrRender(style, size, phase, true);
    lock.lock();

    store({ style, size, phase }, img);
    prefetch(style, size, phase);
    return img;
}

juce::Image BodyCache::findNearestSize(int style, int size) const
{
    juce::Image best;
    int bestDistance = farthestSize;

    for (const auto& [key, img] : images)
    {
        if (std::get<0>(key) != style)
            continue;

        const int distance = std::abs(std::get<1>(key) - size);

        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = img;
        }
    }

    return best;
}

void BodyCache::prefetch(int style, int size, int phase)
{
    if (! prefetched.insert({ style, size }).second)
        return;

    auto queue = [this, style, size](int p) { addWorkerJob([this, style, size, p] { renderJob(style, size, p); }); };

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

void BodyCache::renderJob(int style, int size, int phase)
{
    {
        const std::lock_guard<std::mutex> lock(mapLock);

        if (size != currentSize[style == flutedStyle ? flutedStyle : plainStyle])
        {
            forgetGroup({ style, size });
            return;
        }

        if (images.count({ style, size, phase }) != 0)
            return;
    }

    auto img = loadOrRender(style, size, phase, false);

    if (! img.isValid())
        return;

    const std::lock_guard<std::mutex> lock(mapLock);
    store({ style, size, phase }, img);
    ++jobsCompleted;
}

juce::Image BodyCache::loadOrRender(int style, int size, int phase, bool writeAsync)
{
    const int threads = writeAsync ? synchronousRowThreads() : 1;

    if (style != flutedStyle)
        return renderBody(style, size, phaseRadians(phase), threads);

    const auto file = cacheFileFor(size, phase);

    if (auto img = readBodyFile(file, size); img.isValid())
        return img;

    auto img = renderBody(flutedStyle, size, phaseRadians(phase), threads);

    if (img.isValid() && file != juce::File())
    {
        if (writeAsync)
            addWorkerJob([file, img] { writeBodyFile(file, img); });
        else
            writeBodyFile(file, img);
    }

    return img;
}

void BodyCache::store(const BodyKey& key, const juce::Image& img)
{
    if (! img.isValid() || ! images.emplace(key, img).second)
        return;

    bytesCached += imageBytes(img);

    while (bytesCached > byteBudget)
    {
        const GroupKey* victim = nullptr;
        juce::int64 oldest = 0;

        for (const auto& [group, stamp] : groupStamps)
        {
            const auto [style, size] = group;

            if (size == currentSize[style == flutedStyle ? flutedStyle : plainStyle])
                continue;

            auto first = images.lower_bound({ style, size, std::numeric_limits<int>::min() });

            if (first == images.end() || std::get<0>(first->first) != style || std::get<1>(first->first) != size)
                continue;

            if (victim == nullptr || stamp < oldest)
            {
                victim = &group;
                oldest = stamp;
            }
        }

        if (victim == nullptr)
            return; // every group left is in use: stay over budget until sizes change

        const GroupKey group = *victim;

        for (auto it = images.begin(); it != images.end();)
        {
            if (std::get<0>(it->first) == group.first && std::get<1>(it->first) == group.second)
            {
                bytesCached -= imageBytes(it->second);
                it = images.erase(it);
            }
            else
            {
                ++it;
            }
        }

        groupStamps.erase(group);
        prefetched.erase(group);
    }
}

void BodyCache::forgetGroup(const GroupKey& group)
{
    prefetched.erase(group);
}

juce::File BodyCache::cacheFileFor(int size, int phase)
{
    const std::lock_guard<std::mutex> lock(folderLock);

    if (folder.isEmpty())
    {
        const auto reference = renderBody(flutedStyle, referenceSize, referencePhase, synchronousRowThreads());

        if (! reference.isValid())
            return {}; // stopped before the key was known: no disk copy this time

        juce::MemoryBlock bytes;
        {
            const juce::Image::BitmapData pixels(reference, juce::Image::BitmapData::readOnly);

            for (int y = 0; y < pixels.height; ++y)
                bytes.append(pixels.getLinePointer(y), (size_t) pixels.width * 4);
        }

        const auto root = knobCacheFolder();
        const auto current = root.getChildFile("fluted-" + juce::String(phaseCount) + "-"
                                               + cacheKeyOf(bytes.getData(), bytes.getSize()));
        folder = current.getFullPathName();

        // Folders of other renderer versions are of no use to anyone any more.
        for (const auto& other : root.findChildFiles(juce::File::findDirectories, false, "fluted-*"))
            if (other != current)
                other.deleteRecursively();

        removeStaleTemporaries(current, "*.body");
    }

    return juce::File(folder).getChildFile(juce::String(size) + "-" + juce::String(phase) + ".body");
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
