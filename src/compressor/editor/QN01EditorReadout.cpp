// The readout line under the screen pages: what it shows, knob hover previews, typed
// values, and the help texts of the painted regions.
#include "compressor/editor/QN01Editor.h"
#include "compressor/editor/QN01EditorLayout.h"

#include "ui/screen/EditorLedMeters.h"

#include <cmath>
#include <limits>

namespace
{
// How long an invalid typed value stays on the readout before the control comes back.
constexpr int invalidEntryMs = 1200;
// Contour bends the attack and release times by these bases raised to contour / 100.
constexpr double attackContourBase = 2.0;
constexpr double releaseContourBase = 2.5;
constexpr size_t attackKnob = korvale::indexOfParameter(compressorParameterTable, "attack");
constexpr size_t releaseKnob = korvale::indexOfParameter(compressorParameterTable, "release");
constexpr size_t contourKnob = korvale::indexOfParameter(compressorParameterTable, "contour");
constexpr double contourShown = 0.0005;
constexpr float screenContentBottom = 164.0f;

juce::String upperName(size_t knob)
{
    return juce::String(getParameterSpec(knob).name).toUpperCase();
}
} // namespace

void QN01Editor::writeReadout(ReadoutSource source, const juce::String& text)
{
    readoutSource = source;
    chrome.readout.setText(text, juce::dontSendNotification);
    ++readoutChangeCount;
}

void QN01Editor::showControlReadout(size_t knob)
{
    jassert(knob < knobCount);
    auto& slider = knobs[knob];
    auto text = upperName(knob) + qn01::readoutGap + slider.getTextFromValue(slider.getValue());

    if (knob == attackKnob || knob == releaseKnob)
    {
        const double contour = knobs[contourKnob].getValue() * 0.01;
        if (std::abs(contour) >= contourShown)
        {
            const double base = knob == attackKnob ? attackContourBase : releaseContourBase;
            text << "  >  "
                 << QN01Processor::formatParameterValue(getParameterSpec(knob),
                                                        slider.getValue() * std::pow(base, contour));
        }
    }
    writeReadout(static_cast<ReadoutSource>(knob), text);
}

void QN01Editor::showScreenMessage(const juce::String& text)
{
    writeReadout(messageReadout, text);
}

void QN01Editor::showInputTrimReadout()
{
    writeReadout(inputTrimReadout, "INPUT TRIM   " + juce::String(inputTrim->getValue(), 1) + " dB");
}

juce::String QN01Editor::sidechainReadoutText() const
{
    // The source switch's lever is up (INT) while its toggle is off.
    const bool leverUp = ! sourceSwitch.getToggleState();
    return "SIDECHAIN   " + (leverUp ? sourceSwitch.getUpLabel() : sourceSwitch.getDownLabel());
}

void QN01Editor::showInvalidEntry()
{
    const bool trim = valueEntryIsTrim;
    const size_t knob = valueEntryKnob;
    showScreenMessage((trim ? juce::String("INPUT TRIM") : upperName(knob)) + "   INVALID ENTRY");
    invalidEntryRestore = { true, clocks.milliseconds() + static_cast<juce::uint32>(invalidEntryMs), readoutChangeCount,
                            trim, knob };
}

// The control comes back once the invalid entry's time is up, and only while its message is
// still the one shown: a message shown meanwhile (also with source 17) stays.
void QN01Editor::restoreAfterInvalidEntry()
{
    auto& pending = invalidEntryRestore;
    // The signed distance keeps the deadline right across the counter's wrap.
    if (! pending.active || static_cast<juce::int32>(clocks.milliseconds() - pending.due) < 0)
        return;
    pending.active = false;
    if (readoutSource != messageReadout || readoutChangeCount != pending.shownChange)
        return;
    if (pending.trim)
        readoutSource = inputTrimReadout;
    else
        showControlReadout(pending.knob);
}

void QN01Editor::showHoverPreview(size_t knob, bool entered)
{
    if (entered)
    {
        if (hoverKnob < 0)
        {
            hoverSavedSource = readoutSource;
            hoverSavedText = chrome.readout.getText();
        }
        hoverKnob = static_cast<int>(knob);
        showControlReadout(knob);
        return;
    }

    if (hoverKnob != static_cast<int>(knob))
        return;
    hoverKnob = -1;
    if (readoutSource == knob && ! knobDragging[knob])
        writeReadout(hoverSavedSource, hoverSavedText);
}

juce::Slider& QN01Editor::valueEntryTarget()
{
    if (valueEntryIsTrim)
        return *inputTrim;
    return knobs[valueEntryKnob];
}

void QN01Editor::openValueEntry()
{
    chrome.showValueEntry(juce::String(valueEntryTarget().getValue(), 2));
}

void QN01Editor::openValueEntryForKnob(size_t knob)
{
    valueEntryIsTrim = false;
    valueEntryKnob = knob;
    focusControl(knob);
    openValueEntry();
}

void QN01Editor::openValueEntryForTrim()
{
    valueEntryIsTrim = true;
    showInputTrimReadout();
    setPageIfUnlocked(meterPage);
    openValueEntry();
}

void QN01Editor::commitValueEntry()
{
    auto& target = valueEntryTarget();
    const auto text = chrome.valueEntry.getText();
    double value = std::numeric_limits<double>::quiet_NaN();
    if (valueEntryIsTrim)
    {
        double parsed = 0.0;
        if (QN01Processor::inputTrimSpec.valueFromText(text, parsed))
            value = parsed;
    }
    else
    {
        value = target.getValueFromText(text);
    }

    if (! std::isfinite(value))
    {
        showInvalidEntry();
    }
    else
    {
        // One drag notification around the change: one gesture, so one undoable edit.
        const juce::Slider::ScopedDragNotification gesture(target);
        target.setValue(value, juce::sendNotificationSync);
    }
    // Shown without notification: a notification would run this commit again.
    chrome.valueEntry.setText(juce::String(target.getValue(), 2), juce::dontSendNotification);
}

juce::String QN01Editor::getTooltip()
{
    return getTooltipAt(getMouseXYRelative());
}

juce::String QN01Editor::getTooltipAt(juce::Point<int> position)
{
    if (qn01::ledMeterClipArea(qn01::LedMeterSide::input).contains(position))
        return findHelpText("IN meter");
    if (qn01::ledMeterClipArea(qn01::LedMeterSide::output).contains(position))
        return findHelpText("OUT meter");

    if (getPage() == meterPage)
    {
        auto grArea = getGrBarBounds().getUnion(getGrValueBounds());
        grArea.setBottom(static_cast<int>(screenContentBottom));
        if (grArea.contains(position))
            return findHelpText("Gain-reduction bar");

        const auto g = getVuGeometry();
        if (juce::Rectangle<float>(g.faceX, g.faceY, g.faceWidth, g.faceHeight).contains(position.toFloat()))
            return findHelpText("VU face");
    }

    if (getPage() == sidechainPage && ScreenLayout::content.contains(position))
        return findHelpText("Sidechain page");

    return {};
}
