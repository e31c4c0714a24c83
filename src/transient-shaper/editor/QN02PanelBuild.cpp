// Construction of the panel: every child with its fixed bounds, then the wiring of
// parameters and hooks, and the teardown.
#include "transient-shaper/editor/QN02RackPanel.h"

#include "shared/ModuleResources.h"
#include "transient-shaper/QN02Processor.h"
#include "ui/editor/AboutLinks.h"
#include "ui/editor/EditorIcons.h"
#include "ui/editor/MakerLinks.h"
#include "ui/faceplate/TextureCache.h"
#include "ui/kit/EmbeddedTypefaces.h"
#include "ui/knobs/BodyCache.h"
#include "ui/screen/ScreenLayout.h"

#include <cmath>

namespace
{
const char* const productKey = "qn-02";
// The header artwork's left edge and top: 16.5 is the screen bezel's top (19) minus 2.5.
constexpr float headerLeft = 34.5f;
constexpr float headerTop = 16.5f;

juce::Path resourceIcon(const char* name)
{
    const auto bytes = korvale::findModuleResource(name);
    return qn01::pathFromSvgData(bytes.data, bytes.size);
}
} // namespace

QN02RackPanel::QN02RackPanel(QN02Processor& p)
    : focusSelector({ "FULL", "LOW", "MID", "HIGH" }, true),
      driveTargetSelector({ "ALL", "STRIKE", "BODY", "TAIL" }, false),
      triggerSwitch("Trigger source", "INT", "EXT", false),
      deltaSwitch("Delta monitor", "ON", "OFF", true),
      processor(p),
      undoButton("Undo", qn01::makeUndoIcon(), true),
      redoButton("Redo", qn01::makeRedoIcon(), true),
      saveButton("Save", resourceIcon("Save_svg"), true),
      presetsButton("Presets", qn01::makeListIcon(), true),
      aboutButton("About", qn01::makeInfoIcon(), true),
      manualLink("Manual", "MANUAL", qn01::makeManualUrl(productKey)),
      noticesLink("Notices", "NOTICES", qn01::makeNoticesUrl()),
      supportLink("Support", "SUPPORT", qn01::makeSupportUrl())
{
    powerButton.setClickingTogglesState(true);
    powerButton.setTitle("Power");
    lockButton.setName("Screen lock");
    for (auto* arrow : { &previousPageButton, &nextPageButton })
    {
        arrow->setTooltip(arrow->getName() + ".");
        arrow->setWantsKeyboardFocus(true);
    }
    abButton.font = lookAndFeel.monoFont(11.0f);
    for (auto* step : { &previousPresetButton, &nextPresetButton })
        step->setWantsKeyboardFocus(true);
    for (auto* choice : { &folderChoice, &windowSizeChoice })
        choice->setTitle(choice->getName());
    for (auto* toggle : { &safetyClipToggle, &driveCompToggle })
        toggle->setTitle(toggle->getName());
    clickShield.setInterceptsMouseClicks(true, false);
    for (auto* link : { &manualLink, &noticesLink, &supportLink })
        link->font = lookAndFeel.monoFont(9.5f);
    saveAction.font = lookAndFeel.monoFont(10.0f);
    cancelAction.font = lookAndFeel.monoFont(10.0f);

    // The body cache outlives this panel while the processor exists, so bodies rendered now
    // are there when the editor opens again.
    if (processor.knobBodyCache == nullptr)
        processor.knobBodyCache = qn01::knob::makeBodyCachePointer();

    setLookAndFeel(&lookAndFeel);
    lookAndFeel.tooltipHost = this;
    loadArtwork();
    buildKnobs();
    buildControls();
    wireControls();

    setSize(panelWidth, panelHeight);
    setPage(processor.editorPage.load());

    shownControl = 0;
    if (! valueEntry.isVisible())
        valueEntryControl = 0;
    readout.setText(juce::String(controlDisplayNames[0]) + "   " + getControlValueText(0), juce::dontSendNotification);

    startTimerHz(60);
    processor.analysis.editorCount.fetch_add(1);
    processor.analysis.active.store(true, std::memory_order_release);
}

QN02RackPanel::~QN02RackPanel()
{
    readout.removeMouseListener(&doubleClick);
    if (processor.analysis.editorCount.fetch_sub(1) == 1)
        processor.analysis.active.store(false, std::memory_order_release);
    stopTimer();
    setLookAndFeel(nullptr);
    requestWindowSizeMenu = nullptr;
    pollEditorScale = nullptr;
}

void QN02RackPanel::loadArtwork()
{
    const auto texture = korvale::findModuleResource("StainlessFineHorizontal_png");
    faceplateTexture = qn01::sharedFaceplateTexture(texture.data, texture.size);

    const auto header = korvale::findModuleResource("QN02_header_svg");
    qn01::loadHeaderArtwork(headerArtwork, header.data, header.size);
    const auto headerBounds = headerArtwork.model.getBounds().getUnion(headerArtwork.word.getBounds());
    headerTransform = juce::AffineTransform::translation(headerLeft - headerArtwork.model.getBounds().getX(),
                                                         headerTop - headerBounds.getY());

    const auto footer = korvale::findModuleResource("Korvale_footer_svg");
    qn01::loadFooterArtwork(footerArtwork, footer.data, footer.size);
}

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
        if (row.primary)
        {
            knob.setBounds(row.centreX - 45, row.centreY - 44, 90, 89);
            caption.setBounds(row.centreX - 49, row.centreY + 50, 98, 15);
        }
        else
        {
            knob.setBounds(row.centreX - 41, row.centreY - 34, 82, 69);
            caption.setBounds(row.centreX - 49, row.centreY + 34, 98, 15);
        }
    }

    // OUTPUT is the gain knob, smaller and lower.
    auto& output = knobs[numKnobs - 1];
    output.setBounds(1036, 234, 60, 60);
    output.getProperties().set("qnGainKnob", true);
    knobCaptions[numKnobs - 1].setText("OUTPUT", juce::dontSendNotification);
    knobCaptions[numKnobs - 1].setBounds(1026, 300, 80, 14);

    inputTrim = std::make_unique<qn01::InputTrimControl>(processor.parameters, lookAndFeel.monoFont(10.0f), "input",
                                                         juce::String());
    inputTrim->setTitle("Input trim");
    inputTrim->setBounds(952, 215, 30, 101);
    addAndMakeVisible(*inputTrim);
}

