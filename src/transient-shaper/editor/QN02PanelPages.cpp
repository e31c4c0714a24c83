// Pages, navigation, the readout line with its messages, typed values, knob hover previews
// and the panel's own tooltips.
#include "transient-shaper/editor/QN02RackPanel.h"

#include "transient-shaper/QN02Processor.h"
#include "transient-shaper/editor/QN02ScreenMath.h"
#include "ui/editor/HelpTable.h"
#include "ui/screen/ScreenLayout.h"

#include <cstdint>

namespace
{
// Readout messages: how long each stays.
using qn01::readoutGap;

// Meter areas for the tooltips: the integer covers of the drawn meters.
const juce::Rectangle<int> inMeterArea { 986, 218, 49, 84 };
const juce::Rectangle<int> outMeterArea { 1093, 218, 50, 84 };
// tooltipAt indexes this array by the page value itself, so the keys must stay in the order
// transientsPage through colourPage, with transientsPage as index 0.
const char* const pageHelpKeys[] = { "Transients page", "Shape page", "Detect page", "Colour page" };

// Pages outside this range get no page tooltip in tooltipAt.
bool isMainPage(int page)
{
    return page >= QN02RackPanel::transientsPage && page <= QN02RackPanel::colourPage;
}
} // namespace

const QN02Processor::ParameterSpec* QN02RackPanel::specOf(int id) const
{
    // Ids from focusControlId on (selectors and switches) and negative ids have no parameter spec;
    // callers treat nullptr as "not a parameter control".
    if (id < 0 || id >= QN02Processor::numParameterSpecs)
        return nullptr;
    return &QN02Processor::parameterSpecs[static_cast<std::size_t>(id)];
}

// Linear search of knobTable; a knob's index in knobs is its row in knobTable. inputControl has no
// row, since the input trim is a separate control, so it gives nullptr.
qn01::RackSlider* QN02RackPanel::knobFor(int id)
{
    for (std::size_t i = 0; i < knobTable.size(); ++i)
        if (knobTable[i].controlId == id)
            return &knobs[i];
    return nullptr;
}

// Clamps the requested page first, then shows each page-specific child only on its own page, so
// the SAVE PRESET form, the browser, the two COLOUR toggles and the DETECT sensitivity setting are
// hidden again on any other page.
void QN02RackPanel::setPage(int page)
{
    const int shown = qn01::ScreenChrome::clampedPage(page);
    presetSavePage.showOnPage(shown == savePresetPage);
    presetBrowser.showOnPage(shown == presetsPage);
    safetyClipToggle.setVisible(shown == colourPage);
    driveCompToggle.setVisible(shown == colourPage);
    sensitivitySetting.setVisible(shown == detectPage);

    chrome.showPage(shown);
    // The list is refreshed on every visit to PRESETS, not only the first.
    if (shown == presetsPage)
        presetBrowser.refreshPresetList();
    repaint();
}

// The deadline is compared by the signed distance of the two counter values, so a message
// raised just before the millisecond counter wraps still ends on time.
bool QN02RackPanel::isMessagePending() const
{
    // Example: a deadline of 0x00000050 set just after a wrap, read while the counter is still at
    // 0xFFFFFFF0, gives a difference of 0xFFFFFFA0, which as int32 is -96, so the message stays
    // for 96 more ms.
    return messageActive && static_cast<std::int32_t>(clocks.milliseconds() - messageDeadline) < 0;
}

void QN02RackPanel::showMessage(const juce::String& text, int durationMs)
{
    chrome.readout.setText(text, juce::dontSendNotification);
    // A negative duration is clamped to 0, so the deadline equals now and the next check already
    // finds the message over; the unsigned addition wraps the same way the counter does.
    messageDeadline = clocks.milliseconds() + static_cast<juce::uint32>(juce::jmax(durationMs, 0));
    messageActive = true;
}

// A user action cancels any message so the new value shows at once, and switches the page unless
// the screen is locked; a programmatic focus (typed value, hover, preset load) keeps the page and
// lets a pending message hold the line.
void QN02RackPanel::focusControl(int id, bool userAction)
{
    shownControl = id;
    // While the value entry is open its target stays fixed, so the typed text still goes to the
    // control it was opened for.
    if (! chrome.valueEntry.isVisible())
        valueEntryControl = id;
    if (userAction)
        messageActive = false;
    if (! isMessagePending())
        chrome.readout.setText(controlReadoutText(id), juce::dontSendNotification);
    if (userAction && ! chrome.isLocked())
        setPage(controlPageTable[static_cast<std::size_t>(id)]);
}

juce::String QN02RackPanel::controlReadoutText(int id)
{
    // Same precondition as focusControl: controlDisplayNames is indexed unchecked.
    return controlDisplayNames[static_cast<std::size_t>(id)] + readoutGap + getControlValueText(id);
}

