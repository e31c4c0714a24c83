#pragma once

#include "ui/editor/EditorLink.h"
#include "ui/editor/LedMeterFeed.h"
#include "ui/editor/MeterInbox.h"
#include "ui/editor/MeterReplay.h"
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
// finished in the background. Message thread only.
//
// Each tick of a timer: collect what the processor published (collectMeters, then the
// editor's own meters into inbox), move the meters (advanceMeters, and the editor's own from
// inbox), then the rest (step). The first tick after a hidden stretch replays the stretch's
// ticks instead (replayHiddenStretch), moving the meters as those ticks would have, and then
// runs the rest once.
class ProcessorFollow
{
public:
    // Follows the processor the chrome is bound to; lives no longer than the chrome.
    explicit ProcessorFollow(ScreenChrome& chrome);

    // The knobs drawn with cached fluted bodies: repainted when the cache finished bodies.
    std::vector<juce::Component*> flutedKnobs;

    // What the processor's blocks brought since the meters took it.
    MeterInbox inbox;

    // The meters' ballistics, and what they showed at the last pass.
    LedMeterPair inMeter {};
    LedMeterPair outMeter {};
    LedMeterSegments inSegments = silentLedMeterSegments();
    LedMeterSegments outSegments = silentLedMeterSegments();

    // Takes the processor's block stamp and peaks into inbox.
    void collectMeters() { inbox.collect(link); }

    // Moves the LED meters by one pass, dt seconds after the last one, at nowMs on the counter
    // the processor stamps its blocks with.
    void advanceMeters(float dt, juce::uint32 nowMs);

    // The rest of a pass. A page the processor stores goes to the chrome's showPage hook; every
    // area whose pixels may have changed goes to repaint.
    void step(const std::function<void(juce::Rectangle<int>)>& repaint);

    // After a stretch in which nothing ticked (a host hid the window): drops what the
    // processor's accumulating meters gathered over it (collectOwn empties the editor's own
    // into the inbox it is given), then runs tick for every tick a shown editor would have run
    // in the stretch, with the blocks the processor recorded delivered into inbox as they came.
    void replayHiddenStretch(const ReplayStretch& stretch, const std::function<void(MeterInbox&)>& collectOwn,
                             const std::function<void(const ReplayTick&)>& tick);

    // The meters' segments and clip lamps, over the faceplate's meter bodies.
    void drawMeterLights(juce::Graphics& g) const;

private:
    ScreenChrome& chrome;
    const EditorLink& link;
    LedMeterFeed meterFeed;
    MeterReplay replay;
    juce::SharedResourcePointer<knob::BodyCache> bodyCache { knob::acquireBodyCache() };
    int bodyJobsSeen = 0;
};
} // namespace qn01
