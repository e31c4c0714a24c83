// The hooks of the panel's controls: knobs, selectors, switches, the power button, the A/B
// button and the screen's settings, each turning a user action into a parameter change or a
// readout line.
#include "transient-shaper/editor/QN02RackPanel.h"

#include "transient-shaper/QN02Processor.h"

namespace
{
// How long the readout shows the answer to a click.
constexpr int shortMessageMs = 1500;
// Three spaces separate a setting's name from its value in every readout line.
const char* const readoutGap = "   ";

juce::String onOff(bool on)
{
    return on ? "ON" : "OFF";
}
} // namespace

void QN02RackPanel::onKnobDragStart(int id)
{
    hoverControl = -1;
    focusControl(id, true);
}

void QN02RackPanel::onKnobValueChange(int id)
{
    // knobFor can return null for ids that have no knob, and then the change is ignored.
    if (auto* knob = knobFor(id); knob != nullptr && knob->isMouseButtonDown())
        focusControl(id, true);
}

void QN02RackPanel::onKnobDragEnd(int id)
{
    focusControl(id, true);
}

void QN02RackPanel::onKnobRightClick(int id)
{
    focusControl(id, true);
    beginValueEntry();
}

void QN02RackPanel::onSelectorGesture(int id)
{
    focusControl(id, true);
}

void QN02RackPanel::onSelectorValueChange(int id)
{
    // Any id other than focusControlId is taken to be the drive target selector.
    auto& selector = id == focusControlId ? focusSelector : driveTargetSelector;
    if (selector.isMouseButtonDown())
        focusControl(id, true);
}

void QN02RackPanel::onInputTrimGesture()
{
    focusControl(inputControl, true);
}

void QN02RackPanel::onTriggerSwitch()
{
    // The attachment slots used here are 0 for power, 1 for trigger and 2 for delta.
    buttonAttachments[1]->setValueAsCompleteGesture(triggerSwitch.getToggleState() ? 1.0f : 0.0f);
    focusControl(triggerControl, true);
}

void QN02RackPanel::onDeltaSwitch()
{
    buttonAttachments[2]->setValueAsCompleteGesture(deltaSwitch.getToggleState() ? 1.0f : 0.0f);
    focusControl(deltaControl, true);
}

void QN02RackPanel::onPowerButton()
{
    buttonAttachments[0]->setValueAsCompleteGesture(powerButton.getToggleState() ? 0.0f : 1.0f);
}

// A value of 0.5 or more counts as on. dontSendNotification keeps this sync from running the click
// hooks again.
void QN02RackPanel::triggerFromParameter(float value)
{
    triggerSwitch.setToggleState(value >= 0.5f, juce::dontSendNotification);
}

void QN02RackPanel::deltaFromParameter(float value)
{
    deltaSwitch.setToggleState(value >= 0.5f, juce::dontSendNotification);
}

void QN02RackPanel::powerFromParameter(float value)
{
    // Power shows the inverse of bypass: a value below 0.5 lights it.
    powerButton.setToggleState(value < 0.5f, juce::dontSendNotification);
}

void QN02RackPanel::safetyClipFromParameter(float value)
{
    safetyClipToggle.setToggleState(value >= 0.5f, juce::dontSendNotification);
}

void QN02RackPanel::driveCompFromParameter(float value)
{
    driveCompToggle.setToggleState(value >= 0.5f, juce::dontSendNotification);
}

void QN02RackPanel::onABClick()
{
    // The slot is read after the switch, so the readout names the slot that is now active.
    processor.switchAB();
    abButton.shownSlot = processor.getABSlot();
    abButton.repaint();
    showMessage(juce::String("COMPARE") + readoutGap + (abButton.shownSlot == 0 ? "A" : "B"), shortMessageMs);
}

void QN02RackPanel::onABCopy()
{
    // The slot before the copy sets the direction shown: A copies to B from slot 0, B copies to A
    // otherwise.
    const int slot = processor.getABSlot();
    processor.copyAB();
    showMessage(juce::String("COPIED") + readoutGap + (slot == 0 ? "A > B" : "B > A"), shortMessageMs);
}

void QN02RackPanel::onSafetyClipChanged()
{
    const bool on = safetyClipToggle.getToggleState();
    safetyClipAttachment->setValueAsCompleteGesture(on ? 1.0f : 0.0f);
    showMessage(juce::String("SAFETY CLIP") + readoutGap + onOff(on), shortMessageMs);
}

void QN02RackPanel::onDriveCompChanged()
{
    const bool on = driveCompToggle.getToggleState();
    driveCompAttachment->setValueAsCompleteGesture(on ? 1.0f : 0.0f);
    showMessage(juce::String("DRIVE COMP") + readoutGap + onOff(on), shortMessageMs);
}

void QN02RackPanel::onSensitivityChanged()
{
    if (sensitivitySetting.isMouseButtonDown())
        showMessage(juce::String("SENSITIVITY") + readoutGap
                        + juce::String(juce::roundToInt(sensitivitySetting.getValue())) + " %",
                    shortMessageMs);
}

void QN02RackPanel::onWindowSizeClicked()
{
    if (requestWindowSizeMenu)
        requestWindowSizeMenu();
}
