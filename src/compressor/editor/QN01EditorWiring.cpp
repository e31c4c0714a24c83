// The QN-01 editor's children: their looks, parameter bindings, help texts and hooks.
#include "compressor/editor/QN01Editor.h"
#include "compressor/editor/QN01EditorLayout.h"

#include "ui/kit/EmbeddedTypefaces.h"
#include "ui/kit/RackPalette.h"

#include <limits>

namespace layout = qn01::editorLayout;

namespace
{
using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;

// Knob turning in velocity mode with Shift held: fine adjustment.
constexpr double fineSensitivity = 0.15;
// The minimum mouse movement, in pixels, before a velocity-mode drag starts moving the knob.
constexpr int fineThreshold = 1;

const char* onOff(bool on)
{
    return on ? "ON" : "OFF";
}

// A switch or choice binding that opens an undo transaction per gesture.
std::unique_ptr<juce::ParameterAttachment> makeParameterAttachment(QN01Processor& processor, const char* id,
                                                                   std::function<void(float)> callback)
{
    auto* parameter = processor.parameters.getParameter(id);
    jassert(parameter != nullptr);
    // No initial value is pushed here; each caller calls sendInitialUpdate so its control matches
    // the parameter.
    return std::make_unique<juce::ParameterAttachment>(*parameter, std::move(callback), &processor.undoManager);
}
} // namespace

