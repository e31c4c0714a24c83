#pragma once

#include "ui/editor/RackLayout.h"
#include "ui/screen/ScreenLayout.h"

#include <array>

// Fixed places of the QN-02 faceplate, in its 1160 x 329 design coordinates, beside the ones
// both faceplates share (rackLayout) and the screen's (ScreenLayout).
namespace qn02::panelLayout
{
using namespace qn01::rackLayout;

// A small knob's caption hangs this far below its centre.
constexpr int smallCaptionOffsetY = 34;

// The rotary selectors under the screen, and their engraved captions.
inline const juce::Rectangle<int> focusSelectorBounds { 330, 202, 157, 106 };
inline const juce::Rectangle<int> driveTargetSelectorBounds { 674, 202, 157, 106 };
inline const juce::Rectangle<int> focusCaptionBounds { 377, 289, 100, 15 };
inline const juce::Rectangle<int> driveTargetCaptionBounds { 676, 289, 116, 15 };
// A selector's knob is as large as the small knobs' body: their slider area, halved, less
// this rim.
constexpr float selectorRimWidth = 7.0f;

// The thumb switches' top-left corners; they take the default switch size.
constexpr juce::Point<int> triggerSwitchOrigin { 801, 86 };
constexpr juce::Point<int> deltaSwitchOrigin { 875, 236 };

// The page marks' names (and titles), main page by main page.
constexpr std::array<const char*, 4> navMarkNames { "Transients", "Shape", "Detect", "Colour" };

// The COLOUR page's two toggles and the DETECT page's sensitivity.
inline const juce::Rectangle<int> safetyClipBounds { 630, 44, 100, 12 };
inline const juce::Rectangle<int> driveCompBounds { 630, 56, 100, 12 };
inline const juce::Rectangle<int> sensitivityBounds { 544, 151, 100, 12 };
} // namespace qn02::panelLayout
