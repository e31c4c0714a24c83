// The 60 Hz tick: meters, the hit-activity lamp, the readout, the undo and redo icons, the
// page, the screen lock, the window scale and the A/B slot in step with the processor, then
// the copies of the hit analysis and what of the screen they repaint. The first tick after a
// hidden stretch first runs the meters and the lamp through the ticks the stretch missed.
#include "transient-shaper/editor/QN02RackPanel.h"

#include "transient-shaper/QN02Processor.h"
#include "transient-shaper/editor/QN02ScreenMath.h"
#include "ui/knobs/BodyCache.h"
#include "ui/screen/ScreenLayout.h"
#include "ui/screen/ScreenText.h"

#include <cmath>

void QN02RackPanel::timerCallback()
{
    follow.collectMeters();
    follow.inbox.hitCount = processor.hitCounter.load();
    advanceMeters(clocks.hiResMilliseconds(), clocks.milliseconds());
    finishTick();
}

void QN02RackPanel::catchUpAfterHiddenStretch()
{
    if (! (lastTickMs > 0.0))
    {
        timerCallback(); // nothing ticked yet: nothing to replay
        return;
    }
    // The meters and the TRIG lamp run the ticks they missed, the last one now.
    follow.replayHiddenStretch({ lastTickMs, clocks.hiResMilliseconds(), clocks.milliseconds() }, {},
                               [this](const qn01::ReplayTick& tick) { advanceMeters(tick.hiResMs, tick.counterMs); });
    finishTick();
}

void QN02RackPanel::advanceMeters(double now, juce::uint32 nowMs)
{
    const double dt = lastTickMs > 0.0 ? (now - lastTickMs) * 0.001 : 1.0 / 30.0;
    lastTickMs = now;
    follow.advanceMeters(static_cast<float>(dt), nowMs);

    const auto hits = follow.inbox.hitCount;
    if (hits != lastHitCounter)
    {
        lastHitCounter = hits;
        activityTicks = 10;
    }
    else
    {
        activityTicks = std::max(activityTicks - 1, 0);
    }
}

void QN02RackPanel::finishTick()
{
    // A page stored by the host (a restored state) moves the panel while it shows a main
    // page; the lock, undo, redo, A/B, the LED meters and the knob bodies follow too.
    follow.step([this](juce::Rectangle<int> area) { repaint(area); });

    if (! chrome.valueEntry.isVisible())
        valueEntryControl = shownControl;

    // Values follow automation and undo, unless a message holds the line.
    if (! isMessagePending())
    {
        messageActive = false;
        chrome.readout.setText(controlReadoutText(shownControl), juce::dontSendNotification);
    }

    if (pollEditorScale)
        pollEditorScale();

    if (chrome.page == presetsPage && presetBrowser.titleChanged())
        repaint(qn01::pageTitleArea());

    auto& analysis = processor.analysis;
    if (hitDisplay.followReset(analysis))
        repaint(qn02::screen::plotArea);
    hitDisplay.copyColumns(analysis);
    hitDisplay.copyFrames(analysis);
    const bool changed = screenNeedsRepaint();
    for (const auto& area :
         hitDisplay.repaintAreas({ chrome.page == transientsPage || chrome.page == detectPage,
                                   chrome.page == shapePage || chrome.page == colourPage, changed,
                                   analysis.playing.load(), activityTicks > 0, chrome.page == transientsPage }))
        repaint(area);
}

// Whether the whole screen must repaint: the page, a switch, the key routing or any
// parameter (automation included) changed since the last tick.
bool QN02RackPanel::screenNeedsRepaint()
{
    const int flags = (triggerSwitch.getToggleState() ? 1 : 0) | (deltaSwitch.getToggleState() ? 2 : 0)
                      | (processor.keyRouted.load() ? 4 : 0);
    bool changed = chrome.page != lastRepaintPage || flags != lastSwitchFlags;
    lastRepaintPage = chrome.page;
    lastSwitchFlags = flags;

    const auto& all = processor.getParameters();
    if (lastParameterValues.size() != static_cast<std::size_t>(all.size()))
    {
        lastParameterValues.assign(static_cast<std::size_t>(all.size()), std::nanf(""));
        changed = true;
    }
    for (int i = 0; i < all.size(); ++i)
    {
        const float value = all[i]->getValue();
        auto& kept = lastParameterValues[static_cast<std::size_t>(i)];
        if (value != kept || std::isnan(value))
        {
            kept = value;
            changed = true;
        }
    }
    return changed;
}
