#pragma once

#include "shared/PresetEntry.h"
#include "transient-shaper/HitAnalysis.h"
#include "transient-shaper/QN02Processor.h"
#include "transient-shaper/editor/QN02HitDisplayCopy.h"
#include "ui/controls/InputTrimControl.h"
#include "ui/controls/PowerButton.h"
#include "ui/controls/RackSlider.h"
#include "ui/controls/RotarySelector.h"
#include "ui/controls/ThumbSwitch.h"
#include "ui/editor/HelpTable.h"
#include "ui/editor/PresetRows.h"
#include "ui/editor/PresetSaveForm.h"
#include "ui/editor/PresetSaveWidgets.h"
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
        transientsPage = 0,
        shapePage,
        detectPage,
        colourPage,
        presetsPage,
        aboutPage,
        savePresetPage,
        numPages
    };

    // What the readout shows: 0..11 the knob parameters in the processor's table order,
    // then the selectors and switches.
    enum ControlId
    {
        inputControl = 9,
        focusControlId = 12,
        driveTargetControl = 13,
        triggerControl = 14,
        deltaControl = 15,
        numControls = 16
    };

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

    // A listener that calls its function on a double-click (the readout opens value entry).
    struct DoubleClick : juce::MouseListener
    {
        std::function<void()> function;
        void mouseDoubleClick(const juce::MouseEvent&) override
        {
            if (function)
                function();
        }
    };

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
    int getPage() const noexcept { return currentPage; }
    void focusControl(int id, bool userAction);
    juce::String getControlValueText(int id);
    juce::String getFocusName() const;
    juce::String getDriveTargetName() const;
    juce::Slider* findControlSlider(int id);
    void beginValueEntry();
    void applyTypedValue(int id, const juce::String& text);
    // Shows text on the readout line for durationMs; a user action or the deadline ends it.
    void showMessage(const juce::String& text, int durationMs);
    bool isMessagePending() const;
    juce::String readoutText() const { return readout.getText(); }

    // The millisecond counter the readout's message deadlines run on (tests replace it).
    std::function<juce::uint32()> millisecondClock = [] { return juce::Time::getMillisecondCounter(); };

    // One timer tick, as the 60 Hz timer runs it.
    void tick() { timerCallback(); }

    // The preset browser and save flow. The answers of the menus, the file dialog and the
    // replace question are public so they can be given without a window.
    void refreshPresetList();
    void showPresetLoadedMessage(int limitedCount);
    void showDynamicsAfterLoad();
    void loadPresetFromFile(const juce::File& file);
    void writePresetFile(const juce::File& file);
    void openSavePage();
    void setSaveFolder(const juce::String& folder);
    // The file SAVE writes for what the page shows; empty when there is none.
    juce::File getSaveTargetFile() const;
    // SAVE or Return on the save page; true when a preset was written.
    bool confirmSave();
    void onSavePopupResult(int itemId);
    void onFolderMenuResult(const qn01::FolderMenuChoice& choice);
    void launchPresetFileChooser(bool save);
    void onFileChooserResult(const juce::File& file, bool save);

    qn01::RotarySelector focusSelector;
    qn01::RotarySelector driveTargetSelector;
    juce::Label focusCaption;
    juce::Label driveTargetCaption;
    qn01::ThumbSwitch triggerSwitch;
    qn01::ThumbSwitch deltaSwitch;

    QN02Processor& processor;
    RackLookAndFeel lookAndFeel;
    juce::Image faceplateTexture;
    qn01::PathPair footerArtwork;
    HeaderArtwork headerArtwork;
    juce::AffineTransform headerTransform;
    float selectorRadius = 27.5f;
    // One faceplate image for every QN-02 editor of the module (message thread only): a
    // second editor, or the same one reopened, draws it without rendering again.
    static qn01::FaceplateCache& sharedFaceplate();
    double lastTickMs = 0.0;
    juce::uint32 messageDeadline = 0;
    bool messageActive = false;

    // Display copies of the processor's hit analysis, and what of the screen they repaint.
    QN02HitDisplayCopy hitDisplay;

    // Timer bookkeeping.
    qn01::LedMeterPair inMeter {};
    qn01::LedMeterPair outMeter {};
    LedMeterSegments inSegments = qn01::silentLedMeterSegments();
    LedMeterSegments outSegments = qn01::silentLedMeterSegments();
    std::vector<float> lastParameterValues;
    int lastRepaintPage = -1;
    int lastSwitchFlags = -1;
    qn01::PresetTitle presetTitle;

    std::array<qn01::RackSlider, numKnobs> knobs;
    std::array<juce::Label, numKnobs> knobCaptions;
    std::unique_ptr<qn01::InputTrimControl> inputTrim;
    pellic::bar::PowerButton powerButton { "On" };
    std::array<std::unique_ptr<qn01::screen::NavMark>, 4> navMarks;
    qn01::screen::ArrowButton previousPageButton { "Previous", false };
    qn01::screen::ArrowButton nextPageButton { "Next", true };
    qn01::screen::LockButton lockButton;
    qn01::screen::IconButton undoButton;
    qn01::screen::IconButton redoButton;
    qn01::screen::IconButton saveButton;
    qn01::screen::IconButton presetsButton;
    qn01::screen::IconButton aboutButton;
    qn01::screen::ABButton abButton;

    int currentPage = 1;
    // Slots 0..12: the knobs and the two selectors; slots 13..15: power, trigger and delta.
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, 13> sliderAttachments;
    std::array<std::unique_ptr<juce::ParameterAttachment>, 3> buttonAttachments;
    juce::Label readout;
    juce::Label valueEntry;
    DoubleClick doubleClick;
    int shownControl = 0;
    int valueEntryControl = 0;
    int activityTicks = 0;
    // From the processor's count, so an editor opened on a counting instance starts dark.
    std::int64_t lastHitCounter = processor.hitCounter.load();
    std::unique_ptr<juce::FileChooser> activeChooser;
    int lastMainPage = 0;
    qn01::screen::PresetList presetList;
    qn01::screen::ClickShield clickShield;
    PresetArray presets;
    qn01::screen::StepButton previousPresetButton { "Previous preset", false };
    qn01::screen::StepButton nextPresetButton { "Next preset", true };
    qn01::screen::ScreenTextField presetNameField { "Preset name" };
    qn01::screen::ScreenTextField newFolderField { "New folder name" };
    qn01::screen::ScreenChoice folderChoice { "Preset folder", "FOLDER" };
    qn01::screen::ScreenChoice windowSizeChoice { "Window size", "WINDOW SIZE" };
    qn01::screen::ScreenToggle safetyClipToggle { "Safety clip", "SAFETY CLIP" };
    std::unique_ptr<juce::ParameterAttachment> safetyClipAttachment;
    qn01::screen::ScreenToggle driveCompToggle { "Drive comp", "DRIVE COMP" };
    std::unique_ptr<juce::ParameterAttachment> driveCompAttachment;
    qn01::screen::ScreenSetting sensitivitySetting { "Sensitivity", "SENSITIVITY", 50.0 };
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> sensitivityAttachment;
    qn01::screen::TextAction saveAction { "SAVE" };
    qn01::screen::TextAction cancelAction { "CANCEL" };
    // The save page's folder, new-folder mode and pending replace; every target it names is
    // the processor's.
    qn01::PresetSaveForm saveForm { [&p = processor](const juce::String& folder, const juce::String& name) {
        return p.getSaveTargetFile(folder, name);
    } };
    qn01::PresetSaveWidgets saveWidgets { saveForm, presetNameField, newFolderField, folderChoice, saveAction, *this };
    std::function<void()> requestWindowSizeMenu;
    std::function<void()> pollEditorScale;
    int hoverControl = -1;
    int hoverSavedControl = 0;
    juce::String hoverSavedText;
    juce::TooltipWindow tooltipWindow { this, 700 };
    qn01::screen::ScreenLink manualLink;
    qn01::screen::ScreenLink noticesLink;
    qn01::screen::ScreenLink supportLink;

    // The screen content of the current page (faceplate coordinates).
    void paintScreen(juce::Graphics& g);
    // The static faceplate, rendered once per physical scale.
    void renderFaceplate(juce::Graphics& g);
    // The span of a hit on the SHAPE and COLOUR pages, in ms.
    float getShapeSpanMs() const;
    int bodyJobsSeen = 0;

