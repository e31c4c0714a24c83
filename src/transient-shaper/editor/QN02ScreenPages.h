#pragma once

// The QN-02 screen pages: what they show (ScreenView, plain values), the pen for their texts
// and lines, the bar grid and hit markers, and the page painters themselves (faceplate
// coordinates). The painters read the view and nothing else, so a page can be drawn from a
// table of values without a panel.
#include "transient-shaper/editor/QN02HitDisplayCopy.h"
#include "transient-shaper/editor/QN02ScreenMath.h"
#include "ui/kit/RackLookAndFeel.h"

namespace qn02::screen
{
// How the page painters place their texts in a box: vertically centred, then left, right or
// centred.
constexpr auto left = juce::Justification::centredLeft;
constexpr auto right = juce::Justification::centredRight;
constexpr auto centred = juce::Justification::centred;

// The screen's pages: the four main pages, then PRESETS, ABOUT and SAVE PRESET.
enum ScreenPage
{
    transients,
    shape,
    detect,
    colour,
    presets,
    about,
    savePreset,
    screenPageCount
};

// What the screen shows, taken from the panel each time the screen paints: the timer's copies
// of the hit analysis, the switches and selectors, the raw sound parameters.
struct ScreenView
{
    explicit ScreenView(const QN02HitDisplayCopy& copies) : hits(copies) {}

    const QN02HitDisplayCopy& hits;
    int page = 0;
    bool externalTrigger = false; // TRIGGER on EXT
    bool keyRouted = false;       // a key reaches the sidechain input
    bool delta = false;           // DELTA on
    int focus = 0;                // FOCUS position, 0..3
    int driveTarget = 0;          // DRIVE TARGET position, 0..3
    float beatsPerBar = 4.0f;
    bool activityLit = false; // the TRIG lamp: a hit arrived lately
    ShapeParameters shape;
    float drivePercent = 0.0f;
};

// The trigger status on the title line of the main pages, and whether it is drawn in blue
// (DELTA on, or EXT without a routed key).
struct ScreenStatus
{
    juce::String text;
    bool emphasised = false;
};
ScreenStatus screenStatus(const ScreenView& view);

struct ScreenPen
{
    juce::Graphics& g;
    const RackLookAndFeel& lookAndFeel;

    // A page text, skipped when the clip misses it.
    void text(const juce::String& s, float x, float y, float w, float h, float size, juce::Colour colour,
              juce::Justification justification) const;
    void line(float x1, float y1, float x2, float y2, float width, juce::Colour colour) const;
};

// Screen ink and blue at an alpha.
juce::Colour ink(float alpha);
juce::Colour blue(float alpha);

// The bar's beat lines from y 58 to bottom, with beat numbers below when asked.
void drawBarGrid(const ScreenPen& pen, float beatsPerBar, float bottom, bool withNumbers);
void drawHitMarker(const ScreenPen& pen, float x, float alpha, float bottom);
// The gain lane's name and range at the left of the plot (TRANSIENTS and SHAPE).
void drawGainLabels(const ScreenPen& pen);

// The screen content of view.page in the content and footer: title, status and page of the
// main pages, ABOUT's texts, and the footer's rule (PRESETS and SAVE PRESET paint their own
// texts).
void paintScreen(const ScreenPen& pen, const ScreenView& view);
void paintTransientsPage(const ScreenPen& pen, const ScreenView& view);
void paintDetectPage(const ScreenPen& pen, const ScreenView& view);
void paintShapePage(const ScreenPen& pen, const ScreenView& view);
void paintColourPage(const ScreenPen& pen, const ScreenView& view);
} // namespace qn02::screen
