#pragma once

#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <tuple>
#include <utility>

namespace qn01::knob
{
// The rendered knob bodies of one BodyCache, in memory and on disk, and the work its jobs do
// with them. The cache and every job it queues share it, so a job still running when the cache
// is gone (its worker never waits for one) finishes against it, or drops out, on its own.
class BodyStore
{
public:
    using BodyKey = std::tuple<int, int, int>; // style, pixel size, phase index
    using GroupKey = std::pair<int, int>;      // style, pixel size

    // Phase steps of a fluted knob over one flute period.
    static constexpr int phaseCount = 90;
    // Memory budget for cached images, counted at 4 bytes per pixel (96 MiB).
    static constexpr juce::int64 byteBudget = 100663296;

    // A body read from its file or rendered; file is where a rendered fluted body belongs
    // (none for a body read from disk, a plain body or a store without a folder).
    struct Loaded
    {
        juce::Image image;
        juce::File unwritten;
    };

    // The functions marked "locked" expect mapLock to be held by the caller.
    juce::Image findNearestSize(int style, int size) const; // locked
    void store(const BodyKey& key, const juce::Image& img); // locked
    void forgetGroup(const GroupKey& group);                // locked
    juce::File cacheFileFor(int size, int phase);
    // Reads or renders a body over `threads` threads; null once stop (when given) is raised.
    Loaded loadOrRender(int style, int size, int phase, int threads, const std::atomic<bool>* stop);
    // A prefetch job on the worker: drops out for a size no longer in use or a body already
    // there, otherwise loads or renders it, writes its file and stores it.
    void renderJob(int style, int size, int phase, const std::atomic<bool>& stop);

    std::atomic<int> jobsCompleted { 0 };

    std::mutex mapLock;
    std::mutex folderLock;
    juce::String folder;
    std::map<BodyKey, juce::Image> images;
    std::map<GroupKey, juce::int64> groupStamps;
    int currentSize[3] {};
    juce::int64 stampCounter = 0; // one per request: 64 bits never run out in a session
    juce::int64 bytesCached = 0;
    std::set<GroupKey> prefetched;
};

// The radians a phase index turns the flutes by.
float phaseRadians(int phase);
} // namespace qn01::knob