juce::String QN02RackPanel::getControlValueText(int id)
{
    // Parameter controls format the raw parameter value through their spec; the selectors show
    // their screen names, and the two switches count as on from 0.5 up.
    if (const auto* spec = specOf(id))
        return QN02Processor::formatParameterValue(*spec, processor.parameters.getRawParameterValue(spec->id)->load());
    switch (id)
    {
        case focusControlId:
            return getFocusName();
        case driveTargetControl:
            return getDriveTargetName();
        case triggerControl:
            return processor.parameters.getRawParameterValue("externalTrigger")->load() >= 0.5f ? "EXT" : "INT";
        case deltaControl:
            return processor.parameters.getRawParameterValue("delta")->load() >= 0.5f ? "ON" : "OFF";
        default:
            // Ids that match no case give empty text.
            return {};
    }
}

juce::String QN02RackPanel::getFocusName() const
{
    return qn02::screen::focusName(juce::roundToInt(focusSelector.getValue()));
}

juce::String QN02RackPanel::getDriveTargetName() const
{
    return qn02::screen::driveTargetName(juce::roundToInt(driveTargetSelector.getValue()));
}

juce::Slider* QN02RackPanel::findControlSlider(int id)
{
    if (id == inputControl)
        return inputTrim.get();
    // Ids below focusControlId other than INPUT go through knobFor, so a parameter without a knob
    // gives nullptr, as do the selectors and switches.
    if (id >= 0 && id < focusControlId)
        return knobFor(id);
    return nullptr;
}

void QN02RackPanel::beginValueEntry()
{
    // Selectors and switches take no typed value; the entry opens on the control the readout
    // shows, prefilled with its current value text.
    if (shownControl >= focusControlId)
        return;
    valueEntryControl = shownControl;
    chrome.showValueEntry(getControlValueText(valueEntryControl));
}

void QN02RackPanel::applyTypedValue(int id, const juce::String& text)
{
    auto* slider = findControlSlider(id);
    const auto* spec = specOf(id);
    // Only a control with both a slider and a parameter spec takes a typed value.
    if (slider == nullptr || spec == nullptr)
        return;

    double value = 0.0;
    if (! QN02Processor::parseParameterText(*spec, text, value))
    {
        // Text the spec cannot parse leaves the value unchanged and shows the control's name, the
        // gap and INVALID ENTRY for shortMessageMs.
        showMessage(juce::String(controlDisplayNames[static_cast<std::size_t>(id)]) + readoutGap + "INVALID ENTRY",
                    shortMessageMs);
        return;
    }
    {
        // One gesture: the knob's own drag hooks run and parameter undo records one step.
        const juce::Slider::ScopedDragNotification gesture(*slider);
        slider->setValue(value, juce::sendNotificationSync);
    }
    // Not a user action, so the page stays and a pending message is not cut short.
    focusControl(id, false);
}

// Hovering a knob previews it in the readout; leaving restores what was shown before,
// unless the knob was dragged meanwhile.
void QN02RackPanel::showHoverPreview(int id, bool entering)
{
    if (entering)
    {
        // Only the first enter of a hover run saves the line: if knob B's enter arrives before
        // knob A's leave, the text saved for A is kept and A's late leave is ignored by the id
        // check below.
        if (hoverControl < 0)
        {
            hoverSavedControl = shownControl;
            hoverSavedText = chrome.readout.getText();
        }
        hoverControl = id;
        focusControl(id, false);
        return;
    }
    if (hoverControl != id)
        return;
    hoverControl = -1;
    auto* knob = knobFor(id);
    // If another control has taken the readout meanwhile, its line is left in place.
    if (shownControl == id && (knob == nullptr || ! knob->isMouseButtonDown()))
    {
        shownControl = hoverSavedControl;
        chrome.readout.setText(hoverSavedText, juce::dontSendNotification);
    }
}

juce::String QN02RackPanel::getTooltip()
{
    return tooltipAt(getMouseXYRelative());
}

// p is in panel coordinates; the meters are tested before the screen content, so a point in a
// meter gets the meter's help, and page help comes only on the four main pages.
juce::String QN02RackPanel::tooltipAt(juce::Point<int> p) const
{
    if (inMeterArea.contains(p))
        return qn01::findHelpText(qn02::helpTable(), "IN meter");
    if (outMeterArea.contains(p))
        return qn01::findHelpText(qn02::helpTable(), "OUT meter");
    if (ScreenLayout::content.contains(p) && isMainPage(chrome.page))
        return qn01::findHelpText(qn02::helpTable(), pageHelpKeys[chrome.page]);
    return {};
}
