#pragma once

#include "compressor/QN01Processor.h"
#include "compressor/editor/ColourView.h"
#include "compressor/editor/DynamicsView.h"
#include "compressor/editor/MeterPageInk.h"
#include "compressor/editor/QN01HelpTable.h"
#include "compressor/editor/QN01VuMeter.h"
#include "shared/ParameterIndex.h"
#include "shared/PresetEntry.h"
#include "ui/controls/InputTrimControl.h"
#include "ui/controls/PowerButton.h"
#include "ui/controls/RackSlider.h"
#include "ui/controls/ThumbSwitch.h"
#include "ui/editor/EditorClocks.h"
#include "ui/editor/PresetBrowserPage.h"
#include "ui/editor/PresetSavePage.h"
#include "ui/editor/ProcessorFollow.h"
#include "ui/editor/ScreenChrome.h"
#include "ui/editor/VBlankTicks.h"
#include "ui/faceplate/FaceplateArtwork.h"
#include "ui/faceplate/FaceplateCache.h"
#include "ui/kit/RackLookAndFeel.h"
#include "ui/knobs/BodyCache.h"
#include "ui/knobs/RotaryKnobDrawing.h"
#include "ui/screen/EditorLedMeters.h"
#include "ui/screen/LedMeter.h"
#include "ui/screen/MeterStaleness.h"
#include "ui/screen/PresetList.h"
#include "ui/screen/ScreenButtons.h"
#include "ui/screen/ScreenControls.h"
#include "ui/screen/ScreenTextButtons.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <utility>

// The QN-01 editor: the 1160 x 329 faceplate with its knobs, fader, switches and power
// button around the screen, whose seven pages carry meters, curves, settings, the preset
// browser, the save form and the web links. Scaled as a whole by the window size times the
// host's scale. Message thread only.
class QN01Editor : public juce::AudioProcessorEditor, public juce::TooltipClient, public juce::Timer
{
public:
    // Screen pages: 0-3 are the main pages the processor keeps, the rest are never stored.
    using Page = int;
    static constexpr Page meterPage = 0;
    static constexpr Page dynamicsPage = 1;
    static constexpr Page sidechainPage = 2;
    static constexpr Page characterPage = 3;
    static constexpr Page presetsPage = 4;
    static constexpr Page aboutPage = 5;
    static constexpr Page savePage = 6;
    static constexpr int mainPageCount = 4;

    // What the readout line shows: 0-13 a knob (by parameter-table index), or one of these.
    using ReadoutSource = unsigned;
    static constexpr ReadoutSource sidechainSourceReadout = 14;
    static constexpr ReadoutSource adaptiveReadout = 15;
    static constexpr ReadoutSource powerReadout = 16;
    static constexpr ReadoutSource messageReadout = 17;
    static constexpr ReadoutSource inputTrimReadout = 18;

    static constexpr size_t knobCount = QN01Processor::numParameterSpecs;
    static constexpr size_t outputKnob = korvale::indexOfParameter(compressorParameterTable, "output");
    static_assert(outputKnob < knobCount);

    // Calls its function on a double-click of the component it listens to (the readout's).
    using DoubleClick = qn01::DoubleClick;

    explicit QN01Editor(QN01Processor& owner);
    ~QN01Editor() override;