void QN02RackPanel::buildControls()
{
    powerButton.roundLeft = true;
    powerButton.setToggleState(true, juce::dontSendNotification);
    powerButton.setBounds(0, 0, 39, 27);
    powerButton.setTransform(juce::AffineTransform::scale(1.2f).translated(1094.2f, 17.0f));
    addAndMakeVisible(powerButton);

    static const char* const pageNames[] = { "Transients", "Shape", "Detect", "Colour" };
    for (int i = 0; i < 4; ++i)
    {
        auto mark = std::make_unique<qn01::screen::NavMark>(pageNames[i]);
        mark->setTooltip("Show the " + juce::String(pageNames[i]).toLowerCase().replaceCharacter('_', ' ') + " page.");
        mark->setBounds(541 + 18 * i, 21, 18, 10);
        addAndMakeVisible(*mark);
        navMarks[static_cast<std::size_t>(i)] = std::move(mark);
    }
    previousPageButton.setBounds(401, 96, 16, 24);
    nextPageButton.setBounds(739, 96, 16, 24);
    lockButton.setBounds(717, 31, 16, 16);
    int iconX = 713;
    for (auto* icon : { &aboutButton, &presetsButton, &saveButton, &redoButton, &undoButton })
    {
        icon->setBounds(iconX, 171, 20, 20);
        iconX -= 23;
    }
    abButton.setBounds(592, 171, 26, 20);
    for (juce::Component* c :
         { static_cast<juce::Component*>(&previousPageButton), static_cast<juce::Component*>(&nextPageButton),
           static_cast<juce::Component*>(&lockButton), static_cast<juce::Component*>(&aboutButton),
           static_cast<juce::Component*>(&presetsButton), static_cast<juce::Component*>(&saveButton),
           static_cast<juce::Component*>(&redoButton), static_cast<juce::Component*>(&undoButton),
           static_cast<juce::Component*>(&abButton) })
        addAndMakeVisible(c);

    // The selectors take the small knobs' radius: CONTOUR's slider area, halved, less its rim.
    const auto contourArea = lookAndFeel.getSliderLayout(knobs[8]).sliderBounds;
    selectorRadius = static_cast<float>(std::min(contourArea.getWidth(), contourArea.getHeight())) / 2.0f - 7.0f;
    for (auto* selector : { &focusSelector, &driveTargetSelector })
    {
        selector->setKnobRadius(selectorRadius);
        addAndMakeVisible(*selector);
    }
    focusSelector.setBounds(330, 202, 157, 106);
    driveTargetSelector.setBounds(674, 202, 157, 106);
    focusCaption.setText("FOCUS", juce::dontSendNotification);
    focusCaption.setBounds(377, 289, 100, 15);
    driveTargetCaption.setText("DRIVE TARGET", juce::dontSendNotification);
    driveTargetCaption.setBounds(676, 289, 116, 15);
    for (auto* caption : { &focusCaption, &driveTargetCaption })
    {
        caption->setFont(qn01::mediumFont(11.0f));
        caption->setJustificationType(juce::Justification::centred);
        addAndMakeVisible(*caption);
    }

    // The switch plate plus its label rows, to whole units (ties to even): 58 x 57.
    const qn01::ThumbSwitchStyle style;
    const int switchWidth = static_cast<int>(std::nearbyint(style.plateWidth()));
    const int switchHeight = static_cast<int>(std::nearbyint(style.plateHeight() + 30.0f));
    triggerSwitch.setThumbSwitchFont(qn01::mediumFont(11.0f));
    triggerSwitch.setBounds(801, 86, switchWidth + 4, switchHeight);
    deltaSwitch.setThumbSwitchFont(qn01::mediumFont(11.0f));
    deltaSwitch.style.upLampColour = juce::Colour(0xff42b9ff);
    deltaSwitch.style.downLampColour = juce::Colours::transparentBlack;
    deltaSwitch.setBounds(875, 236, switchWidth + 4, switchHeight);
    addAndMakeVisible(triggerSwitch);
    addAndMakeVisible(deltaSwitch);

    placeAboutLinks();
}

void QN02RackPanel::placeAboutLinks()
{
    qn01::placeAboutLinks({ &manualLink, &noticesLink, &supportLink });
    for (auto* link : { &manualLink, &noticesLink, &supportLink })
        addChildComponent(*link);
}

void QN02RackPanel::mouseDown(const juce::MouseEvent& e)
{
    // Only a right press on the faceplate itself: children answer their own presses.
    if (e.mods.isRightButtonDown() && e.originalComponent == this && requestWindowSizeMenu)
        requestWindowSizeMenu();
}
