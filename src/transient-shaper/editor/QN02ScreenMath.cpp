/*
 * Converts levels and gains to normalised heights, models the target gain curve of a hit from its
 * strike, body and tail times, smooths per-column hit traces, and maps times, frequencies and bar
 * columns to plot x positions. targetGainAt builds on targetWeightsAt, which blends the three
 * segments with smootherStep edges. The x mappings rest on plotLeft, plotWidth and columnStep, and
 * barStripAreas turns column indices into repaint rectangles. No function keeps state between
 * calls.
 */
#include "transient-shaper/editor/QN02ScreenMath.h"

#include <algorithm>
#include <cmath>

namespace qn02::screen
{
float decibels(float value)
{
    // The negated test also catches zero, negatives and NaN, since NaN fails every comparison.
    if (! (value > 0.0f))
        return -100.0f;
    // Tiny positive levels are floored too: 1e-6 gives -120 dB, returned as -100.
    return std::max(20.0f * std::log10(value), -100.0f);
}

float unit(float db, float range)
{
    // Example: unit(-15, 30) = 15 / 30 = 0.5; range must not be zero.
    return std::clamp((db + range) / range, 0.0f, 1.0f);
}

float gainNorm(float gainDb)
{
    // The two sides use different spans, so -12 dB gives -0.5 and +6 dB gives 0.5.
    if (gainDb < 0.0f)
        return -std::min(-gainDb / 24.0f, 1.0f);
    return std::min(gainDb / 12.0f, 1.0f);
}

float shapeSpanMs(const ShapeParameters& p)
{
    // With the default parameters: 10 + 80 + 1.15 × 250 = 377.5 ms.
    return p.strikeTime + p.bodyTime + 1.15f * p.tailTime;
}

namespace
{
float smootherStep(float u)
{
    u = std::clamp(u, 0.0f, 1.0f);
    // Quintic 6u^5 - 15u^4 + 10u^3: 0 at 0, 1 at 1, 0.5 at 0.5, with flat slope and curvature at
    // both ends.
    return u * u * u * (u * (6.0f * u - 15.0f) + 10.0f);
}
} // namespace

std::array<float, 3> targetWeightsAt(const ShapeParameters& p, float timeMs)
{
    // Contour -100 maps to 0 and +100 to 1; everything below works in seconds.
    const float c = (p.contour + 100.0f) / 200.0f;
    const float s = p.strikeTime / 1000.0f;
    const float e = s + p.bodyTime / 1000.0f;
    const float tail = p.tailTime / 1000.0f;
    // Edge width: 1.5 × strike time but at least 4 ms, capped at 4 + 16c ms. Defaults (c = 0.5):
    // 15 ms capped to 12 ms.
    const float w = std::min(std::max(1.5f * s, 0.004f), 0.004f + 0.016f * c);
    // Tail fade length: 40 to 150 ms by contour, at most half the tail. Defaults: 95 ms against
    // 125 ms gives 95 ms.
    const float f = std::min(0.04f + 0.11f * c, 0.5f * tail);
    const float t = timeMs / 1000.0f;

    // Strike is 1 before s - w/2 and 0 after s + w/2, so its edge is centred on the strike time.
    const float strike = 1.0f - smootherStep((t - (s - w / 2.0f)) / w);
    // Scaling by (1 - strike) keeps strike + body at or below 1 across the overlapping edges.
    const float body = (1.0f - smootherStep((t - (e - w / 2.0f)) / w)) * (1.0f - strike);
    // A zero tail fade is a step at the tail's end.
    const float tailEdge = f > 0.0f ? smootherStep((t - (tail + e - f)) / f) : (t >= tail + e ? 1.0f : 0.0f);
    // Tail takes what strike and body leave, so the three weights sum to 1 until the tail fade
    // starts.
    const float tailWeight = (1.0f - tailEdge) * (1.0f - strike - body);
    return { strike, body, tailWeight };
}

float targetGainAt(const ShapeParameters& p, float timeMs)
{
    const auto w = targetWeightsAt(p, timeMs);
    // Example at t = 0 with defaults: strike weight 1, so strike 6 dB at amount 50 gives 3 dB.
    return (p.strike * w[0] + p.body * w[1] + p.tail * w[2]) * p.amount / 100.0f;
}

std::vector<float> smoothHitTrace(const float* values, int count)
{
    // A negative count yields an empty trace.
    const auto n = static_cast<std::size_t>(std::max(count, 0));
    std::vector<float> held(n), out(n);
    const float decay = std::exp(-0.025f);
    float hold = 0.0f;
    for (std::size_t i = 0; i < n; ++i)
    {
        // Peak hold decays by about 2.5 % per sample unless a new value is higher.
        hold = std::max(hold * decay, values[i]);
        // The maximum window grows with i (i/4, at most 30 back), so it never reaches before index
        // 0.
        const std::size_t reach = std::min<std::size_t>(i / 4, 30);
        float m = hold;
        for (std::size_t j = i - reach; j <= i; ++j)
            m = std::max(m, values[j]);
        held[i] = m;
    }
    for (std::size_t i = 0; i < n; ++i)
    {
        // Mean over k + 1 samples: i/8 + 1 for the first 120, then 16. Example: i = 40 averages 6
        // held values.
        const std::size_t k = i < 120 ? i / 8 : 15;
        float sum = 0.0f;
        for (std::size_t j = i - k; j <= i; ++j)
            sum += held[j];
        out[i] = sum / static_cast<float>(k + 1);
    }
    return out;
}

float sqrtTimeX(float timeMs, float spanMs, float left, float width)
{
    // A quarter of the span lands at half the width; a non-positive span puts everything at left.
    const float r = spanMs > 0.0f ? std::clamp(timeMs / spanMs, 0.0f, 1.0f) : 0.0f;
    return left + width * std::sqrt(r);
}

float focusBandX(float hertz)
{
    // 20 Hz maps to plotLeft and 20 kHz to plotLeft + plotWidth, because 20000/20 = 1000; 250 Hz
    // lands near 551.
    return plotLeft + plotWidth * std::log(hertz / 20.0f) / std::log(1000.0f);
}

std::pair<float, float> focusBandOf(int focus)
{
    static constexpr std::array<std::pair<float, float>, 4> bands {
        { { 20.0f, 20000.0f }, { 20.0f, 250.0f }, { 250.0f, 2500.0f }, { 2500.0f, 20000.0f } }
    };
    // Out-of-range positions take the nearest end band.
    return bands[static_cast<std::size_t>(std::clamp(focus, 0, 3))];
}

namespace
{
int columnEdgeX(int column)
{
    // Right edge of a column in whole pixels: column 0 gives round(448.47) = 448.
    return juce::roundToInt(static_cast<float>(column + 1) * columnStep + plotLeft);
}
} // namespace

int barStripAreas(int lastColumn, int newestColumn, std::array<juce::Rectangle<int>, 2>& areas, int widen)
{
    const int top = plotArea.getY();
    const int height = plotArea.getHeight();
    // Margins: 2 px left and 3 px right, each grown by widen.
    const int left = 2 + widen, right = 3 + widen;
    int count = 0;
    int start = columnEdgeX(lastColumn);
    // On a wrap, the first strip runs from the old column to x 733 + widen, and the second starts
    // again at plotLeft.
    if (newestColumn < lastColumn)
    {
        areas[static_cast<std::size_t>(count++)] = { start - left, top, 733 + widen - (start - left), height };
        start = static_cast<int>(plotLeft);
    }
    const int end = columnEdgeX(newestColumn);
    // Example: last 10, newest 12: start 453, end 454, so x 451 and width 454 - 451 + 3 = 6.
    areas[static_cast<std::size_t>(count++)] = { start - left, top, end - (start - left) + right, height };
    return count;
}
juce::String focusName(int focus)
{
    static const char* const names[] = { "Full", "Low", "Mid", "High" };
    // Clamping keeps the index inside the four names.
    return names[std::clamp(focus, 0, 3)];
}

juce::String driveTargetName(int driveTarget)
{
    static const char* const names[] = { "All", "Strike", "Body", "Tail" };
    return names[std::clamp(driveTarget, 0, 3)];
}
} // namespace qn02::screen
