#pragma once

#include "ui/knobs/BodyStore.h"
#include "ui/knobs/KnobWorker.h"

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace qn01::knob
{
// Rendered knob bodies of one module, shared by every editor, look-and-feel and processor
// of the module through juce::SharedResourcePointer. Bodies are kept in memory under a
// byte budget, the other phases of a fluted knob are rendered ahead on one low-priority
// worker, and fluted bodies are kept on disk in a folder named by a hash of a reference
// rendering, so a changed renderer never reads an old file.
//
// getBody runs on the message thread and never waits for the worker: until the exact body
// exists it hands out the nearest phase or size it has. Nor does the cache's end wait for it:
// the bodies live on with a job still running (see KnobWorker), however long the worker waits
// for a core.
class BodyCache
{
public:
    using BodyKey = BodyStore::BodyKey;
    using GroupKey = BodyStore::GroupKey;

    static constexpr int phaseCount = BodyStore::phaseCount;
    static constexpr juce::int64 byteBudget = BodyStore::byteBudget;

    BodyCache();
    ~BodyCache();

    juce::Image getBody(int style, int size, int phase);

    // Queues the jobs that render a group ahead, once per group (expects bodies->mapLock held).
    void prefetch(int style, int size, int phase);

    // Jobs queued or running on the worker.
    int pendingJobs() const;

    // The bodies, shared with the jobs on the worker.
    const std::shared_ptr<BodyStore> bodies;

private:
    void addWorkerJob(KnobWorker::Job job);

    // Last, so it is told to stop first.
    KnobWorker worker;
};

juce::SharedResourcePointer<BodyCache> acquireBodyCache();
std::shared_ptr<juce::SharedResourcePointer<BodyCache>> makeBodyCachePointer();
} // namespace qn01::knob