    void mouseDown(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;
    void paintOverChildren(juce::Graphics& g) override;
    void resized() override;
    void setScaleFactor(float newScale) override;

    juce::String getTooltip() override;
    // The help text of the painted region under a point (design coordinates), or "".
    juce::String getTooltipAt(juce::Point<int> position);

    // Pages and navigation.
    void setPage(int newPage);
    void stepPage(int delta);
    void togglePage(int pageToToggle);
    void setPageIfUnlocked(int newPage);
    void focusControl(size_t knob);
    int getPage() const noexcept { return chrome.page; }

    // The readout line.
    void showControlReadout(size_t knob);
    void showScreenMessage(const juce::String& text);
    void showInputTrimReadout();
    void showInvalidEntry();
    ReadoutSource getReadoutSource() const noexcept { return readoutSource; }

    // The timer's work; also run once by the constructor and by the sidechain source click.
    void timerCallback() override;

    // The clocks the timer reads (tests replace them).
    qn01::EditorClocks clocks;
    // Told every area the timer repaints (tests record them); empty by default.
    std::function<void(juce::Rectangle<int>)> repaintRecorder;

    // What the painter shows (tests and the shots tool read them).
    float getDisplayedGainReduction() const noexcept { return displayedGainReduction; }
    float getKeyLevelDb() const noexcept { return keyLevelDb; }
    float getKeyLamp() const noexcept { return keyLamp; }
    // The module's faceplate images, which every QN-01 editor draws (message thread only).
    static qn01::SharedFaceplate& sharedFaceplate();
    int getFaceplateRenderCount() const { return sharedFaceplate().renderCount(); }
    // Renders the static faceplate into g, scaled to its pixels (benchmarks time it).
    void renderFaceplateInto(juce::Graphics& g) { renderFaceplate(g); }

    // Meter geometry of the METER page.
    static VuGeometry getVuGeometry();
    float getVuNeedleAngle() const;
    static juce::Rectangle<int> getVuNeedleBounds(float angle);
    static juce::Rectangle<int> getGrBarBounds();
    static juce::Rectangle<int> getGrValueBounds();

    // Window size and VU reference.
    void applyScale();
    void applyWindowSize(float scale);
    void showWindowSizeMenu();
    void showVuReferenceMenu();
    float setVuReference(float dBFS);

    // The A/B button's right click: "Copy A to B" (or B to A).
    void showABCopyMenu();

    // Follows a window size or VU reference stored in the processor (a restored project,
    // another editor of the instance); the timer runs it every second tick.
    void followStoredWindowSettings();

private:
    // Value entry over the readout line, for a knob or the input trim.
    void openValueEntryForKnob(size_t knob);
    void openValueEntryForTrim();
    void openValueEntry();
    void commitValueEntry();
    juce::Slider& valueEntryTarget();
    void showHoverPreview(size_t knob, bool entered);
    // Writes the readout line and counts the change (a pending restore checks the count).
    void writeReadout(ReadoutSource source, const juce::String& text);
    juce::String sidechainReadoutText() const;
    void restoreAfterInvalidEntry();

    // Construction steps.
    void buildKnobs();
    void buildValueEntry();
    void buildInputTrim();
    void buildSwitches();
    void buildScreenChrome();
    void buildPowerButton();
    void buildPresetPages();
    // What a preset action came to, as this editor says it on the readout line.
    void presetMessage(const qn01::PresetOutcome& outcome);
    void buildScreenSettings();
    void bindToggle(qn01::screen::ScreenToggle& toggle, std::unique_ptr<juce::ParameterAttachment>& attachment,
                    const char* parameterId);
    void buildViewsAndReadout();

    // The timer's steps. A tick collects what the processor published, moves the meters and
    // finishes with the rest; the first tick after a hidden stretch replays the meters' ticks
    // of the stretch first.
    void repaintArea(juce::Rectangle<int> area);
    void catchUpAfterHiddenStretch();
    // Empties the processor's VU sums and key level into inbox and reads its gain reduction.
    void collectOwnMeters(qn01::MeterInbox& inbox);
    // The meters' part of a tick at now (hi-res) and nowMs (the block counter), from the
    // inbox; true when it ran the slower half.
    bool advanceMeters(double now, juce::uint32 nowMs);
    void advanceVuMeter(double now, bool stale);
    void repaintMovedNeedle();
    void finishTick(bool slowHalf);
    // Whether the audio thread has delivered no block for a while (the plain readings are old).
    bool isMeterReadingStale() const;
    void advanceGainReduction(float reduction);
    void advanceKeyLamp(bool stale, float dt);
    void repaintChangedDisplays();
    bool screenUnchanged();

    // The SIDECHAIN page's key level reads "--" at and below this.
    static constexpr float silentKeyShownBelowDb = -90.0f;
    // Where the SIDECHAIN history draws a reduction: a NaN or negative one on the top line,
    // anything past 30 dB on the bottom one.
    static float historyPointY(float reduction);
    // The SIDECHAIN page's key lamp: its fill and outline colours.
    std::pair<juce::Colour, juce::Colour> keyLampColours() const;

    // Painting.
    void renderFaceplate(juce::Graphics& g);
    // overFaceplate: drawn by paint over the faceplate (or by the overlay on clear pixels).
    void paintScreen(juce::Graphics& g, bool overFaceplate);
    void paintFooterLine(juce::Graphics& g);
    void paintMeterPage(juce::Graphics& g);
    void paintMeterScale(juce::Graphics& g);
    void paintMeterReadings(juce::Graphics& g);
    void paintSidechainPage(juce::Graphics& g);
    void drawScreenText(juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box, float size,
                        juce::Colour colour, juce::Justification justification);
    void drawPageTitle(juce::Graphics& g, const juce::String& text);

    int hoverKnob = -1;
    ReadoutSource hoverSavedSource = 0;
    juce::String hoverSavedText;
    float hostScale = 1.0f;
    float userScale = 1.0f;
    float shownVuReference = 1.0e9f;
    QN01Processor& processor;
    RackLookAndFeel lookAndFeel;
    // The screen's arrows, marks, lock, icons, A/B, readout, value entry, ABOUT widgets and
    // tooltip window.
    qn01::ScreenChrome chrome;

public:
    // The timer's pass over what it follows from the processor, with the LED meters it feeds
    // (tests read them).
    qn01::ProcessorFollow follow;
    // The PRESETS page with its loading, and the Save icon with the SAVE PRESET page: the
    // kit's owners, told this editor's messages (presetMessage).
    qn01::PresetBrowserPage presetBrowser;
    qn01::PresetSavePage presetSavePage;

private:
    HeaderArtwork headerArtwork;
    juce::AffineTransform headerTransform;
    juce::Image faceplateTexture;
    MeterPageInk meterPageInk;
    qn01::PathPair footerArtwork;
    DynamicsView dynamicsView;
    ColourView colourView;
    std::array<qn01::RackSlider, knobCount> knobs;
    std::unique_ptr<qn01::InputTrimControl> inputTrim;
    bool inputTrimDragging = false;
    std::array<juce::Label, knobCount> knobCaptions;
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, knobCount> knobAttachments;
    std::array<bool, knobCount> knobDragging {};
    qn01::ThumbSwitch adaptiveSwitch { "Adaptive recovery", "ON", "OFF", true };
    std::unique_ptr<juce::ParameterAttachment> adaptiveAttachment;
    pellic::bar::PowerButton powerButton { "On" };
    std::unique_ptr<juce::ParameterAttachment> bypassAttachment;
    qn01::ThumbSwitch sourceSwitch { "Sidechain source", "INT", "EXT", false };
    std::unique_ptr<juce::ParameterAttachment> sourceAttachment;
    qn01::screen::ScreenSetting linkSetting { "Stereo link", "LINK", 100.0 };
    qn01::screen::ScreenToggle safetyClipToggle { "Safety clip", "SAFETY CLIP" };
    qn01::screen::ScreenToggle smoothPeakToggle { "Smooth peak", "SMOOTH PEAK" };
    qn01::screen::ScreenToggle driveCompToggle { "Drive comp", "DRIVE COMP" };
    qn01::screen::ScreenToggle listenToggle { "Sidechain listen", "LISTEN" };
    qn01::screen::ScreenChoice slopeChoice { "SC HPF slope", "HPF" };
    std::unique_ptr<juce::ParameterAttachment> slopeAttachment;
    // The screen toggles' bindings set the toggle without a click notification, so only a
    // user's click shows its readout message (never automation, undo or a loaded preset).
    std::unique_ptr<juce::ParameterAttachment> driveCompAttachment;
    std::unique_ptr<juce::ParameterAttachment> smoothPeakAttachment;
    qn01::screen::ScreenChoice vuReferenceChoice { "VU reference", "VU REF" };
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> linkAttachment;
    std::unique_ptr<juce::ParameterAttachment> safetyClipAttachment;
    std::array<float, 128> grHistory {};
    int grHistoryIndex = 0;
    // What the DYNAMICS, SIDECHAIN and CHARACTER pages draw, now and at the last repaint of
    // the screen.
    std::vector<float> screenStateNow, screenStateShown;
    // The readings the dynamics view paints, taken every second tick.
    DynamicsView::Readings dynamicsReadings;
    // Whether the external key reaches the detector, as the last tick found it (the SIDECHAIN
    // page shows this).
    bool keyRouted = processor.externalSidechainActive.load(std::memory_order_relaxed);
    ReadoutSource readoutSource = 0;
    size_t valueEntryKnob = outputKnob;
    bool valueEntryIsTrim = false;
    float displayedGainReduction = 0.0f;
    float keyLevelDb = -240.0f;
    float vuRms = 0.0f;
    float keyLamp = 0.0f;
    double vuMeanSquare = 0.0;
    bool blocksSinceSlowTick = false; // samples arrived since the last every-second-tick pass
    juce::uint32 keyBlockStamp = 0;   // the processor's block stamp at the last key-level pass
    qn01::MeterPacing vuPacing;       // holds the needle between the host's blocks
    double lastSlowTickMs = 0.0;
    double lastFastTickMs = 0.0;
    double lastViewTickMs = 0.0; // the character view's last tick
    float lastNeedleAngle = 1.0e9f;
    int lastGrSegments = -1;
    juce::String lastGrText;
    bool tickParity = false;
    // Raised by every write of the readout line: the restore after an invalid entry acts
    // only while the line still shows that entry's message.
    juce::uint32 readoutChangeCount = 0;
    // The control an invalid entry's message gives way to, due at a time of clocks.milliseconds.
    struct PendingRestore
    {
        bool active = false;
        juce::uint32 due = 0;
        juce::uint32 shownChange = 0;
        bool trim = false;
        size_t knob = 0;
    };
    PendingRestore invalidEntryRestore;
    // Last: the ticks stop before anything they touch goes.
    qn01::VBlankTicks ticks { *this, *this, [this] { timerCallback(); }, [this] { catchUpAfterHiddenStretch(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(QN01Editor)
};

// The float-parameter row a knob index stands for.
const QN01Processor::ParameterSpec& getParameterSpec(size_t index);
// True for the five knobs drawn large with the fluted body.
bool isPrimaryKnob(size_t index);
std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> makeSliderAttachment(
    juce::AudioProcessorValueTreeState& state, const QN01Processor::ParameterSpec& spec, juce::Slider& slider);
// Width and height of a thumb switch in its default style.
juce::Point<int> getThumbSwitchSize();
void setThumbSwitchFont(qn01::ThumbSwitch& thumbSwitch, const juce::Font& font);
// The recessed bays in the faceplate's lower corners with their rims and red accents.
void drawFaceplate(juce::Graphics& g, const juce::Image& texture);
