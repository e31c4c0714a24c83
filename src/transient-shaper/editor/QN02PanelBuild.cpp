// Construction and teardown of the QN-02 panel: every child with its fixed bounds, its
// parameter binding, its help text and its hooks, one build step per group of controls.
#include "transient-shaper/editor/QN02RackPanel.h"

#include "shared/ModuleResources.h"
#include "transient-shaper/QN02Processor.h"
#include "transient-shaper/editor/QN02PanelLayout.h"
#include "ui/controls/ThumbSwitchStyle.h"
#include "ui/editor/HelpTable.h"
#include "ui/faceplate/TextureCache.h"
#include "ui/kit/EmbeddedTypefaces.h"
#include "ui/knobs/BodyCache.h"

namespace layout = qn02::panelLayout;

namespace
{
using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;

// Gives the preset browser this module's file kind: the name "QN-02", the ".qn02preset" extension
// and the text that follows a name when a file with that name already exists.
qn01::PresetFileKind presetFileKind()
{
    return { "QN-02", ".qn02preset", " already exists." };
}

// Names the screen chrome's parts: the previous and next buttons, one mark for each of the four
// main pages, the selected control, the screen value and a lowercase module id.
qn01::ScreenChrome::Names chromeNames()
{
    return { "Previous", "Next", layout::navMarkNames, "Selected control", "Screen value", "qn-02" };
}

// How long the readout shows the answer to a click.
using qn01::readoutGap;

// Knob turning in velocity mode with Shift held: fine adjustment.
constexpr double fineSensitivity = 0.15;
// Passed with fineSensitivity to setVelocityModeParameters together with Shift as the swap
// modifier, so a plain drag keeps the normal rotary drag and only a Shift-drag switches to
// velocity mode. In that mode each pixel of movement counts at 0.15 sensitivity.
constexpr int fineThreshold = 1;

// Every tooltip and help string on this panel comes through here, keyed by control names such as
// "FOCUS selector" or a parameter spec's name.
juce::String help(const juce::String& key)
{
    return qn01::findHelpText(qn02::helpTable(), key);
}

// Gives the word a toggle's readout line ends with, as in "SAFETY CLIP   ON".
juce::String onOff(bool on)
{
    return on ? "ON" : "OFF";
}
} // namespace

// Members are built in declaration order, not in the order of this list. chrome must therefore be
// declared before follow, presetBrowser and presetSavePage, which take it by reference, and
// presetBrowser before presetSavePage, which also takes it.
QN02RackPanel::QN02RackPanel(QN02Processor& p)
    : focusSelector({ "FULL", "LOW", "MID", "HIGH" }, true),
      driveTargetSelector({ "ALL", "STRIKE", "BODY", "TAIL" }, false),
      triggerSwitch("Trigger source", "INT", "EXT", false),
      deltaSwitch("Delta monitor", "ON", "OFF", true),
      processor(p),
      chrome(*this, lookAndFeel, qn02::helpTable(), chromeNames(), qn01::linkEditorTo(p)),
      follow(chrome),
      presetBrowser(*this, chrome, lookAndFeel, qn02::helpTable(), qn01::presetActionsFor(p), presetFileKind(),
                    shapePage),
      presetSavePage(*this, chrome, presetBrowser, lookAndFeel, qn02::helpTable(), "QN-02")
{
    // The body cache outlives this panel while the processor exists, so bodies rendered now
    // are there when the editor opens again.
    if (processor.knobBodyCache == nullptr)
        processor.knobBodyCache = qn01::knob::makeBodyCachePointer();

    // The look and feel is set, and the artwork loaded, before any child is built, so the children
    // built below find it when they are created.
    setLookAndFeel(&lookAndFeel);
    lookAndFeel.tooltipHost = this;
    loadArtwork();

    // The build steps depend on their order. buildSelectors measures knobs[8]. buildScreenChrome
    // hands follow pointers into knobs. bindControls dereferences inputTrim, which buildInputTrim
    // creates.
    buildKnobs();
    buildInputTrim();
    buildPowerButton();
    buildScreenChrome();
    buildSelectors();
    buildSwitches();
    bindControls();
    buildScreenSettings();

    // The panel takes its fixed design size first, and then the page stored in the processor is
    // shown, so an editor that reopens returns to the page it had.
    setSize(panelWidth, panelHeight);
    setPage(processor.editorPage.load());

    // The readout starts on control 0. A value entry that is still open keeps its target control;
    // otherwise the target goes back to 0.
    shownControl = 0;
    if (! chrome.valueEntry.isVisible())
        valueEntryControl = 0;
    chrome.readout.setText(controlReadoutText(0), juce::dontSendNotification);

    // The analysis claim is held while the editor is visible. A hidden window releases it and
    // hides the tooltip window, and showing the window again takes both back.
    startTimerHz(60);
    analysisClaim.hold(true);
    ticks.onHiddenChange = [this](bool hidden) {
        analysisClaim.hold(! hidden);
        chrome.tooltips.setWindowHidden(hidden);
    };
}

