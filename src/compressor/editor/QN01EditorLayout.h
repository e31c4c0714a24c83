#pragma once

#include "compressor/editor/QN01Editor.h"
#include "ui/screen/ScreenLayout.h"

#include <array>

// Fixed data of the QN-01 faceplate, in its 1160 x 329 design coordinates.
namespace qn01::editorLayout
{
constexpr int designWidth = 1160;
constexpr int designHeight = 329;

// Knob centres by parameter-table index; the output knob (12) has bounds of its own.
struct KnobPlace
{
    int centreX;
    int centreY;
};

constexpr std::array<KnobPlace, QN01Editor::knobCount> knobCentres { {
    { 75, 115 },
    { 192, 115 },
    { 68, 266 },
    { 156, 266 },
    { 310, 115 },
    { 245, 266 },
    { 967, 115 },
    { 482, 246 },
    { 388, 246 },
    { 671, 246 },
    { 1085, 115 },
    { 577, 246 },
    { 0, 0 },
    { 766, 246 },
} };

// The page a knob belongs to: touching it brings that page unless the screen is locked.
constexpr std::array<int, QN01Editor::knobCount> knobPages { 1, 1, 1, 1, 1, 1, 2, 3, 1, 3, 2, 3, 0, 0 };

// Knob and caption boxes relative to a knob's centre.
inline const juce::Rectangle<int> primaryKnobBox { -45, -44, 90, 89 };
inline const juce::Rectangle<int> smallKnobBox { -41, -34, 82, 69 };
constexpr int captionWidth = 98;
constexpr int captionHeight = 15;
constexpr int primaryCaptionOffsetY = 50;
// Small knobs on the lower row (centre y 246) caption at 279, the others at 300: the row
// of the thumb switches plus their height.
constexpr int lowerRowCentreY = 246;
constexpr int lowerRowCaptionY = 279;
constexpr int otherCaptionY = 300;

inline const juce::Rectangle<int> outputKnobBounds { 1036, 234, 60, 60 };
inline const juce::Rectangle<int> outputCaptionBounds { 1026, 300, 80, 14 };

inline const juce::Rectangle<int> powerButtonBounds { 0, 0, 39, 27 };
constexpr float powerButtonScale = 1.2f;
constexpr float powerButtonX = 1094.2f;
constexpr float powerButtonY = 17.0f; // two above the screen bezel

inline const juce::Rectangle<int> inputTrimBounds { 952, 215, 30, 101 };
constexpr juce::Point<int> sourceSwitchOrigin { 811, 86 };
constexpr int adaptiveSwitchY = 236;
// The adaptive switch is centred between the input trim and this x.
constexpr int adaptiveSwitchPartnerX = 856;

constexpr int navMarkX = 541;
constexpr int navMarkStep = 18;
inline const juce::Rectangle<int> navMarkBox { 0, 21, 18, 10 };
constexpr std::array<const char*, QN01Editor::mainPageCount> navMarkNames { "METER", "DYNAMICS", "SIDECHAIN",
                                                                            "CHARACTER" };

inline const juce::Rectangle<int> previousPageBounds { 401, 96, 16, 24 };
inline const juce::Rectangle<int> nextPageBounds { 739, 96, 16, 24 };
inline const juce::Rectangle<int> lockBounds { 717, 31, 16, 16 };
inline const juce::Rectangle<int> previousPresetBounds { 675, 33, 16, 14 };
inline const juce::Rectangle<int> nextPresetBounds { 693, 33, 16, 14 };
inline const juce::Rectangle<int> nameFieldBounds { 485, 57, 248, 18 };
inline const juce::Rectangle<int> folderChoiceBounds { 485, 82, 200, 18 };
inline const juce::Rectangle<int> newFolderFieldBounds { 485, 105, 248, 18 };
inline const juce::Rectangle<int> cancelActionBounds { 583, 140, 70, 20 };
inline const juce::Rectangle<int> saveActionBounds { 661, 140, 72, 20 };

inline const juce::Rectangle<int> safetyClipBounds { 597, 33, 112, 14 };
inline const juce::Rectangle<int> vuReferenceBounds { 445, 108, 96, 13 };
inline const juce::Rectangle<int> windowSizeBounds { 589, 33, 120, 14 };
inline const juce::Rectangle<int> linkSettingBounds { 619, 33, 90, 14 };
inline const juce::Rectangle<int> smoothPeakBounds { 501, 33, 104, 14 };
inline const juce::Rectangle<int> driveCompBounds { 609, 33, 100, 14 };
inline const juce::Rectangle<int> listenBounds { 643, 127, 90, 12 };
inline const juce::Rectangle<int> slopeBounds { 623, 63, 110, 12 };
inline const juce::Rectangle<int> presetListBounds { 421, 53, 310, 111 };

// The icon row of the screen's footer, right to left: About, Presets, Save, Redo, Undo.
constexpr int iconY = 171;
constexpr int iconSize = 20;
constexpr std::array<int, 5> iconX { 713, 690, 667, 644, 621 };
inline const juce::Rectangle<int> abButtonBounds { 592, 171, 26, 20 };

// The window sizes the menu offers, and the VU references (dBFS).
constexpr std::array<float, 5> windowScales { 0.75f, 1.0f, 1.25f, 1.5f, 2.0f };
constexpr std::array<float, 4> vuReferences { -18.0f, -14.0f, -10.0f, -8.0f };
} // namespace qn01::editorLayout