private:
    void timerCallback() override;
    void wireControls();
    void wireKnobs();
    void wireScreen();
    void placeScreenChildren();
    void loadArtwork();
    void buildKnobs();
    void buildControls();
    void placeAboutLinks();

    // Control hooks.
    void onKnobDragStart(int id);
    void onKnobValueChange(int id);
    void onKnobDragEnd(int id);
    void onKnobRightClick(int id);
    void onKnobHover(int id, bool entering);
    void onSelectorGesture(int id);
    void onSelectorValueChange(int id);
    void onInputTrimGesture();
    void onTriggerSwitch();
    void onDeltaSwitch();
    void onPowerButton();
    void onReadoutDoubleClick();
    void onValueEntryText();
    void onValueEntryHidden();
    void triggerFromParameter(float value);
    void deltaFromParameter(float value);
    void powerFromParameter(float value);
    void safetyClipFromParameter(float value);
    void driveCompFromParameter(float value);

    // Screen hooks.
    void onPreviousPage();
    void onNextPage();
    void onNavMark(int index);
    void onPresetsButton();
    void onAboutButton();
    void onScreenLock();
    void onUndo();
    void onRedo();
    void onCancelAction();
    void onABClick();
    void onABCopy();
    void onSafetyClipChanged();
    void onDriveCompChanged();
    void onSensitivityChanged();
    void onWindowSizeClicked();

    // The preset browser and save flow.
    void onPresetRowChosen(int presetIndex, bool activated);
    void onPresetStep(qn01::screen::StepButton& button);
    void updateSaveButton();
    void onSaveClicked();
    void showFolderMenu();

    bool screenNeedsRepaint();
    const QN02Processor::ParameterSpec* specOf(int id) const;
    juce::RangedAudioParameter& parameter(const char* id) const;
    qn01::RackSlider* knobFor(int id);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(QN02RackPanel)
};
