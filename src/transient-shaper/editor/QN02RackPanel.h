#pragma once

#include "shared/ParameterIndex.h"
#include "shared/PresetEntry.h"
#include "transient-shaper/HitAnalysis.h"
#include "transient-shaper/QN02Processor.h"
#include "transient-shaper/editor/HitAnalysisClaim.h"
#include "transient-shaper/editor/QN02HitDisplayCopy.h"
#include "transient-shaper/editor/QN02ScreenPages.h"
#include "ui/controls/InputTrimControl.h"
#include "ui/controls/PowerButton.h"
#include "ui/controls/RackSlider.h"
#include "ui/controls/RotarySelector.h"
#include "ui/controls/ThumbSwitch.h"
#include "ui/editor/EditorClocks.h"
#include "ui/editor/HelpTable.h"
#include "ui/editor/PresetBrowserPage.h"
#include "ui/editor/PresetSavePage.h"
#include "ui/editor/ProcessorFollow.h"
#include "ui/editor/ScreenChrome.h"
#include "ui/editor/VBlankTicks.h"
#include "ui/faceplate/FaceplateArtwork.h"
#include "ui/faceplate/FaceplateCache.h"
#include "ui/kit/RackLookAndFeel.h"
#include "ui/screen/EditorLedMeters.h"
#include "ui/screen/LedMeter.h"
#include "ui/screen/PresetList.h"
#include "ui/screen/ScreenButtons.h"
#include "ui/screen/ScreenControls.h"
#include "ui/screen/ScreenTextButtons.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace qn02
{
// QN-02's help table: the rows both editors share around the transient shaper's own.
const qn01::HelpTable& helpTable();
} // namespace qn02

// The whole visible QN-02 editor: a 1160 x 329 faceplate with eleven knobs, the input trim,
// the power button, two rotary selectors, two thumb switches and the screen with its pages,
// buttons, settings, preset browser, save form and links. Every child has fixed bounds in
// faceplate units; QN02Editor scales the panel as a whole.
class QN02RackPanel : public juce::Component, public juce::TooltipClient, private juce::Timer
{
public:
    // Screen pages: the four main pages (kept in the processor), then the three others.
    enum Page
    {
        transientsPage = qn02::screen::transients,
        shapePage = qn02::screen::shape,
        detectPage = qn02::screen::detect,
        colourPage = qn02::screen::colour,
        presetsPage = qn02::screen::presets,
        aboutPage = qn02::screen::about,
        savePresetPage = qn02::screen::savePreset,
        numPages = qn02::screen::screenPageCount
    };

    // What the readout shows: 0..11 the knob parameters in the processor's table order,
    // then the selectors and switches.
    enum ControlId
    {
        inputControl = static_cast<int>(korvale::indexOfParameter(transientParameterTable, "input")),
        outputControl = static_cast<int>(korvale::indexOfParameter(transientParameterTable, "output")),
        focusControlId = QN02Processor::numParameterSpecs,
        driveTargetControl,
        triggerControl,
        deltaControl,
        numControls
    };
    static_assert(inputControl < QN02Processor::numParameterSpecs && outputControl < QN02Processor::numParameterSpecs);

    static constexpr int numKnobs = 11;
    static constexpr int panelWidth = 1160;
    static constexpr int panelHeight = 329;

    struct KnobRow
    {
        const char* name;
        bool primary;
        int centreX, centreY;
        int controlId;
    };
    // Construction order of the knobs.
    static const std::array<KnobRow, numKnobs> knobTable;
    static const std::array<const char*, numControls> controlDisplayNames;
    static const std::array<int, numControls> controlPageTable;

    explicit QN02RackPanel(QN02Processor& processor);
    ~QN02RackPanel() override;

