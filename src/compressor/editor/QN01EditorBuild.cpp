// Construction, layout and teardown of the QN-01 editor.
#include "compressor/editor/QN01Editor.h"
#include "compressor/editor/QN01EditorLayout.h"

#include "shared/ModuleResources.h"
#include "ui/controls/ThumbSwitchStyle.h"
#include "ui/editor/WindowSizeMenu.h"
#include "ui/faceplate/TextureCache.h"
#include "ui/kit/EmbeddedTypefaces.h"

#include <cmath>

namespace layout = qn01::editorLayout;

namespace
{
// The preset browser's file kind for this module: the module name, the preset extension and the
// text appended to a file name when asking to replace it.
qn01::PresetFileKind presetFileKind()
{
    return { "QN-01", ".qn01preset", " already exists. Replace it?" };
}

qn01::ScreenChrome::Names chromeNames()
{
    return { "Previous page", "Next page", layout::navMarkNames, "Modifier value", "Gain value entry", "qn-01" };
}
} // namespace

const QN01Processor::ParameterSpec& getParameterSpec(size_t index)
{
    // Precondition: index is below parameterSpecs.size(). jassert checks this only in debug
    // builds.
    jassert(index < QN01Processor::parameterSpecs.size());
    return QN01Processor::parameterSpecs[index];
}

bool isPrimaryKnob(size_t index)
{
    // These are the five primary knobs. resized gives them the large box and places their caption
    // at a fixed offset below their centre.
    return index == 0 || index == 1 || index == 4 || index == 6 || index == 10;
}

std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> makeSliderAttachment(
    juce::AudioProcessorValueTreeState& state, const QN01Processor::ParameterSpec& spec, juce::Slider& slider)
{
    // The attachment keeps the slider and the parameter named spec.id in step for as long as the
    // returned pointer lives.
    return std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(state, spec.id, slider);
}

juce::Point<int> getThumbSwitchSize()
{
    return qn01::thumbSwitchSize();
}

void setThumbSwitchFont(qn01::ThumbSwitch& thumbSwitch, const juce::Font& font)
{
    thumbSwitch.setThumbSwitchFont(font);
}

// Members are initialised in declaration order, so chrome exists before follow and both preset
// pages, which take it by reference. presetSavePage also takes presetBrowser, which is declared
// just before it.
QN01Editor::QN01Editor(QN01Processor& owner)
    : juce::AudioProcessorEditor(owner),
      processor(owner),
      chrome(*this, lookAndFeel, qn01HelpTable(), chromeNames(), qn01::linkEditorTo(owner)),
      follow(chrome),
      presetBrowser(*this, chrome, lookAndFeel, qn01HelpTable(), qn01::presetActionsFor(owner), presetFileKind(),
                    dynamicsPage),
      presetSavePage(*this, chrome, presetBrowser, lookAndFeel, qn01HelpTable(), "QN-01"),
      dynamicsView(owner),
      colourView(owner)
{
    // The processor keeps the knob bodies alive between openings of its editor.
    if (processor.knobBodyCache == nullptr)
        processor.knobBodyCache = qn01::knob::makeBodyCachePointer();

    // tooltipHost points the look and feel back at this editor. The destructor detaches the look
    // and feel again before the members are destroyed.
    setLookAndFeel(&lookAndFeel);
    lookAndFeel.tooltipHost = this;

    const auto texture = korvale::findModuleResource("StainlessFineHorizontal.png");
    faceplateTexture = qn01::sharedFaceplateTexture(texture.data, texture.size);
    const auto footer = korvale::findModuleResource("Korvale_footer.svg");
    qn01::loadFooterArtworkOnce(footerArtwork, footer.data, footer.size);
    // headerPlacement reads headerArtwork, so it must run after the header has been loaded.
    const auto header = korvale::findModuleResource("QN01_header.svg");
    qn01::loadHeaderArtworkOnce(headerArtwork, header.data, header.size);
    headerTransform = qn01::headerPlacement(headerArtwork);

    // Every control is built before setSize below triggers resized, which dereferences inputTrim
    // and positions all of these components.
    buildKnobs();
    buildValueEntry();
    buildInputTrim();
    buildSwitches();
    buildPowerButton();
    buildScreenChrome();
    buildPresetPages();
    buildScreenSettings();
    buildViewsAndReadout();

    // This restores the page the processor stored. Only pages 0-3 are ever stored there.
    setPage(processor.editorPage.load());
    setSize(layout::designWidth, layout::designHeight);

    // The stored user scale is combined with hostScale, which stays 1.0 until the host calls
    // setScaleFactor.
    userScale = processor.getEditorScale();
    qn01::applyEditorScale(*this, chrome.windowSizeChoice, userScale, hostScale);

    // A host that hides the window with the pointer over it sends no exit: the tooltip window
    // goes with the frames instead of polling the pointer for as long as the window is hidden.
    ticks.onHiddenChange = [this](bool hidden) { chrome.tooltips.setWindowHidden(hidden); };

    // One tick runs at once, so the first paint shows the processor's current state rather than
    // the members' initial values.
    timerCallback();
    startTimerHz(60);
}

