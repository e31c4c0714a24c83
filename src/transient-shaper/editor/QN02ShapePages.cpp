// The QN-02 pages that draw recent hits: SHAPE (the target curve over the traced hits) and
// COLOUR (the newest hit with the driven stretches and the drive curve).
#include "transient-shaper/editor/QN02ScreenPages.h"

#include "transient-shaper/editor/QN02RackPanel.h"

#include "ui/kit/RackPalette.h"

#include <cmath>

// Uses the same span helper that both pages call, applied to the panel's current shape parameters.
float QN02RackPanel::getShapeSpanMs() const
{
    return qn02::screen::shapeSpanMs(shapeParameters());
}

namespace qn02::screen
{
namespace
{
// Rounds to the nearest integer before formatting, so 12.6 ms reads "13".
juce::String wholeNumber(float value)
{
    return juce::String(juce::roundToInt(value));
}

// Shades the strike stretch (from plotLeft to the strike time) darker than the body stretch that
// follows it, and leaves the tail unshaded. Both bands run 92 pixels down from y 58. Time ticks go
// at 0, strike and strike + body, each in a 30-wide box centred on its x. The span is written
// right-aligned at the plot's end.
void drawShapeRegions(const ScreenPen& pen, const ShapeParameters& p, float span)
{
    auto x = [span](float t) { return sqrtTimeX(t, span, plotLeft, plotWidth); };
    const float s = p.strikeTime;
    const float b = p.strikeTime + p.bodyTime;
    pen.g.setColour(ink(0.075f));
    pen.g.fillRect(plotLeft, 58.0f, x(s) - plotLeft, 92.0f);
    pen.g.setColour(ink(0.035f));
    pen.g.fillRect(x(s), 58.0f, x(b) - x(s), 92.0f);
    const auto dim = RackPalette::screenInkDim;
    pen.text("STRIKE", 450, 50, 60, 9, 8.5f, dim, left);
    pen.text("BODY", x(s) + 2.0f, 50, 60, 9, 8.5f, dim, left);
    pen.text("TAIL", x(b) + 2.0f, 50, 60, 9, 8.5f, dim, left);
    for (float v : { 0.0f, s, b })
        pen.text(wholeNumber(v), x(v) - 15.0f, 152, 30, 10, 8.5f, dim, centred);
    pen.text(wholeNumber(span), 690, 152, 40, 10, 8.5f, dim, right);
}

void drawTargetCurve(const ScreenPen& pen, const ShapeParameters& p, float span)
{
    juce::Path curve;
    // Takes 121 samples with t = r * r * span, so the samples crowd toward the start: i = 60 gives
    // r = 0.5 and t = span / 4.
    for (int i = 0; i <= 120; ++i)
    {
        const float r = static_cast<float>(i) / 120.0f;
        const float t = r * r * span;
        // Row 136 is the same row as the faint line paintShapePage draws, and the gain is scaled
        // by 13 pixels from that row.
        const juce::Point<float> point { sqrtTimeX(t, span, plotLeft, plotWidth),
                                         136.0f - gainNorm(targetGainAt(p, t)) * 13.0f };
        if (i == 0)
            curve.startNewSubPath(point);
        else
            curve.lineTo(point);
    }
    juce::Path dashed;
    const float dashes[] = { 2.0f, 2.0f };
    // Builds 2-on, 2-off dashes as an outline path, which is why it is filled rather than stroked.
    juce::PathStrokeType(0.7f).createDashedStroke(dashed, curve, dashes, 2);
    pen.g.setColour(ink(0.45f));
    pen.g.fillPath(dashed);
}

// Draws one traced hit: the smoothed output and dry levels on the upper rows, and the applied gain
// on the row-136 scale that the target curve also uses. alpha dims older frames. The newest frame
// also gets the faint dry trace underneath, plus a thicker, full-strength stroke.
void drawHitFrame(const ScreenPen& pen, const HitFrameCopy& frame, float span, float alpha, bool newest)
{
    const int count = frame.columnCount;
    const auto out = smoothHitTrace(frame.outputMax.data(), count);
    const auto dry = smoothHitTrace(frame.dryMax.data(), count);
    juce::Path outPath, dryPath, gainPath;
    for (int j = 0; j <= 200; ++j)
    {
        const float r = static_cast<float>(j) / 200.0f;
        const float t = r * r * span;
        // The column index is the time truncated, so column k covers t from k up to k + 1. Once k
        // reaches columnCount the remaining samples have no data, and the loop stops early; a
        // frame shorter than the span draws a shorter trace.
        const int k = static_cast<int>(t);
        if (k >= count)
            break;
        const auto ku = static_cast<std::size_t>(k);
        const float x = sqrtTimeX(t, span, plotLeft, plotWidth);
        const juce::Point<float> o { x, 117.0f - unit(decibels(out[ku]), 30.0f) * 56.0f };
        const juce::Point<float> d { x, 117.0f - unit(decibels(dry[ku]), 30.0f) * 56.0f };
        const juce::Point<float> gain { x, 136.0f - gainNorm(frame.gainDb[ku]) * 13.0f };
        if (j == 0)
        {
            outPath.startNewSubPath(o);
            dryPath.startNewSubPath(d);
            gainPath.startNewSubPath(gain);
        }
        else
        {
            outPath.lineTo(o);
            dryPath.lineTo(d);
            gainPath.lineTo(gain);
        }
    }
    auto& g = pen.g;
    if (newest)
    {
        g.setColour(ink(0.28f));
        g.strokePath(dryPath, juce::PathStrokeType(0.7f));
    }
    // Older frames get 0.6 of the brightness and a 0.7 stroke, against 1.0 and 1.1 for the newest.
    const float f = newest ? 1.0f : 0.6f;
    const juce::PathStrokeType stroke(newest ? 1.1f : 0.7f);
    g.setColour(ink(0.85f * alpha * f));
    g.strokePath(outPath, stroke);
    g.setColour(blue(0.9f * alpha * f));
    g.strokePath(gainPath, stroke);
}
} // namespace

// Draws the background in order (regions, baseline, then target curve), then the hits on top of
// them. The hits go from the oldest held frame down to frame 0, so the newest lands last and on
// top. Frame n fades by 0.13 per step: n = 3 draws at alpha 0.61.
void paintShapePage(const ScreenPen& pen, const ScreenView& view)
{
    const auto& p = view.shape;
    const float span = shapeSpanMs(p);
    drawShapeRegions(pen, p, span);
    pen.line(plotLeft, 136.0f, plotLeft + plotWidth, 136.0f, 1.0f, RackPalette::screenInkFaint);
    drawTargetCurve(pen, p, span);

    const auto& copy = view.hits;
    if (copy.framesHeld == 0)
        pen.text("WAITING FOR HITS", 448, 83, 282, 12, 9, RackPalette::screenInkDim, centred);
    for (int n = copy.framesHeld - 1; n >= 0; --n)
        drawHitFrame(pen, copy.frame(n), span, 1.0f - 0.13f * static_cast<float>(n), n == 0);

    pen.text(view.delta ? "DELTA" : "OUT", 421, 84, 26, 10, 9, RackPalette::screenInk, left);
    drawGainLabels(pen);
    pen.text("MS", 421, 152, 22, 10, 8.5f, RackPalette::screenInkDim, left);
}

namespace
{
// Plots the newest hit's output on a 196-wide plot. The narrower plot leaves room for the drive
// curve at x 660.
void drawNewestHitDriven(const ScreenPen& pen, const HitFrameCopy& frame, float span, float drive)
{
    const int count = frame.columnCount;
    const auto out = smoothHitTrace(frame.outputMax.data(), count);
    auto x = [span](float t) { return sqrtTimeX(t, span, plotLeft, 196.0f); };
    auto timeOf = [span](int i) {
        const float r = static_cast<float>(i) / 160.0f;
        return r * r * span;
    };
    juce::Path trace;
    auto& g = pen.g;
    for (int i = 0; i <= 160; ++i)
    {
        const float t = timeOf(i);
        const int k = static_cast<int>(t);
        if (k >= count)
            break;
        const auto ku = static_cast<std::size_t>(k);
        const float y = 149.0f - unit(decibels(out[ku]), 30.0f) * 89.0f;
        // Each sample whose column has a drive weight above 0.5 gets a blue bar from the trace
        // down to the baseline at 149, but only while drive is on. The bar alpha is 0.3 * drive +
        // 0.18, so full drive gives 0.48. Each bar reaches the next sample's x plus 0.1, so
        // neighbouring bars leave no hairline gaps.
        if (frame.driveWeights[ku] > 0.5f && drive > 0.0f)
        {
            g.setColour(blue(0.3f * drive + 0.18f));
            g.fillRect(x(t), y, x(timeOf(i + 1)) - x(t) + 0.1f, 149.0f - y);
        }
        if (i == 0)
            trace.startNewSubPath(x(t), y);
        else
            trace.lineTo(x(t), y);
    }
    // The trace is stroked after the bars, so it stays visible over them.
    g.setColour(ink(0.85f));
    g.strokePath(trace, juce::PathStrokeType(1.0f));
}

// Draws the drive transfer curve in a 70 x 70 box. The faint diagonal is the identity line. k is
// 10 ^ (0.6 * q * sqrt(q)), so q = 1 gives about 3.98 and q = 0 gives 1. The curve blends x with
// tanh(k x) / k by drive: at drive 0 it lies on the diagonal, and at drive 1 the input x = 1 maps
// to about 0.25, which is screen y 96.2.
void drawDriveCurve(const ScreenPen& pen, float drive)
{
    auto& g = pen.g;
    g.setColour(RackPalette::screenInkFaint);
    g.drawRect(juce::Rectangle<float>(660.0f, 70.0f, 70.0f, 70.0f), 0.8f);
    pen.line(660.0f, 140.0f, 730.0f, 70.0f, 0.6f, RackPalette::screenInkFaint);
    const float q = juce::jlimit(0.0f, 1.0f, drive);
    const float k = std::pow(10.0f, 0.6f * q * std::sqrt(q));
    juce::Path curve;
    for (int i = 0; i <= 80; ++i)
    {
        // There are 81 samples, with x running from -1 to 1 in steps of 1/40.
        const float x = static_cast<float>(i) / 40.0f - 1.0f;
        const float y = x + drive * (std::tanh(k * x) / k - x);
        const juce::Point<float> point { 660.0f + 35.0f * (x + 1.0f), 105.0f - 35.0f * y };
        if (i == 0)
            curve.startNewSubPath(point);
        else
            curve.lineTo(point);
    }
    g.setColour(RackPalette::screenInk);
    g.strokePath(curve, juce::PathStrokeType(1.1f));
    pen.text("CURVE  4x", 660, 152, 70, 10, 8.5f, RackPalette::screenInkDim, centred);
}
} // namespace

// drivePercent is turned into a 0..1 fraction. The waiting text is 196 wide, matching the narrower
// plot. The label reads OFF whenever drive is not above zero; otherwise it shows the rounded
// percent.
void paintColourPage(const ScreenPen& pen, const ScreenView& view)
{
    const float drive = view.drivePercent / 100.0f;
    const float span = shapeSpanMs(view.shape);
    const auto& copy = view.hits;
    const auto dim = RackPalette::screenInkDim;
    if (copy.framesHeld == 0)
        pen.text("WAITING FOR HITS", 448, 83, 196, 12, 9, dim, centred);
    else
        drawNewestHitDriven(pen, copy.frame(0), span, drive);

    // Row 149 is the bottom of the driven bars and of the trace scale in drawNewestHitDriven.
    pen.line(plotLeft, 149.0f, 644.0f, 149.0f, 1.0f, RackPalette::screenInkFaint);
    pen.text("0", 442, 152, 14, 10, 8.5f, dim, left);
    pen.text(wholeNumber(span) + " MS", 594, 152, 50, 10, 8.5f, dim, right);
    pen.text("DRIVE " + (drive > 0.0f ? wholeNumber(drive * 100.0f) + " %" : juce::String("OFF")), 448, 50, 100, 9,
             8.5f, dim, left);
    pen.text("ON: " + driveTargetName(view.driveTarget).toUpperCase(), 528, 50, 88, 9, 8.5f, RackPalette::screenBlue,
             right);
    drawDriveCurve(pen, drive);
}
} // namespace qn02::screen