// Teardown runs in the reverse direction: the chrome is released, the analysis claim is dropped
// and the timer is stopped before members go away. The look and feel is detached before the
// lookAndFeel member is destroyed, and the host callbacks are cleared so nothing calls out
// afterwards.
QN02RackPanel::~QN02RackPanel()
{
    chrome.release();
    analysisClaim.hold(false);
    stopTimer();
    setLookAndFeel(nullptr);
    requestWindowSizeMenu = nullptr;
    pollEditorScale = nullptr;
}

// The header placement is computed from the artwork just loaded, so it must come after the load.
void QN02RackPanel::loadArtwork()
{
    const auto texture = korvale::findModuleResource("StainlessFineHorizontal_png");
    faceplateTexture = qn01::sharedFaceplateTexture(texture.data, texture.size);

    const auto header = korvale::findModuleResource("QN02_header_svg");
    qn01::loadHeaderArtworkOnce(headerArtwork, header.data, header.size);
    headerTransform = qn01::headerPlacement(headerArtwork);

    const auto footer = korvale::findModuleResource("Korvale_footer_svg");
    qn01::loadFooterArtworkOnce(footerArtwork, footer.data, footer.size);
}

// Binds one direction only, parameter to button. The toggle is on when (value >= 0.5) equals
// onWhenHigh; for example, bypass bound with false shows the power button off when bypass is 1.0.
// dontSendNotification keeps this from firing onClick back. The button must outlive the
// attachment, because the lambda holds a reference to it.
std::unique_ptr<juce::ParameterAttachment> QN02RackPanel::bindButton(juce::Button& button, const char* parameterId,
                                                                     bool onWhenHigh)
{
    auto* parameter = processor.parameters.getParameter(parameterId);
    jassert(parameter != nullptr);
    auto attachment = std::make_unique<juce::ParameterAttachment>(
        *parameter,
        [&button, onWhenHigh](float value) {
            button.setToggleState((value >= 0.5f) == onWhenHigh, juce::dontSendNotification);
        },
        &processor.undoManager);
    // Sets the button to the parameter's current value now, instead of waiting for the next
    // change.
    attachment->sendInitialUpdate();
    return attachment;
}

