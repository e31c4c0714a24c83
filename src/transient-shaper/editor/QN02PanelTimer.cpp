// The 60 Hz tick: meters, the hit-activity lamp, the readout, the undo and redo icons, the
// page, the screen lock, the window scale and the A/B slot in step with the processor, then
// the copies of the hit analysis and what of the screen they repaint.
#include "transient-shaper/editor/QN02RackPanel.h"

#include "transient-shaper/QN02Processor.h"
#include "transient-shaper/editor/QN02ScreenMath.h"
#include "ui/knobs/BodyCache.h"
#include "ui/screen/ScreenLayout.h"
#include "ui/screen/ScreenText.h"

#include <cmath>

namespace
{
// The knobs drawn with fluted bodies, which the body cache renders in the background.
constexpr std::array<int, 5> primaryKnobIndices { 0, 1, 2, 6, 7 };
} // namespace

void QN02RackPanel::timerCallback()
{
    const double now = juce::Time::getMillisecondCounterHiRes();
    const double dt = lastTickMs > 0.0 ? (now - lastTickMs) * 0.001 : 1.0 / 30.0;
    lastTickMs = now;
    qn01::takeMeterPeaks(inMeter, processor.inputPeak, static_cast<float>(dt));
    qn01::takeMeterPeaks(outMeter, processor.outputPeak, static_cast<float>(dt));

    const auto hits = processor.hitCounter.load();
    if (hits != lastHitCounter)
    {
        lastHitCounter = hits;
        activityTicks = 10;
    }
    else
    {
        activityTicks = std::max(activityTicks - 1, 0);
    }

    if (! valueEntry.isVisible())
        valueEntryControl = shownControl;

    // Values follow automation and undo, unless a message holds the line.
    if (! isMessagePending())
    {
        messageActive = false;
        readout.setText(juce::String(controlDisplayNames[static_cast<std::size_t>(shownControl)]) + "   "
                            + getControlValueText(shownControl),
                        juce::dontSendNotification);
    }

    undoButton.setEnabled(processor.undoManager.canUndo());
    redoButton.setEnabled(processor.undoManager.canRedo());

    // A restored state moves an open editor, but never away from the preset, about or save
    // pages the user opened.
    const int storedPage = processor.editorPage.load();
    if (currentPage < presetsPage && storedPage != currentPage)
        setPage(storedPage);

    const bool locked = processor.editorPageLocked.load();
    if (locked != lockButton.getToggleState())
        lockButton.setToggleState(locked, juce::dontSendNotification);

    if (pollEditorScale)
        pollEditorScale();

    const int slot = processor.getABSlot();
    if (slot != abButton.shownSlot)
    {
        abButton.shownSlot = slot;
        abButton.repaint();
    }

    if (currentPage == presetsPage
        && presetTitle.follow(qn01::presetDisplayName(processor.getPresetName(), processor.isPresetModified())))
        repaint(qn01::pageTitleArea());

    for (const auto& area : qn01::updateLedMeterSegments(qn01::LedMeterSide::input, inSegments, inMeter))
        repaint(area);
    for (const auto& area : qn01::updateLedMeterSegments(qn01::LedMeterSide::output, outSegments, outMeter))
        repaint(area);

    // Knob bodies rendered in the background replace the primary knobs' stand-ins.
    if (processor.knobBodyCache != nullptr)
    {
        const int jobs = (*processor.knobBodyCache)->jobsCompleted.load();
        if (jobs != bodyJobsSeen)
        {
            bodyJobsSeen = jobs;
            for (int index : primaryKnobIndices)
                knobs[static_cast<std::size_t>(index)].repaint();
        }
    }

    auto& analysis = processor.analysis;
    if (hitDisplay.followReset(analysis))
        repaint(qn02::screen::plotArea);
    hitDisplay.copyColumns(analysis);
    hitDisplay.copyFrames(analysis);
    const bool changed = screenNeedsRepaint();
    for (const auto& area : hitDisplay.repaintAreas({ currentPage == transientsPage || currentPage == detectPage,
                                                      currentPage == shapePage || currentPage == colourPage, changed,
                                                      analysis.playing.load(), activityTicks > 0 }))
        repaint(area);
}

// Whether the whole screen must repaint: the page, a switch, the key routing or any
// parameter (automation included) changed since the last tick.
bool QN02RackPanel::screenNeedsRepaint()
{
    const int flags = (triggerSwitch.getToggleState() ? 1 : 0) | (deltaSwitch.getToggleState() ? 2 : 0)
                      | (processor.keyRouted.load() ? 4 : 0);
    bool changed = currentPage != lastRepaintPage || flags != lastSwitchFlags;
    lastRepaintPage = currentPage;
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