void QN01Editor::buildKnobs()
{
    for (size_t i = 0; i < knobCount; ++i)
    {
        auto& knob = knobs[i];
        const auto& spec = getParameterSpec(i);
        knob.setName(spec.name);
        knob.setTitle(spec.name);
        knob.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
        knob.setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
        // isPrimaryKnob also picks the knobs that buildScreenChrome hands to follow.flutedKnobs.
        knob.getProperties().set("qnPrimary", isPrimaryKnob(i));
        knob.setTooltip(findHelpText(spec.name));
        // The attachment sets its own text functions and double-click value: ours follow it.
        knobAttachments[i] = makeSliderAttachment(processor.parameters, spec, knob);
        // Alt plus double-click returns the knob to the spec's default value.
        knob.setDoubleClickReturnValue(true, spec.defaultValue, juce::ModifierKeys::altModifier);
        knob.setColour(juce::Slider::textBoxTextColourId, RackPalette::engraving);
        knob.setColour(juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
        knob.setColour(juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
        // spec is captured by reference, so the table entry it names must outlive the knob.
        knob.textFromValueFunction = [&spec](double value) { return QN01Processor::formatParameterValue(spec, value); };
        knob.valueFromTextFunction = [&spec](const juce::String& text) {
            double value = 0.0;
            // A failed parse yields NaN rather than 0, so it cannot be mistaken for a typed zero.
            return spec.valueFromText(text, value) ? value : std::numeric_limits<double>::quiet_NaN();
        };
        // Refreshes the shown text so it uses the formatting just installed.
        knob.updateText();
        knob.onValueChange = [this, i] {
            // The entry field mirrors this knob only while it targets this knob and not the trim,
            // and only while the user is not typing in it. Values show with two decimals.
            if (! valueEntryIsTrim && valueEntryKnob == i && ! chrome.valueEntry.isBeingEdited())
                chrome.valueEntry.setText(juce::String(knobs[i].getValue(), 2), juce::dontSendNotification);
            // Only a drag writes the readout here; other changes, such as automation, reach it
            // through the timer's readout pass.
            if (knobDragging[i])
                showControlReadout(i);
        };
        knob.onDragStart = [this, i] {
            knobDragging[i] = true;
            focusControl(i);
            // -1 clears the hover preview, so it does not compete with the drag readout.
            hoverKnob = -1;
        };
        // Holding Shift switches to velocity mode at 0.15 sensitivity, giving fine adjustment.
        knob.setVelocityModeParameters(fineSensitivity, fineThreshold, 0.0, true, juce::ModifierKeys::shiftModifier);
        knob.onHover = [this, i](bool entered) { showHoverPreview(i, entered); };
        knob.onDragEnd = [this, i] {
            // The readout is written before the drag flag clears, so it shows the final value.
            showControlReadout(i);
            knobDragging[i] = false;
        };
        addAndMakeVisible(knob);

        auto& caption = knobCaptions[i];
        caption.setText(juce::String(spec.name).toUpperCase(), juce::dontSendNotification);
        caption.setFont(qn01::mediumFont(11.0f));
        caption.setJustificationType(juce::Justification::centred);
        addAndMakeVisible(caption);
    }
    // OUTPUT is drawn as the gain knob.
    knobs[outputKnob].getProperties().set("qnGainKnob", true);
}

void QN01Editor::buildValueEntry()
{
    // A right-click on any knob opens value entry for that knob's index.
    for (size_t i = 0; i < knobCount; ++i)
        knobs[i].onRightClick = [this, i] { openValueEntryForKnob(i); };
}

void QN01Editor::buildInputTrim()
{
    inputTrim = std::make_unique<qn01::InputTrimControl>(processor.parameters, lookAndFeel.monoFont(10.0f), "inputTrim",
                                                         findHelpText("Input trim"));
    addAndMakeVisible(*inputTrim);
    inputTrim->onDragStart = [this] {
        inputTrimDragging = true;
        showInputTrimReadout();
        // Starting a trim drag shows the readout at once and moves to the meter page unless the
        // page is locked.
        setPageIfUnlocked(meterPage);
    };
    inputTrim->onValueChange = [this] {
        // Like the knobs, only a drag updates the trim readout here.
        if (inputTrimDragging)
            showInputTrimReadout();
    };
    inputTrim->onDragEnd = [this] {
        showInputTrimReadout();
        inputTrimDragging = false;
    };
    inputTrim->onRightClick = [this] { openValueEntryForTrim(); };
}

void QN01Editor::buildSwitches()
{
    sourceSwitch.setName("SidechainSource");
    setThumbSwitchFont(sourceSwitch, qn01::mediumFont(11.0f));
    addAndMakeVisible(sourceSwitch);
    sourceAttachment = makeParameterAttachment(processor, "sidechainSource", [this](float value) {
        // A value of 0.5 or more sets the switch on, which is the state the timer treats as EXT.
        sourceSwitch.setToggleState(value >= 0.5f, juce::dontSendNotification);
    });
    // Brings the switch into line with the parameter's current value.
    sourceAttachment->sendInitialUpdate();
    sourceSwitch.onClick = [this] {
        // Begins, sets and ends a gesture in one call, so each click is one undo step.
        sourceAttachment->setValueAsCompleteGesture(sourceSwitch.getToggleState() ? 1.0f : 0.0f);
        // Written here and not left to the tick: every other tick skips the readout.
        writeReadout(sidechainSourceReadout, sidechainReadoutText());
        setPageIfUnlocked(sidechainPage);
        // Runs a tick at once rather than waiting for the timer. It also flips tickParity, so the
        // fast/slow alternation shifts by one tick.
        timerCallback();
    };
    sourceSwitch.setTooltip(findHelpText("SIDECHAIN switch"));

    adaptiveSwitch.setName("Adaptive recovery");
    setThumbSwitchFont(adaptiveSwitch, qn01::mediumFont(11.0f));
    // A transparent down lamp means this switch shows no lamp when it is down.
    adaptiveSwitch.style.downLampColour = juce::Colours::transparentBlack;
    adaptiveSwitch.repaint();
    addAndMakeVisible(adaptiveSwitch);
    adaptiveAttachment = makeParameterAttachment(processor, "adaptiveRecovery", [this](float value) {
        adaptiveSwitch.setToggleState(value >= 0.5f, juce::dontSendNotification);
    });
    adaptiveAttachment->sendInitialUpdate();
    adaptiveSwitch.onClick = [this] {
        const bool on = adaptiveSwitch.getToggleState();
        adaptiveAttachment->setValueAsCompleteGesture(on ? 1.0f : 0.0f);
        writeReadout(adaptiveReadout, juce::String("ADAPTIVE RECOVERY   ") + onOff(on));
        // An adaptive click moves to the dynamics page unless it is locked.
        setPageIfUnlocked(dynamicsPage);
    };
    adaptiveSwitch.setTooltip(findHelpText("ADAPTIVE switch"));
}

void QN01Editor::buildPowerButton()
{
    addAndMakeVisible(powerButton);
    powerButton.setName("On");
    powerButton.roundLeft = true;
    bypassAttachment = makeParameterAttachment(processor, "bypass", [this](float value) {
        // The button is inverted: it is lit while bypass is below 0.5, that is, while processing.
        powerButton.setToggleState(value < 0.5f, juce::dontSendNotification);
    });
    bypassAttachment->sendInitialUpdate();
    powerButton.onClick = [this] {
        const bool processing = powerButton.getToggleState();
        // The click writes the inverse back, so lit (processing) stores bypass 0.
        bypassAttachment->setValueAsCompleteGesture(processing ? 0.0f : 1.0f);
        writeReadout(powerReadout, juce::String("PROCESSING   ") + (processing ? "ON" : "BYPASSED"));
    };
    powerButton.setTooltip(findHelpText("Power"));
}

void QN01Editor::buildScreenChrome()
{
    auto& hooks = chrome.hooks;
    hooks.showPage = [this](int newPage) { setPage(newPage); };
    hooks.save = [this] { presetSavePage.onSaveClicked(); };
    hooks.undo = [this] { processor.undo(); };
    hooks.redo = [this] { processor.redo(); };
    hooks.showMessage = [this](const juce::String& text) { showScreenMessage(text); };
    hooks.copyAB = [this] { showABCopyMenu(); };
    // Value entry opens only for a knob or the trim readout; the sidechain, adaptive and power
    // readouts open nothing.
    hooks.openValueEntry = [this] {
        if (readoutSource < knobCount)
            openValueEntryForKnob(readoutSource);
        else if (readoutSource == inputTrimReadout)
            openValueEntryForTrim();
    };
    hooks.commitValueEntry = [this] { commitValueEntry(); };
    hooks.showWindowSizeMenu = [this] { showWindowSizeMenu(); };

    // The list is cleared first, so building again does not add duplicate pointers.
    follow.flutedKnobs.clear();
    for (size_t i = 0; i < knobCount; ++i)
        if (isPrimaryKnob(i))
            follow.flutedKnobs.push_back(&knobs[i]);
}

void QN01Editor::buildPresetPages()
{
    // Preset outcomes from the browser become screen messages through presetMessage.
    presetBrowser.report = [this](const qn01::PresetOutcome& outcome) { presetMessage(outcome); };
}

void QN01Editor::bindToggle(qn01::screen::ScreenToggle& toggle, std::unique_ptr<juce::ParameterAttachment>& attachment,
                            const char* parameterId)
{
    toggle.font = lookAndFeel.monoFont(9.5f);
    toggle.setTooltip(findHelpText(toggle.getName()));
    // No undo manager: like the knobs, these edits join the open undo transaction.
    auto* parameter = processor.parameters.getParameter(parameterId);
    jassert(parameter != nullptr);
    // The lambda holds the toggle by reference, so the toggle must outlive its attachment.
    attachment = std::make_unique<juce::ParameterAttachment>(
        *parameter, [&toggle](float value) { toggle.setToggleState(value >= 0.5f, juce::dontSendNotification); });
    attachment->sendInitialUpdate();
    // Both the toggle and the member attachment pointer are captured by reference; attachment must
    // be the editor's own member, not a temporary.
    toggle.onClick = [this, &toggle, &attachment] {
        const bool on = toggle.getToggleState();
        attachment->setValueAsCompleteGesture(on ? 1.0f : 0.0f);
        // For example, a smoothPeakToggle named "Smooth peak" shows "SMOOTH PEAK", the readout
        // gap, then ON or OFF.
        showScreenMessage(toggle.getName().toUpperCase() + qn01::readoutGap + onOff(on));
    };
}

void QN01Editor::buildScreenSettings()
{
    const auto settingFont = lookAndFeel.monoFont(9.5f);

    linkSetting.font = settingFont;
    // A SliderAttachment binds the link setting to the "link" parameter in both directions.
    linkAttachment = std::make_unique<SliderAttachment>(processor.parameters, "link", linkSetting);
    linkSetting.setTooltip(findHelpText("Stereo link"));
    linkSetting.onValueChange = [this] {
        // Messages appear only while the mouse is down, so automation moving the link shows none.
        if (linkSetting.isMouseButtonDown())
            showScreenMessage("STEREO LINK   " + juce::String(juce::roundToInt(linkSetting.getValue())) + " %");
    };

    bindToggle(safetyClipToggle, safetyClipAttachment, "safetyClip");
    bindToggle(smoothPeakToggle, smoothPeakAttachment, "smoothPeak");
    bindToggle(driveCompToggle, driveCompAttachment, "driveComp");

    listenToggle.font = settingFont;
    // Listen is a processor flag, not a parameter. The toggle reads it once here, and its clicks
    // store straight to the atomic.
    listenToggle.setToggleState(processor.sidechainListen.load(std::memory_order_relaxed), juce::dontSendNotification);
    listenToggle.setTooltip(findHelpText("Sidechain listen"));
    listenToggle.onClick = [this] {
        const bool on = listenToggle.getToggleState();
        processor.sidechainListen.store(on, std::memory_order_relaxed);
        showScreenMessage(juce::String("SIDECHAIN LISTEN   ") + onOff(on));
    };

    slopeChoice.font = settingFont;
    slopeAttachment = makeParameterAttachment(processor, "sidechainSlope", [this](float value) {
        // A value of 0.5 or more shows 12 dB/OCT; anything lower shows 6 dB/OCT.
        slopeChoice.choiceText = value >= 0.5f ? "12 dB/OCT" : "6 dB/OCT";
        slopeChoice.repaint();
    });
    slopeAttachment->sendInitialUpdate();
    slopeChoice.setTooltip(findHelpText("SC HPF slope"));
    slopeChoice.onClick = [this] {
        // The next state comes from the shown text: "6 dB/OCT" writes 1.0 (12 dB/OCT), and
        // anything else writes 0.0 (6 dB/OCT).
        const bool steep = slopeChoice.choiceText.startsWith("6");
        slopeAttachment->setValueAsCompleteGesture(steep ? 1.0f : 0.0f);
        showScreenMessage(juce::String("SC HPF SLOPE   ") + (steep ? "12" : "6") + " dB/OCT");
    };

    vuReferenceChoice.font = settingFont;
    vuReferenceChoice.dropDownStyle = true;
    vuReferenceChoice.setTooltip(findHelpText("VU reference"));
    vuReferenceChoice.onClick = [this] { showVuReferenceMenu(); };
    // Snaps the stored reference, writes it back and sets the choice's label before the first
    // tick.
    setVuReference(processor.vuReference.load());

    // These settings are added hidden; addChildComponent leaves their visibility to the page code.
    for (juce::Component* child :
         std::initializer_list<juce::Component*> { &linkSetting, &safetyClipToggle, &smoothPeakToggle, &driveCompToggle,
                                                   &listenToggle, &slopeChoice, &vuReferenceChoice })
        addChildComponent(child);
}

void QN01Editor::buildViewsAndReadout()
{
    addChildComponent(dynamicsView);
    dynamicsView.setFont(lookAndFeel.monoFont(12.5f));
    dynamicsView.repaint();
    // Picking a handle on the dynamics view shows that knob's readout and moves to the dynamics
    // page unless it is locked.
    dynamicsView.onHandleSelected = [this](size_t index) {
        showControlReadout(index);
        setPageIfUnlocked(dynamicsPage);
    };
    addChildComponent(colourView);
    colourView.setFont(lookAndFeel.monoFont(12.5f));

    // The readout starts on knob 0.
    showControlReadout(0);
}