// Each knobTable row gives a knob and its caption: the size of the box depends on whether the row
// is primary. The box is moved to the row's centre, and the caption is centred horizontally under
// it at a fixed offset.
void QN02RackPanel::buildKnobs()
{
    for (std::size_t i = 0; i < knobTable.size(); ++i)
    {
        const auto& row = knobTable[i];
        auto& knob = knobs[i];
        auto& caption = knobCaptions[i];
        knob.setName(row.name);
        knob.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
        knob.setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
        knob.getProperties().set("qnPrimary", row.primary);
        addAndMakeVisible(knob);
        caption.setText(juce::String(row.name).toUpperCase(), juce::dontSendNotification);
        caption.setFont(qn01::mediumFont(11.0f));
        caption.setJustificationType(juce::Justification::centred);
        addAndMakeVisible(caption);
        const auto box = row.primary ? layout::primaryKnobBox : layout::smallKnobBox;
        knob.setBounds(box.translated(row.centreX, row.centreY));
        const int captionOffset = row.primary ? layout::primaryCaptionOffsetY : layout::smallCaptionOffsetY;
        caption.setBounds(row.centreX - layout::captionWidth / 2, row.centreY + captionOffset, layout::captionWidth,
                          layout::captionHeight);
    }

    // OUTPUT is the gain knob, smaller and lower.
    auto& output = knobs[numKnobs - 1];
    // The last knob's bounds and caption, set in the loop above, are replaced here with the gain
    // knob's own places.
    output.setBounds(layout::outputKnobBounds);
    output.getProperties().set("qnGainKnob", true);
    knobCaptions[numKnobs - 1].setText("OUTPUT", juce::dontSendNotification);
    knobCaptions[numKnobs - 1].setBounds(layout::outputCaptionBounds);

    for (std::size_t i = 0; i < knobTable.size(); ++i)
    {
        const int id = knobTable[i].controlId;
        // parameterSpecs is indexed by the row's controlId, not by its position in the table. The
        // spec is captured by reference in textFromValueFunction, so it must stay in place as long
        // as the knob does.
        const auto& spec = QN02Processor::parameterSpecs[static_cast<std::size_t>(id)];
        auto& knob = knobs[i];
        // The attachment sets the knob's text and double-click functions: ours come after it.
        knobAttachments[i] = std::make_unique<SliderAttachment>(processor.parameters, spec.id, knob);
        knob.setDoubleClickReturnValue(true, spec.defaultValue);
        knob.textFromValueFunction = [&spec](double value) { return QN02Processor::formatParameterValue(spec, value); };
        knob.onRightClick = [this, id] {
            focusControl(id, true);
            beginValueEntry();
        };
        knob.onDragStart = [this, id] {
            // Clearing hoverControl stops a hover preview from covering the control that is being
            // dragged.
            hoverControl = -1;
            focusControl(id, true);
        };
        knob.onValueChange = [this, id, &knob] {
            // Only a change made with the mouse moves focus. Changes from automation, undo or
            // presets leave focus where it is.
            if (knob.isMouseButtonDown())
                focusControl(id, true);
        };
        knob.onDragEnd = [this, id] { focusControl(id, true); };
        knob.setTooltip(help(spec.name));
        knob.setVelocityModeParameters(fineSensitivity, fineThreshold, 0.0, true, juce::ModifierKeys::shiftModifier);
        knob.onHover = [this, id](bool entering) { showHoverPreview(id, entering); };
    }
}

void QN02RackPanel::buildInputTrim()
{
    inputTrim = std::make_unique<qn01::InputTrimControl>(processor.parameters, lookAndFeel.monoFont(10.0f), "input",
                                                         juce::String());
    inputTrim->setTitle("Input trim");
    inputTrim->setBounds(layout::inputTrimBounds);
    addAndMakeVisible(*inputTrim);
}

void QN02RackPanel::buildPowerButton()
{
    powerButton.setClickingTogglesState(true);
    powerButton.setTitle("Power");
    powerButton.roundLeft = true;
    powerButton.setToggleState(true, juce::dontSendNotification);
    powerButton.setBounds(layout::powerButtonBounds);
    powerButton.setTransform(layout::powerButtonTransform());
    addAndMakeVisible(powerButton);
}

void QN02RackPanel::buildScreenChrome()
{
    auto& hooks = chrome.hooks;
    hooks.showPage = [this](int page) { setPage(page); };
    hooks.save = [this] { presetSavePage.onSaveClicked(); };
    hooks.undo = [this] { processor.undoManager.undo(); };
    hooks.redo = [this] { processor.undoManager.redo(); };
    hooks.showMessage = [this](const juce::String& text) { showMessage(text, shortMessageMs); };
    hooks.copyAB = [this] {
        // The slot is read before the copy, so the message shows the direction of the copy, for
        // example slot 0 reads "A > B".
        const int slot = processor.getABSlot();
        processor.copyAB();
        showMessage(juce::String("COPIED") + readoutGap + (slot == 0 ? "A > B" : "B > A"), shortMessageMs);
    };
    hooks.openValueEntry = [this] { beginValueEntry(); };
    // Typed values are applied only for control ids below focusControlId; for any other target the
    // commit does nothing.
    hooks.commitValueEntry = [this] {
        if (valueEntryControl < focusControlId)
            applyTypedValue(valueEntryControl, chrome.valueEntry.getText());
    };
    hooks.showWindowSizeMenu = [this] {
        if (requestWindowSizeMenu)
            requestWindowSizeMenu();
    };

    // follow keeps raw pointers to the primary knobs, so the knobs array must not move while
    // follow uses them.
    for (std::size_t i = 0; i < knobTable.size(); ++i)
        if (knobTable[i].primary)
            follow.flutedKnobs.push_back(&knobs[i]);

    presetBrowser.report = [this](const qn01::PresetOutcome& outcome) { presetMessage(outcome); };
}

