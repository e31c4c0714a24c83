// Binding the panel's controls to the processor's parameters and to the panel's hooks.
#include "transient-shaper/editor/QN02RackPanel.h"

#include "transient-shaper/QN02Processor.h"
#include "ui/editor/HelpTable.h"
#include "ui/kit/RackPalette.h"
#include "ui/screen/ScreenLayout.h"

namespace
{
juce::String help(const char* key)
{
    // Each call looks the key up in QN-02's help table, so tooltips are fixed when the controls
    // are wired.
    return qn01::findHelpText(qn02::helpTable(), key);
}

void setVelocityMode(juce::Slider& slider)
{
    // Sensitivity 0.15, threshold 1 pixel, offset 0; holding Shift swaps between velocity and
    // normal dragging.
    slider.setVelocityModeParameters(0.15, 1, 0.0, true, juce::ModifierKeys::shiftModifier);
}
} // namespace

void QN02RackPanel::wireControls()
{
    wireKnobs();

    // The readout and the value entry share one rectangle on the screen's footer line.
    readout.setName("Selected control");
    valueEntry.setName("Screen value");
    // Both labels get the same font, ink, bounds and tooltip, so the value entry covers the
    // readout exactly when it is shown.
    for (auto* label : { &readout, &valueEntry })
    {
        label->setFont(lookAndFeel.monoFont(12.5f));
        label->setColour(juce::Label::textColourId, RackPalette::screenInk);
        label->setJustificationType(juce::Justification::centredLeft);
        label->setBorderSize({});
        label->setBounds(ScreenLayout::readout);
        label->setTooltip(help("Value readout"));
    }
    addAndMakeVisible(readout);
    // Added hidden; it becomes visible only when a value entry begins.
    addChildComponent(valueEntry);
    // Editing opens on double-click only, not on a single click, and losing focus keeps the typed
    // text instead of discarding it.
    valueEntry.setEditable(false, true, false);
    valueEntry.setColour(juce::Label::backgroundWhenEditingColourId, RackPalette::screenLight);
    valueEntry.setColour(juce::Label::textWhenEditingColourId, RackPalette::screenInk);
    valueEntry.setColour(juce::TextEditor::highlightColourId, RackPalette::screenInk.withAlpha(0.2f));
    valueEntry.setColour(juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    valueEntry.onTextChange = [this] { onValueEntryText(); };
    valueEntry.onEditorHide = [this] { onValueEntryHidden(); };
    doubleClick.function = [this] { onReadoutDoubleClick(); };
    // Registered on the readout alone, not its children; a double-click there goes to
    // onReadoutDoubleClick.
    readout.addMouseListener(&doubleClick, false);

    inputTrim->onDragStart = [this] { onInputTrimGesture(); };
    inputTrim->onDragEnd = [this] { onInputTrimGesture(); };
    inputTrim->onRightClick = [this] {
        onInputTrimGesture();
        // The gesture hook runs before beginValueEntry, which opens the entry on shownControl.
        beginValueEntry();
    };

    focusSelector.setTooltip(help("FOCUS selector"));
    driveTargetSelector.setTooltip(help("DRIVE TARGET selector"));
    focusSelector.setName("Focus");
    driveTargetSelector.setName("Drive Target");
    // Pairs each selector with its control id; selectorParameters lists their parameter ids in the
    // same order, and the loop's bound of 2 must match both arrays.
    const std::pair<qn01::RotarySelector*, int> selectors[] = { { &focusSelector, focusControlId },
                                                                { &driveTargetSelector, driveTargetControl } };
    const char* const selectorParameters[] = { "focus", "driveTarget" };
    for (std::size_t i = 0; i < 2; ++i)
    {
        auto& [selector, id] = selectors[i];
        // The selectors' attachments sit after the numKnobs knob slots: slot 11 for focus, slot 12
        // for drive target.
        sliderAttachments[numKnobs + i] = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(
            processor.parameters, selectorParameters[i], *selector);
        // id = id copies the value, because a C++17 lambda cannot capture a structured binding by
        // name.
        selector->onDragStart = [this, id = id] { onSelectorGesture(id); };
        selector->onDragEnd = [this, id = id] { onSelectorGesture(id); };
        selector->onValueChange = [this, id = id] { onSelectorValueChange(id); };
    }

    // Switches and power: each click is one complete gesture in a transaction of its own.
    triggerSwitch.setName("External Trigger");
    deltaSwitch.setName("Delta");
    // Slots in buttonAttachments: 0 bypass, 1 trigger, 2 delta. With the undo manager each change
    // becomes its own undo step, and sendInitialUpdate sets the switch from the parameter at once,
    // before the click handlers are installed.
    buttonAttachments[1] = std::make_unique<juce::ParameterAttachment>(
        parameter("externalTrigger"), [this](float v) { triggerFromParameter(v); }, &processor.undoManager);
    buttonAttachments[1]->sendInitialUpdate();
    buttonAttachments[2] = std::make_unique<juce::ParameterAttachment>(
        parameter("delta"), [this](float v) { deltaFromParameter(v); }, &processor.undoManager);
    buttonAttachments[2]->sendInitialUpdate();
    triggerSwitch.onClick = [this] { onTriggerSwitch(); };
    deltaSwitch.onClick = [this] { onDeltaSwitch(); };
    triggerSwitch.setTooltip(help("TRIGGER switch"));
    deltaSwitch.setTooltip(help("DELTA switch"));

    buttonAttachments[0] = std::make_unique<juce::ParameterAttachment>(
        parameter("bypass"), [this](float v) { powerFromParameter(v); }, &processor.undoManager);
    buttonAttachments[0]->sendInitialUpdate();
    powerButton.onClick = [this] { onPowerButton(); };
    powerButton.setTooltip(help("Power"));

    previousPageButton.onClick = [this] { onPreviousPage(); };
    nextPageButton.onClick = [this] { onNextPage(); };
    for (int i = 0; i < 4; ++i)
        navMarks[static_cast<std::size_t>(i)]->onClick = [this, i] { onNavMark(i); };

    // Starts from the lock stored in the processor, without notification, so the onClick set just
    // below does not fire.
    lockButton.setToggleState(processor.editorPageLocked.load(), juce::dontSendNotification);
    lockButton.setTooltip(help("Screen lock"));
    lockButton.onClick = [this] { onScreenLock(); };
    undoButton.onClick = [this] { onUndo(); };
    undoButton.setTooltip(help("Undo"));
    redoButton.onClick = [this] { onRedo(); };
    redoButton.setTooltip(help("Redo"));
    aboutButton.onClick = [this] { onAboutButton(); };
    aboutButton.setTooltip(help("About"));

    wireScreen();
}

void QN02RackPanel::wireKnobs()
{
    // knobs[i] and sliderAttachments[i] share the row index of knobTable, and spec is the
    // parameter row named by controlId, indexed unchecked, so every controlId in the table must be
    // below numParameterSpecs.
    for (std::size_t i = 0; i < knobTable.size(); ++i)
    {
        const int id = knobTable[i].controlId;
        const auto& spec = QN02Processor::parameterSpecs[static_cast<std::size_t>(id)];
        auto& knob = knobs[i];
        // The attachment sets the knob's text and double-click functions: ours come after it.
        sliderAttachments[i] =
            std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(processor.parameters, spec.id, knob);
        // Double-click returns to the parameter's default, in its raw units.
        knob.setDoubleClickReturnValue(true, spec.defaultValue);
        // Captures spec by reference into the static parameterSpecs table, which outlives the
        // knob.
        knob.textFromValueFunction = [&spec](double value) { return QN02Processor::formatParameterValue(spec, value); };
        knob.onRightClick = [this, id] { onKnobRightClick(id); };
        knob.onDragStart = [this, id] { onKnobDragStart(id); };
        knob.onValueChange = [this, id] { onKnobValueChange(id); };
        knob.onDragEnd = [this, id] { onKnobDragEnd(id); };
        knob.setTooltip(help(spec.name));
        setVelocityMode(knob);
        // Enter and leave both pass the knob's id, which the hover preview needs to match a leave
        // to its enter.
        knob.onHover = [this, id](bool entering) { onKnobHover(id, entering); };
    }
}

void QN02RackPanel::wireScreen()
{
    presetList.rowFont = lookAndFeel.monoFont(13.5125f);
    presetList.headerFont = lookAndFeel.monoFont(10.35f);
    presetList.onChoose = [this](int index, bool activated) { onPresetRowChosen(index, activated); };
    addChildComponent(presetList);
    addChildComponent(clickShield);
    refreshPresetList();

    for (auto* step : { &previousPresetButton, &nextPresetButton })
    {
        // step is captured as a pointer so the handler knows which arrow was clicked; the tooltip
        // key is the button's own name.
        step->onClick = [this, step] { onPresetStep(*step); };
        step->setTooltip(help(step->getName().toRawUTF8()));
        addChildComponent(*step);
    }

    for (auto* field : { &presetNameField, &newFolderField })
    {
        field->setFont(lookAndFeel.monoFont(11.5f));
        // Both text fields share handlers: any edit updates the save button, Return saves, and
        // Escape cancels.
        field->onTextChange = [this] { updateSaveButton(); };
        field->onReturnKey = [this] { confirmSave(); };
        field->onEscapeKey = [this] { onCancelAction(); };
        addChildComponent(*field);
    }
    saveAction.setTooltip(help("Save confirmation"));
    cancelAction.setTooltip(help("Save cancellation"));
    presetNameField.setTooltip(help("Preset name"));
    newFolderField.setTooltip(help("New folder name"));

    folderChoice.font = lookAndFeel.monoFont(11.5f);
    folderChoice.dropDownStyle = true;
    folderChoice.onClick = [this] { showFolderMenu(); };
    folderChoice.setTooltip(help("Preset folder"));
    addChildComponent(folderChoice);

    saveAction.font = lookAndFeel.monoFont(10.5f);
    cancelAction.font = lookAndFeel.monoFont(10.5f);
    saveAction.onClick = [this] { confirmSave(); };
    cancelAction.onClick = [this] { onCancelAction(); };
    addChildComponent(saveAction);
    addChildComponent(cancelAction);

    windowSizeChoice.font = lookAndFeel.monoFont(9.5f);
    windowSizeChoice.setTooltip(help("Window size"));
    windowSizeChoice.onClick = [this] { onWindowSizeClicked(); };
    addChildComponent(windowSizeChoice);

    // The COLOUR page's two settings: each click is one complete gesture of its own.
    const auto wireToggle = [this](qn01::screen::ScreenToggle& toggle,
                                   std::unique_ptr<juce::ParameterAttachment>& attachment, const char* id,
                                   std::function<void(float)> fromParameter, std::function<void()> onClick) {
        toggle.font = lookAndFeel.monoFont(9.5f);
        // The toggle is bound with the undo manager, so each click is one undo step, and it is
        // loaded from the parameter before its click handler is installed; its tooltip key is its
        // own name.
        attachment = std::make_unique<juce::ParameterAttachment>(parameter(id), std::move(fromParameter),
                                                                 &processor.undoManager);
        attachment->sendInitialUpdate();
        toggle.onClick = std::move(onClick);
        toggle.setTooltip(help(toggle.getName().toRawUTF8()));
        addChildComponent(toggle);
    };
    wireToggle(
        safetyClipToggle, safetyClipAttachment, "safetyClip", [this](float v) { safetyClipFromParameter(v); },
        [this] { onSafetyClipChanged(); });
    wireToggle(
        driveCompToggle, driveCompAttachment, "driveComp", [this](float v) { driveCompFromParameter(v); },
        [this] { onDriveCompChanged(); });

    sensitivitySetting.font = lookAndFeel.monoFont(9.775f);
    // Sensitivity is a continuous value, so it is bound through a slider attachment like a knob
    // rather than as a toggle; double-click resets it to 50, the value its help text names.
    sensitivityAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(
        processor.parameters, "sensitivity", sensitivitySetting);
    sensitivitySetting.setDoubleClickReturnValue(true, 50.0);
    sensitivitySetting.onValueChange = [this] { onSensitivityChanged(); };
    sensitivitySetting.setTooltip(help("Sensitivity"));
    addChildComponent(sensitivitySetting);

    for (auto* link : { &manualLink, &noticesLink, &supportLink })
        link->setTooltip(help(link->getName().toRawUTF8()));

    // Children added here with addChildComponent start hidden; setPage shows the ones it manages
    // on their pages.
    placeScreenChildren();

    presetsButton.onClick = [this] { onPresetsButton(); };
    presetsButton.setTooltip(help("Presets"));
    saveButton.onClick = [this] { onSaveClicked(); };
    saveButton.setTooltip(help("Save"));
    // Starts on the processor's current A/B slot; a left-click and a right-click go to separate
    // handlers.
    abButton.shownSlot = processor.getABSlot();
    abButton.onClick = [this] { onABClick(); };
    abButton.onRightClick = [this] { onABCopy(); };
    abButton.setTooltip(help("A/B"));
}

void QN02RackPanel::placeScreenChildren()
{
    // The two preset arrows are 16 units wide with a 2-unit gap: 675 + 16 = 691, so the next arrow
    // starts at 693.
    previousPresetButton.setBounds(675, 33, 16, 14);
    nextPresetButton.setBounds(693, 33, 16, 14);
    presetNameField.setBounds(485, 57, 248, 18);
    folderChoice.setBounds(485, 82, 200, 18);
    newFolderField.setBounds(485, 105, 248, 18);
    cancelAction.setBounds(583, 140, 70, 20);
    saveAction.setBounds(661, 140, 72, 20);
    windowSizeChoice.setBounds(589, 33, 120, 14);
    // The two COLOUR toggles are stacked 12 units apart: 44 + 12 = 56.
    safetyClipToggle.setBounds(630, 44, 100, 12);
    driveCompToggle.setBounds(630, 56, 100, 12);
    sensitivitySetting.setBounds(544, 151, 100, 12);
    presetList.setBounds(421, 53, 310, 111);
    // The click shield takes the whole bezel rectangle; the other children use literal
    // faceplate-unit rectangles.
    clickShield.setBounds(ScreenLayout::bezel);
}
