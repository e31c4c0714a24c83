#pragma once

#include "compressor/editor/QN01Editor.h"
#include "ui/editor/RackLayout.h"
#include "ui/screen/ScreenLayout.h"

#include <array>

// Fixed data of the QN-01 faceplate, in its 1160 x 329 design coordinates.
namespace qn01::editorLayout
{
using namespace qn01::rackLayout;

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

// Small knobs on the lower row (centre y 246) caption at 279, the others at 300: the row
// of the thumb switches plus their height.
constexpr int lowerRowCentreY = 246;
constexpr int lowerRowCaptionY = 279;
constexpr int otherCaptionY = 300;

constexpr juce::Point<int> sourceSwitchOrigin { 811, 86 };
constexpr int adaptiveSwitchY = 236;
// The adaptive switch is centred between the input trim and this x.
constexpr int adaptiveSwitchPartnerX = 856;

constexpr std::array<const char*, QN01Editor::mainPageCount> navMarkNames { "METER", "DYNAMICS", "SIDECHAIN",
                                                                            "CHARACTER" };

inline const juce::Rectangle<int> safetyClipBounds { 597, 33, 112, 14 };
inline const juce::Rectangle<int> vuReferenceBounds { 445, 108, 96, 13 };
inline const juce::Rectangle<int> linkSettingBounds { 619, 33, 90, 14 };
inline const juce::Rectangle<int> smoothPeakBounds { 501, 33, 104, 14 };
inline const juce::Rectangle<int> driveCompBounds { 609, 33, 100, 14 };
inline const juce::Rectangle<int> listenBounds { 643, 127, 90, 12 };
inline const juce::Rectangle<int> slopeBounds { 623, 63, 110, 12 };

// The window sizes the menu offers, and the VU references (dBFS).
constexpr std::array<float, 5> windowScales { 0.75f, 1.0f, 1.25f, 1.5f, 2.0f };
constexpr std::array<float, 4> vuReferences { -18.0f, -14.0f, -10.0f, -8.0f };
} // namespace qn01::editorLayout