void QN02RackPanel::buildSelectors()
{
    // The selectors take the small knobs' radius: CONTOUR's slider area, halved, less its rim.
    const auto contourArea = lookAndFeel.getSliderLayout(knobs[8]).sliderBounds;
    // Worked example: a CONTOUR slider area of 60 x 56 gives min 56, halved 28, less the 7 px rim,
    // a radius of 21.
    selectorRadius =
        static_cast<float>(std::min(contourArea.getWidth(), contourArea.getHeight())) / 2.0f - layout::selectorRimWidth;
    for (auto* selector : { &focusSelector, &driveTargetSelector })
    {
        selector->setKnobRadius(selectorRadius);
        addAndMakeVisible(*selector);
    }
    focusSelector.setBounds(layout::focusSelectorBounds);
    driveTargetSelector.setBounds(layout::driveTargetSelectorBounds);
    focusCaption.setText("FOCUS", juce::dontSendNotification);
    focusCaption.setBounds(layout::focusCaptionBounds);
    driveTargetCaption.setText("DRIVE TARGET", juce::dontSendNotification);
    driveTargetCaption.setBounds(layout::driveTargetCaptionBounds);
    for (auto* caption : { &focusCaption, &driveTargetCaption })
    {
        caption->setFont(qn01::mediumFont(11.0f));
        caption->setJustificationType(juce::Justification::centred);
        addAndMakeVisible(*caption);
    }
}

void QN02RackPanel::buildSwitches()
{
    const auto switchSize = qn01::thumbSwitchSize();
    triggerSwitch.setThumbSwitchFont(qn01::mediumFont(11.0f));
    triggerSwitch.setBounds(layout::triggerSwitchOrigin.x, layout::triggerSwitchOrigin.y, switchSize.x, switchSize.y);
    deltaSwitch.setThumbSwitchFont(qn01::mediumFont(11.0f));
    // Only the DELTA switch gets a blue lamp, lit in its up position; its down lamp is
    // transparent.
    deltaSwitch.style.upLampColour = juce::Colour(0xff42b9ff);
    deltaSwitch.style.downLampColour = juce::Colours::transparentBlack;
    deltaSwitch.setBounds(layout::deltaSwitchOrigin.x, layout::deltaSwitchOrigin.y, switchSize.x, switchSize.y);
    addAndMakeVisible(triggerSwitch);
    addAndMakeVisible(deltaSwitch);
}

