#pragma once

// Knob bodies the cache has not rendered or read yet show as stand-ins (a near phase or size),
// and the background jobs that replace them finish at their own pace: two runs would then
// differ in the knobs. Before the shots, each scale's bodies are asked for and waited for.
#include "ui/knobs/BodyCache.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace shots
{
// Paints the editor at each scale until a paint leaves the knob-body cache with no job to do
// (at most a minute per scale). A scale's jobs are dropped once another size is asked for, so
// the scales go one after the other.
inline void waitForKnobBodies(juce::Component& editor)
{
    juce::SharedResourcePointer<qn01::knob::BodyCache> cache { qn01::knob::acquireBodyCache() };
    for (const float scale : { 1.0f, 2.0f })
    {
        const double start = juce::Time::getMillisecondCounterHiRes();
        do
        {
            while (cache->pendingJobs() > 0 && juce::Time::getMillisecondCounterHiRes() - start < 60000.0)
                juce::Thread::sleep(10);
            editor.createComponentSnapshot(editor.getLocalBounds(), true, scale);
        } while (cache->pendingJobs() > 0 && juce::Time::getMillisecondCounterHiRes() - start < 60000.0);
    }
}
} // namespace shots
