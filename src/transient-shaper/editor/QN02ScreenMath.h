#pragma once

// The numbers behind the QN-02 screen pages: level and gain scales, the target curve, the
// smoothed hit traces and where things sit on the plot. Plain functions, so the pages and the
// timer's repaint decision share one definition of each.
//     const float y = 117.0f - qn02::screen::unit(qn02::screen::decibels(level), 30.0f) * 56.0f;
#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

namespace qn02::screen
{
// The plot's horizontal axis and its bar columns.
constexpr float plotLeft = 448.0f;
constexpr float plotWidth = 282.0f;
constexpr float columnStep = 0.47f;
constexpr float columnWidth = 0.52f;
// What the timer repaints of the screen: the whole bezel, or only the plot.
inline const juce::Rectangle<int> plotArea { 419, 49, 316, 116 };

// A linear level in dB, -100 for silence and below.
float decibels(float value);
// A level in dB on an r-dB scale: 0 at -r dB, 1 at 0 dB.
float unit(float db, float range);
// A gain in dB on the gain lanes: +12 dB up and -24 dB down on the same height, clamped.
float gainNorm(float gainDb);

// The raw sound parameters the pages draw from.
struct ShapeParameters
{
    float strike = 0.0f, body = 0.0f, tail = 0.0f, amount = 100.0f, contour = 0.0f;
    float strikeTime = 10.0f, bodyTime = 80.0f, tailTime = 250.0f;
};

// The time span a hit is drawn over, in ms.
float shapeSpanMs(const ShapeParameters& p);
// The strike, body and tail weights of the engine's segments at t ms after a hit.
std::array<float, 3> targetWeightsAt(const ShapeParameters& p, float timeMs);
// The target gain in dB at t ms after a hit.
float targetGainAt(const ShapeParameters& p, float timeMs);
// A hit trace held and smoothed for drawing: a decaying peak hold, a short maximum and a
// growing moving mean.
std::vector<float> smoothHitTrace(const float* values, int count);

// x of t ms on a square-root time axis starting at left, width wide, that ends at span.
float sqrtTimeX(float timeMs, float spanMs, float left, float width);
// x of a frequency on the focus band (20 Hz to 20 kHz, logarithmic).
float focusBandX(float hertz);
// The band a FOCUS value picks, in Hz: Full, Low, Mid, High.
std::pair<float, float> focusBandOf(int focus);
// The names of the FOCUS and DRIVE TARGET positions ("Full", "Low", "Mid", "High"; "All",
// "Strike", "Body", "Tail"), a position out of 0..3 taken as the nearest end.
juce::String focusName(int focus);
juce::String driveTargetName(int driveTarget);

// The strip of plot the timer repaints when the bar's write column moved from lastColumn to
// newestColumn: one rectangle, or two when the bar wrapped. Returns how many it filled. widen
// grows it on both sides, for marks drawn wider than their column (hit markers).
int barStripAreas(int lastColumn, int newestColumn, std::array<juce::Rectangle<int>, 2>& areas, int widen = 0);
// How far beyond its column a column's marks change pixels: a hit marker's triangle (2.2 units
// each side) with its smoothed edge, and the screen's colour fringe beside that.
constexpr int hitMarkerReach = 3;
} // namespace qn02::screen