    void mouseDown(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;
    void paintOverChildren(juce::Graphics& g) override;
    juce::String getTooltip() override;
    // The panel's own tooltip for a point in panel coordinates (meters, screen pages).
    juce::String tooltipAt(juce::Point<int> position) const;

    // Pages and readout.
    void setPage(int page);
    int getPage() const noexcept { return chrome.page; }
    void focusControl(int id, bool userAction);
    juce::String getControlValueText(int id);
    // The readout's line for a control: its name, the gap, its value.
    juce::String controlReadoutText(int id);
    juce::String getFocusName() const;
    juce::String getDriveTargetName() const;
    juce::Slider* findControlSlider(int id);
    void beginValueEntry();
    void applyTypedValue(int id, const juce::String& text);
    // Shows text on the readout line for durationMs; a user action or the deadline ends it.
    void showMessage(const juce::String& text, int durationMs);
    // How long a message about a setting or a refused entry stays on the readout.
    static constexpr int shortMessageMs = 1500;
    bool isMessagePending() const;
    juce::String readoutText() const { return chrome.readout.getText(); }
    // The readout's double-click listener (it opens value entry), the chrome's.
    using DoubleClick = qn01::DoubleClick;

    // The clocks the timer reads and the readout's message deadlines run on (tests replace them).
    qn01::EditorClocks clocks;

    // One timer tick, as the 60 Hz timer runs it.
    void tick() { timerCallback(); }
    // Whether the panel's own 60 Hz timer runs: in a window it stands still, and the window's
    // vertical-blank callbacks run the tick.
    bool isTickTimerRunning() const { return isTimerRunning(); }

    // The faceplate images every QN-02 editor of the module draws (message thread only): a
    // second editor, or the same one reopened, draws them without rendering again.
    static qn01::SharedFaceplate& sharedFaceplate();
    // The static faceplate, rendered once per physical scale.
    void renderFaceplate(juce::Graphics& g);
    // The span of a hit on the SHAPE and COLOUR pages, in ms.
    float getShapeSpanMs() const;

    // What the timer gathers for the screen: the copies of the processor's hit analysis, and
    // the ticks the TRIG lamp stays lit (tests and benchmarks write them).
    QN02HitDisplayCopy hitDisplay;
    int activityTicks = 0;

    // The editor's hooks: its window-size menu, and following a scale the processor stores.
    std::function<void()> requestWindowSizeMenu;
    std::function<void()> pollEditorScale;

private:
    qn01::RotarySelector focusSelector;
    qn01::RotarySelector driveTargetSelector;
    juce::Label focusCaption;
    juce::Label driveTargetCaption;
    qn01::ThumbSwitch triggerSwitch;
    qn01::ThumbSwitch deltaSwitch;

    QN02Processor& processor;

public:
    RackLookAndFeel lookAndFeel;
    // The screen's arrows, marks, lock, icons, A/B, readout, value entry, ABOUT widgets and
    // tooltip window, and the timer's pass over what it follows from the processor.
    qn01::ScreenChrome chrome;
    qn01::ProcessorFollow follow;
    // The PRESETS page with its loading, and the Save icon with the SAVE PRESET page: the
    // kit's owners, told this panel's messages (presetMessage). The answers of their menus,
    // the file dialog and the replace question can be given without a window.
    qn01::PresetBrowserPage presetBrowser;
    qn01::PresetSavePage presetSavePage;

private:
    juce::Image faceplateTexture;
    qn01::PathPair footerArtwork;
    HeaderArtwork headerArtwork;
    juce::AffineTransform headerTransform;
    float selectorRadius = 27.5f;
    double lastTickMs = 0.0;
    juce::uint32 messageDeadline = 0;
    bool messageActive = false;

    // Timer bookkeeping.
    std::vector<float> lastParameterValues;
    int lastRepaintPage = -1;
    int lastSwitchFlags = -1;

    std::array<qn01::RackSlider, numKnobs> knobs;
    std::array<juce::Label, numKnobs> knobCaptions;
    std::unique_ptr<qn01::InputTrimControl> inputTrim;
    pellic::bar::PowerButton powerButton { "On" };
    // The knobs' and selectors' bindings; the switches' and the power button's, each click
    // of which is one undo step of its own.
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, numKnobs> knobAttachments;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> focusAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> driveTargetAttachment;
    std::unique_ptr<juce::ParameterAttachment> bypassAttachment;
    std::unique_ptr<juce::ParameterAttachment> triggerAttachment;
    std::unique_ptr<juce::ParameterAttachment> deltaAttachment;
    int shownControl = 0;
    int valueEntryControl = 0;
    // From the processor's count, so an editor opened on a counting instance starts dark.
    std::int64_t lastHitCounter = processor.hitCounter.load();
    qn01::screen::ScreenToggle safetyClipToggle { "Safety clip", "SAFETY CLIP" };
    std::unique_ptr<juce::ParameterAttachment> safetyClipAttachment;
    qn01::screen::ScreenToggle driveCompToggle { "Drive comp", "DRIVE COMP" };
    std::unique_ptr<juce::ParameterAttachment> driveCompAttachment;
    qn01::screen::ScreenSetting sensitivitySetting { "Sensitivity", "SENSITIVITY", 50.0 };
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> sensitivityAttachment;
    int hoverControl = -1;
    int hoverSavedControl = 0;
    juce::String hoverSavedText;

    // The screen content of the current page (faceplate coordinates), and what it shows.
    void paintScreen(juce::Graphics& g);
    qn02::screen::ScreenView screenView() const;
    qn02::screen::ShapeParameters shapeParameters() const;

    void timerCallback() override;
    // The first tick after a hidden stretch.
    void catchUpAfterHiddenStretch();
    // The meters' and the TRIG lamp's part of a tick at now (hi-res) and nowMs (the block
    // counter), from the inbox; the rest of the tick.
    void advanceMeters(double now, juce::uint32 nowMs);
    void finishTick();

    // Construction steps.
    void loadArtwork();
    void buildKnobs();
    void buildInputTrim();
    void buildSelectors();
    void buildSwitches();
    void buildPowerButton();
    void buildScreenChrome();
    void bindControls();
    void buildScreenSettings();
    // A switch or toggle bound to a parameter: each click is one complete gesture, an undo
    // step of its own.
    std::unique_ptr<juce::ParameterAttachment> bindButton(juce::Button& button, const char* parameterId,
                                                          bool onWhenHigh);

    // Knob hover preview: the readout shows the knob until the mouse leaves it.
    void showHoverPreview(int id, bool entering);

    // What a preset action came to, as this panel says it on the readout line.
    void presetMessage(const qn01::PresetOutcome& outcome);

    bool screenNeedsRepaint();
    const QN02Processor::ParameterSpec* specOf(int id) const;
    qn01::RackSlider* knobFor(int id);

    // The hit analysis runs while this panel shows: claimed when it opens, let go while a host
    // hides its window (the ticks tell) and when it closes.
    HitAnalysisClaim analysisClaim { processor.analysis };

    // Last: the ticks stop before anything they touch goes.
    qn01::VBlankTicks ticks { *this, *this, [this] { timerCallback(); }, [this] { catchUpAfterHiddenStretch(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(QN02RackPanel)
};