void QN02RackPanel::bindControls()
{
    inputTrim->onDragStart = [this] { focusControl(inputControl, true); };
    inputTrim->onDragEnd = [this] { focusControl(inputControl, true); };
    inputTrim->onRightClick = [this] {
        focusControl(inputControl, true);
        beginValueEntry();
    };

    focusSelector.setTooltip(help("FOCUS selector"));
    driveTargetSelector.setTooltip(help("DRIVE TARGET selector"));
    focusSelector.setName("Focus");
    driveTargetSelector.setName("Drive Target");
    focusAttachment = std::make_unique<SliderAttachment>(processor.parameters, "focus", focusSelector);
    driveTargetAttachment =
        std::make_unique<SliderAttachment>(processor.parameters, "driveTarget", driveTargetSelector);
    const std::pair<qn01::RotarySelector*, int> selectors[] = { { &focusSelector, focusControlId },
                                                                { &driveTargetSelector, driveTargetControl } };
    for (const auto& [selector, id] : selectors)
    {
        // C++17 lambdas cannot capture structured bindings directly, hence the init-captures id =
        // id and selector = selector.
        selector->onDragStart = [this, id = id] { focusControl(id, true); };
        selector->onDragEnd = [this, id = id] { focusControl(id, true); };
        selector->onValueChange = [this, id = id, selector = selector] {
            if (selector->isMouseButtonDown())
                focusControl(id, true);
        };
    }

    // Switches and power: each click is one complete gesture in a transaction of its own.
    triggerSwitch.setName("External Trigger");
    deltaSwitch.setName("Delta");
    triggerAttachment = bindButton(triggerSwitch, "externalTrigger", true);
    deltaAttachment = bindButton(deltaSwitch, "delta", true);
    triggerSwitch.onClick = [this] {
        // The state the click has just left is sent as one complete gesture, so each flip is its
        // own undo step.
        triggerAttachment->setValueAsCompleteGesture(triggerSwitch.getToggleState() ? 1.0f : 0.0f);
        focusControl(triggerControl, true);
    };
    deltaSwitch.onClick = [this] {
        deltaAttachment->setValueAsCompleteGesture(deltaSwitch.getToggleState() ? 1.0f : 0.0f);
        focusControl(deltaControl, true);
    };
    triggerSwitch.setTooltip(help("TRIGGER switch"));
    deltaSwitch.setTooltip(help("DELTA switch"));

    bypassAttachment = bindButton(powerButton, "bypass", false);
    powerButton.onClick = [this] {
        // Power is inverted: a button that is on sends bypass 0.0, and a button that is off sends
        // 1.0.
        bypassAttachment->setValueAsCompleteGesture(powerButton.getToggleState() ? 0.0f : 1.0f);
    };
    powerButton.setTooltip(help("Power"));
}

void QN02RackPanel::buildScreenSettings()
{
    // The COLOUR page's two settings: each click is one complete gesture of its own.
    const std::tuple<qn01::screen::ScreenToggle*, std::unique_ptr<juce::ParameterAttachment>*, const char*, const char*,
                     juce::Rectangle<int>>
        toggles[] = { { &safetyClipToggle, &safetyClipAttachment, "safetyClip", "SAFETY CLIP",
                        layout::safetyClipBounds },
                      { &driveCompToggle, &driveCompAttachment, "driveComp", "DRIVE COMP", layout::driveCompBounds } };
    for (const auto& [toggle, attachment, id, messageName, bounds] : toggles)
    {
        toggle->setTitle(toggle->getName());
        toggle->font = lookAndFeel.monoFont(9.5f);
        *attachment = bindButton(*toggle, id, true);
        // Each toggle's readout name and attachment slot are captured by value from the table,
        // which ends with this function. Only the pointers in it are used later, and these point
        // at members.
        toggle->onClick = [this, toggle = toggle, attachment = attachment, messageName = messageName] {
            const bool on = toggle->getToggleState();
            (*attachment)->setValueAsCompleteGesture(on ? 1.0f : 0.0f);
            showMessage(juce::String(messageName) + readoutGap + onOff(on), shortMessageMs);
        };
        toggle->setTooltip(help(toggle->getName()));
        // Added hidden: the toggles show only on the page that owns them.
        addChildComponent(*toggle);
        toggle->setBounds(bounds);
    }

    sensitivitySetting.font = lookAndFeel.monoFont(9.775f);
    sensitivityAttachment = std::make_unique<SliderAttachment>(processor.parameters, "sensitivity", sensitivitySetting);
    // A double-click sets sensitivity back to 50, the value the readout then shows as "50 %".
    sensitivitySetting.setDoubleClickReturnValue(true, 50.0);
    sensitivitySetting.onValueChange = [this] {
        // Only a mouse-driven change writes the readout; host or undo changes stay silent.
        if (sensitivitySetting.isMouseButtonDown())
            showMessage(juce::String("SENSITIVITY") + readoutGap
                            + juce::String(juce::roundToInt(sensitivitySetting.getValue())) + " %",
                        shortMessageMs);
    };
    sensitivitySetting.setTooltip(help("Sensitivity"));
    addChildComponent(sensitivitySetting);
    sensitivitySetting.setBounds(layout::sensitivityBounds);
}

// A right press on a child has a different originalComponent, so it never opens the window-size
// menu from here.
void QN02RackPanel::mouseDown(const juce::MouseEvent& e)
{
    // Only a right press on the faceplate itself: children answer their own presses.
    if (e.mods.isRightButtonDown() && e.originalComponent == this && requestWindowSizeMenu)
        requestWindowSizeMenu();
}