QN01Editor::~QN01Editor()
{
    // The timer stops first, so no timer tick runs while the rest of teardown proceeds.
    stopTimer();
    chrome.release();
    // Listening to the key never outlives the window.
    processor.sidechainListen.store(false, std::memory_order_relaxed);
    // A component must drop its look-and-feel pointer before that object is destroyed. lookAndFeel
    // is a member, so it is detached here.
    setLookAndFeel(nullptr);
}

void QN01Editor::resized()
{
    // Every knob except output is placed around its layout centre with the primary or small box.
    // Output gets fixed bounds after the loop.
    for (size_t i = 0; i < knobCount; ++i)
    {
        if (i == outputKnob)
            continue;
        const auto centre = layout::knobCentres[i];
        const bool primary = isPrimaryKnob(i);
        const auto box = primary ? layout::primaryKnobBox : layout::smallKnobBox;
        knobs[i].setBounds(box.translated(centre.centreX, centre.centreY));
        // Small knobs on the lower row share one caption line, and all other small knobs share
        // another.
        const int captionY =
            primary ? centre.centreY + layout::primaryCaptionOffsetY
                    : (centre.centreY == layout::lowerRowCentreY ? layout::lowerRowCaptionY : layout::otherCaptionY);
        knobCaptions[i].setBounds(centre.centreX - layout::captionWidth / 2, captionY, layout::captionWidth,
                                  layout::captionHeight);
    }

    knobs[outputKnob].setBounds(layout::outputKnobBounds);
    knobCaptions[outputKnob].setBounds(layout::outputCaptionBounds);

    powerButton.setBounds(layout::powerButtonBounds);
    powerButton.setTransform(layout::powerButtonTransform());

    inputTrim->setBounds(layout::inputTrimBounds);
    const auto switchSize = getThumbSwitchSize();
    sourceSwitch.setBounds(layout::sourceSwitchOrigin.x, layout::sourceSwitchOrigin.y, switchSize.x, switchSize.y);
    // This centres the switch on the midpoint between the trim's left edge and
    // adaptiveSwitchPartnerX. For example, edges at 100 and 200 give 150, minus half the switch
    // width.
    const int adaptiveX = (layout::inputTrimBounds.getX() + layout::adaptiveSwitchPartnerX) / 2 - switchSize.x / 2;
    adaptiveSwitch.setBounds(adaptiveX, layout::adaptiveSwitchY, switchSize.x, switchSize.y);

    safetyClipToggle.setBounds(layout::safetyClipBounds);
    vuReferenceChoice.setBounds(layout::vuReferenceBounds);
    linkSetting.setBounds(layout::linkSettingBounds);
    smoothPeakToggle.setBounds(layout::smoothPeakBounds);
    driveCompToggle.setBounds(layout::driveCompBounds);
    listenToggle.setBounds(layout::listenBounds);
    slopeChoice.setBounds(layout::slopeBounds);
    // Both views take the same screen content rectangle.
    dynamicsView.setBounds(ScreenLayout::content);
    colourView.setBounds(ScreenLayout::content);
}

void QN01Editor::setScaleFactor(float newScale)
{
    // usableHostScale filters the host's factor before applyScale combines it with the user's
    // window-size scale.
    hostScale = qn01::usableHostScale(newScale);
    applyScale();
}

void QN01Editor::mouseDown(const juce::MouseEvent& e)
{
    // A click on a child component carries that child as eventComponent, so only a right click on
    // the editor's own surface opens the menu.
    if (e.mods.isRightButtonDown() && e.eventComponent == this)
        showWindowSizeMenu();
}
