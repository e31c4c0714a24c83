#include "ui/editor/ProcessorFollow.h"

#include <atomic>

namespace qn01
{
ProcessorFollow::ProcessorFollow(ScreenChrome& screenChrome) : chrome(screenChrome), link(screenChrome.processorLink())
{}

void ProcessorFollow::advanceMeters(float dt, juce::uint32 nowMs)
{
    meterFeed.take(inbox, nowMs, dt, inMeter, outMeter);
}

void ProcessorFollow::step(const std::function<void(juce::Rectangle<int>)>& repaint)
{
    if (const int storedPage = chrome.followProcessor(); storedPage >= 0 && chrome.hooks.showPage)
        chrome.hooks.showPage(storedPage);

    for (const auto& area : updateLedMeterSegments(LedMeterSide::input, inSegments, inMeter))
        repaint(area);
    for (const auto& area : updateLedMeterSegments(LedMeterSide::output, outSegments, outMeter))
        repaint(area);

    // Bodies rendered in the background replace the fluted knobs' stand-ins.
    const int jobs = bodyCache->bodies->jobsCompleted.load();
    if (jobs != bodyJobsSeen)
    {
        bodyJobsSeen = jobs;
        for (auto* knob : flutedKnobs)
            repaint(knob->getBounds());
    }
}

void ProcessorFollow::replayHiddenStretch(const ReplayStretch& stretch,
                                          const std::function<void(MeterInbox&)>& collectOwn,
                                          const std::function<void(const ReplayTick&)>& tick)
{
    // The stretch as one reading, which the record replays block by block.
    MeterInbox gathered;
    gathered.collect(link);
    if (collectOwn)
        collectOwn(gathered);
    // A block whose raise was just taken recorded itself before it (RecentMeters::record), so
    // the copy finds it; one raised after shows again at the next tick, which a maximum or an
    // average of a few hundred blocks hardly notices.
    std::atomic_thread_fence(std::memory_order_acquire);
    replay.run(link.recentMeters, stretch, inbox, tick);
}

void ProcessorFollow::drawMeterLights(juce::Graphics& g) const
{
    drawEditorLedMeterLights(g, inMeter, outMeter);
}
} // namespace qn01
