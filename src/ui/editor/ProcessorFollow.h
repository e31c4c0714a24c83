#pragma once

#include "ui/editor/EditorLink.h"
#include "ui/editor/LedMeterFeed.h"
#include "ui/editor/ScreenChrome.h"
#include "ui/knobs/BodyCache.h"
#include "ui/screen/EditorLedMeters.h"

#include <functional>
#include <vector>

namespace qn01
{
// The pass both editor timers make over what they follow from their processor: the stored
// page (a restored state moves an editor that shows a main page), the lock, undo and redo,
// the A/B slot, the IN and OUT LED meters, and the fluted knobs whose bodies the shared cache
// finished in the background. Each timer calls step once per pass. Message thread only.
class ProcessorFollow
{
public:
    // Follows the processor the chrome is bound to; lives no longer than the chrome.
    explicit ProcessorFollow(ScreenChrome& chrome);

    // The knobs drawn with cached fluted bodies: repainted when the cache finished bodies.
    std::vector<juce::Component*> flutedKnobs;

    // The meters' ballistics, and what they showed at the last pass.
    LedMeterPair inMeter {};
    LedMeterPair outMeter {};
    LedMeterSegments inSegments = silentLedMeterSegments();
    LedMeterSegments outSegments = silentLedMeterSegments();

    // One pass, dt seconds after the last one, at nowMs on the counter the processor stamps
    // its blocks with. A page the processor stores goes to the chrome's showPage hook; every
    // area whose pixels may have changed goes to repaint.
    void step(float dt, juce::uint32 nowMs, const std::function<void(juce::Rectangle<int>)>& repaint);

    // The meters' segments and clip lamps, over the faceplate's meter bodies.
    void drawMeterLights(juce::Graphics& g) const;

private:
    ScreenChrome& chrome;
    const EditorLink& link;
    LedMeterFeed meterFeed;
    juce::SharedResourcePointer<knob::BodyCache> bodyCache { knob::acquireBodyCache() };
    int bodyJobsSeen = 0;
};
} // namespace qn01
