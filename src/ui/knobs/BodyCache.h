#pragma once

#include "ui/knobs/KnobWorker.h"

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <tuple>
#include <utility>

namespace qn01::knob
{
// Rendered knob bodies of one module, shared by every editor, look-and-feel and processor
// of the module through juce::SharedResourcePointer. Bodies are kept in memory under a
// byte budget, the other phases of a fluted knob are rendered ahead on one low-priority
// worker, and fluted bodies are kept on disk in a folder named by a hash of a reference
// rendering, so a changed renderer never reads an old file.
//
// getBody runs on the message thread and never waits for the worker: until the exact body
// exists it hands out the nearest phase or size it has.
class BodyCache
{
public:
    using BodyKey = std::tuple<int, int, int>; // style, pixel size, phase index
    using GroupKey = std::pair<int, int>;      // style, pixel size

    // Phase steps of a fluted knob over one flute period.
    static constexpr int phaseCount = 90;
    // Memory budget for cached images, counted at 4 bytes per pixel (96 MiB).
    static const juce::int64 byteBudget;

    BodyCache();
    ~BodyCache();

    juce::Image getBody(int style, int size, int phase);

    // Building blocks of getBody and of the worker's jobs. The functions marked "locked"
    // expect mapLock to be held by the caller.
    juce::Image findNearestSize(int style, int size) const; // locked
    void prefetch(int style, int size, int phase);          // locked
    void renderJob(int style, int size, int phase);
    // writeAsync is true for the message thread's own misses: their rows are rendered on
    // every core while it waits, and the file is written later on the worker.
    juce::Image loadOrRender(int style, int size, int phase, bool writeAsync);
    void store(const BodyKey& key, const juce::Image& img); // locked
    void forgetGroup(const GroupKey& group);                // locked
    juce::File cacheFileFor(int size, int phase);

    // Jobs queued or running on the worker.
    int pendingJobs() const;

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
    // Last, so it stops before any member its jobs use goes.
    KnobWorker worker;

private:
    void addWorkerJob(std::function<void()> job);
};

// The radians a phase index turns the flutes by.
float phaseRadians(int phase);

juce::SharedResourcePointer<BodyCache> acquireBodyCache();
std::shared_ptr<juce::SharedResourcePointer<BodyCache>> makeBodyCachePointer();
} // namespace qn01::knob
