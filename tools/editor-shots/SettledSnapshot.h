#pragma once

// A picture of an editor once its knob bodies are final: a fluted knob whose exact body the
// cache has not loaded or rendered yet draws a stand-in and queues the body on the cache's
// worker, so a picture taken at once depends on how far the worker got. This one waits for
// the worker and takes the picture again until a picture queues nothing new.
#include "ui/knobs/BodyCache.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstring>

namespace shots
{
inline bool samePixels(const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds() || a.getFormat() != b.getFormat())
        return false;
    const juce::Image::BitmapData da(a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db(b, juce::Image::BitmapData::readOnly);
    const auto rowBytes = static_cast<size_t>(da.width * da.pixelStride);
    for (int y = 0; y < da.height; ++y)
        if (std::memcmp(da.getLinePointer(y), db.getLinePointer(y), rowBytes) != 0)
            return false;
    return true;
}

inline juce::Image settledSnapshot(juce::Component& component, float scale)
{
    constexpr int pollMs = 20;
    constexpr int timeoutMs = 120000;
    const auto cache = qn01::knob::acquireBodyCache();
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
    auto image = component.createComponentSnapshot(component.getLocalBounds(), true, scale);
    for (;;)
    {
        while (cache->pendingJobs() > 0 && juce::Time::getMillisecondCounter() < deadline)
            juce::Thread::sleep(pollMs);
        auto again = component.createComponentSnapshot(component.getLocalBounds(), true, scale);
        const bool settled = cache->pendingJobs() == 0 && samePixels(image, again);
        image = again;
        if (settled || juce::Time::getMillisecondCounter() >= deadline)
            return image;
    }
}
} // namespace shots
