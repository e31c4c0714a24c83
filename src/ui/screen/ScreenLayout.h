#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <optional>

// The screen's rectangles in faceplate coordinates, the same in both editors.
struct ScreenLayout
{
    // The window with its glass: what the overlay renders, hit tests and repaints use.
    static inline const juce::Rectangle<int> bezel { 399, 19, 357, 178 };
    // Where the screen pages draw.
    static inline const juce::Rectangle<int> content { 421, 33, 312, 131 };
    // The line below the pages, and the value readout placed on it.
    static inline const juce::Rectangle<int> footer { 421, 171, 312, 20 };
    static inline const juce::Rectangle<int> readout { 421, 171, 170, 20 };

    // The screen's own buttons: page arrows, the lock, the page marks (mark i is the first
    // one moved right by navMarkStep times i), and on the footer line the icons, right to
    // left About, Presets, Save, Redo, Undo, each iconSize square, and A/B.
    static inline const juce::Rectangle<int> previousPage { 401, 96, 16, 24 };
    static inline const juce::Rectangle<int> nextPage { 739, 96, 16, 24 };
    static inline const juce::Rectangle<int> lock { 717, 31, 16, 16 };
    static inline const juce::Rectangle<int> firstNavMark { 541, 21, 18, 10 };
    static constexpr int navMarkStep = 18;
    static constexpr std::array<int, 5> iconX { 713, 690, 667, 644, 621 };
    static constexpr int iconY = 171;
    static constexpr int iconSize = 20;
    static inline const juce::Rectangle<int> abButton { 592, 171, 26, 20 };

    // PRESETS: the list and the step buttons on the title line.
    static inline const juce::Rectangle<int> presetList { 421, 53, 310, 111 };
    static inline const juce::Rectangle<int> previousPreset { 675, 33, 16, 14 };
    static inline const juce::Rectangle<int> nextPreset { 693, 33, 16, 14 };
    // SAVE PRESET: the fields and choice right of their captions, the actions bottom right.
    static inline const juce::Rectangle<int> nameField { 485, 57, 248, 18 };
    static inline const juce::Rectangle<int> folderChoice { 485, 82, 200, 18 };
    static inline const juce::Rectangle<int> newFolderField { 485, 105, 248, 18 };
    static inline const juce::Rectangle<int> cancelAction { 583, 140, 70, 20 };
    static inline const juce::Rectangle<int> saveAction { 661, 140, 72, 20 };
    // ABOUT: the window-size choice on the title line.
    static inline const juce::Rectangle<int> windowSizeChoice { 589, 33, 120, 14 };
};

namespace qn01
{
// The screen window under the pages: bezel frame, backlit fill, pixel grid, edge shading.
// toPixels (user coordinates to pixels, as qn01::drawPathShadow takes it) lets the frame's
// shadow skip the pixels it leaves untouched.
void drawScreenWindow(juce::Graphics& g, std::optional<juce::AffineTransform> toPixels = std::nullopt);

// The glass over the screen: sheen, two reflection streaks, scanlines, vignette and rims.
void drawScreenGlass(juce::Graphics& g);

// The screen's shape: the bezel with rounded corners, which the pages' fringe and the glass
// are clipped to.
juce::Path screenShape();

// Clips g to the screen's shape. A clip already well inside the shape (clear of its rounded
// corners and its anti-aliased edges), where the shape covers every pixel whole, is left as it
// is: the same pixels, without cutting the clip against an edge table of the whole screen.
void clipToScreenShape(juce::Graphics& g);

// The glass's layers in drawing order; drawScreenGlassLayers draws those from first up to
// (not including) end. The layers up to the vignette lie inside the screen's shape: without
// clipToScreen they are drawn unclipped, for a caller that clips them itself.
enum ScreenGlassLayer
{
    glassSheen,
    glassStreaks,
    glassScanlines,
    glassVignette,
    glassInnerEdge,
    glassTopHighlight,
    glassRimLight,
    glassLayerCount
};
void drawScreenGlassLayers(juce::Graphics& g, ScreenGlassLayer first, ScreenGlassLayer end, bool clipToScreen);

// The same glass (within 2 levels) from images rendered once per physical pixel scale and
// kept for the module (message thread only): what the overlay draws on every screen repaint.
void drawCachedScreenGlass(juce::Graphics& g);
} // namespace qn01
