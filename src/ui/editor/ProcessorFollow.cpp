#include "ui/editor/ProcessorFollow.h"

namespace qn01
{
ProcessorFollow::ProcessorFollow(ScreenChrome& screenChrome) : chrome(screenChrome), link(screenChrome.processorLink())
{}

void ProcessorFollow::step(float dt, juce::uint32 nowMs, const std::function<void(juce::Rectangle<int>)>& repaint)
{
    if (const int storedPage = chrome.followProcessor(); storedPage >= 0 && chrome.hooks.showPage)
        chrome.hooks.showPage(storedPage);

    meterFeed.take(link, nowMs, dt, inMeter, outMeter);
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

void ProcessorFollow::drawMeterLights(juce::Graphics& g) const
{
    drawEditorLedMeterLights(g, inMeter, outMeter);
}
} // namespace qn01
