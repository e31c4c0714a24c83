/*
 * Draws a stereo LED meter in a 16.8 x 59 design space mapped into the caller's box, either whole
 * or split into a static body and level-following lights, and finds which areas change between two
 * shown records. Lit segments come from ledThresholdsDb through meterGain: drawSegments tests live
 * channel values and segmentLit tests recorded counts. ledLightsChange reuses the drawing's
 * segment and lamp geometry under the same designTransform.
 */
#include "ui/screen/LedMeter.h"

#include "ui/screen/LedSegmentImages.h"

#include <algorithm>
#include <cmath>

namespace qn01
{
namespace
{
// The meter is drawn in a 16.8 x 59 design space, x = 0 on its centre line.
constexpr float designWidth = 16.8f;
constexpr float designHeight = 59.0f;
constexpr float columnHeight = 54.4f; // the 18 segments' pitch column
constexpr float scaleTop = 2.8f;      // y of the 0 dB mark
constexpr int segmentCount = static_cast<int>(ledThresholdsDb.size());
const juce::Colour unlitBase { 0xff121618 };
const juce::Colour scaleText { 0xff30383c };

// Where a dB label sits on the segment column, 0 (bottom) .. 1 (top).
float scalePosition(float v)
{
    if (v <= -60.0f)
        return 0.0f;
    // Interpolates linearly inside the segment whose range holds v: -24 is found at j = 5 with t =
    // -24, giving 5 / 18 = 0.278, and -3 gives 15 / 18 = 0.833.
    for (int j = 0; j < segmentCount; ++j)
    {
        // The top segment's range ends at 0 dB, so 0 and above never match and fall through to 1.
        const auto next = j + 1 < segmentCount ? ledThresholdsDb[static_cast<size_t>(j + 1)] : 0.0f;
        if (v < next)
        {
            const auto t = ledThresholdsDb[static_cast<size_t>(j)];
            return ((v - t) / (next - t) + static_cast<float>(j)) / static_cast<float>(segmentCount);
        }
    }
    return 1.0f;
}

// Only the -1 dB segment takes the first colour and the five from -6 to -2 dB the second, each
// unlit as its lit colour mixed 82% toward unlitBase; the twelve lower segments use lowColour.
led::SegmentLook segmentLook(float threshold, juce::Colour lowColour)
{
    if (threshold >= -1.0f)
    {
        const juce::Colour k(0xffff5a4e);
        return { k, k.interpolatedWith(unlitBase, 0.82f) };
    }
    if (threshold >= -6.0f)
    {
        const juce::Colour k(0xffffb347);
        return { k, k.interpolatedWith(unlitBase, 0.82f) };
    }
    return { lowColour, juce::Colour(0xff1b2a30) };
}
} // namespace

int ledSegmentsLit(float level)
{
    int i = 0;
    // Thresholds rise, so counting stops at the first unmet one: a level of 0.5 reaches -8 dB but
    // not -6 dB (gain 0.501) and gives 12, while 0 or NaN gives 0.
    while (i < segmentCount && level >= meterGain(ledThresholdsDb[static_cast<size_t>(i)]))
        ++i;
    return i;
}

namespace
{
// The meter's design space placed in box: 16.8 x 59, x = 0 on the centre line.
juce::AffineTransform designTransform(juce::Rectangle<float> box)
{
    // A 16.8 x 59 box gives unit scale, with the centre line moved to the box's horizontal centre.
    return juce::AffineTransform::scale(box.getWidth() / designWidth, box.getHeight() / designHeight)
        .translated(box.getX() + box.getWidth() / 2.0f, box.getY());
}

// The pieces below draw in the design space.

// A shadow, a bevelled frame and the dark window the segments sit in.
void drawHousing(juce::Graphics& g)
{
    g.setColour(juce::Colours::black.withAlpha(0.25f));
    g.fillRoundedRectangle(-8.85f, -0.05f, 18.1f, 60.3f, 1.6f);
    g.setGradientFill(
        juce::ColourGradient(juce::Colour(0xff101212), -8.4f, 0.0f, juce::Colour(0xff464a49), 8.4f, 59.0f, false));
    g.fillRoundedRectangle(-8.4f, 0.0f, 16.8f, 59.0f, 1.3f);
    g.setColour(juce::Colour(0xff090c0d));
    g.fillRoundedRectangle(-7.8f, 0.6f, 15.6f, 57.8f, 1.0f);
    g.setColour(juce::Colours::black.withAlpha(0.6f));
    g.fillRoundedRectangle(-7.8f, 0.6f, 15.6f, 1.9f, 0.7f);
}

// The top-left of a channel's segment (row 0 the lowest), inside the dark window.
juce::Point<float> segmentOrigin(int channel, int row)
{
    // Channel 0 spans x -5.9 to -0.55 and channel 1 spans 0.55 to 5.9, mirrored about the centre
    // line. Rows step up by 54.4 / 18, about 3.02, so row 17's top is at 3.24.
    return { 6.45f * static_cast<float>(channel) - 5.9f,
             57.64f - static_cast<float>(row + 1) * columnHeight / static_cast<float>(segmentCount) };
}

// The segments, inside the dark window.
void drawSegments(juce::Graphics& g, const LedMeterChannel channels[2], juce::Colour lowColour,
                  const std::optional<juce::AffineTransform>& designToPixels)
{
    for (int k = 0; k < 2; ++k)
    {
        const auto& channel = channels[k];
        // A held peak below 0.001 shows no hold row, and -1 matches no j; otherwise the row of the
        // highest threshold the hold reaches.
        const auto holdSegment = channel.peakHold >= 0.001f ? ledSegmentsLit(channel.peakHold) - 1 : -1;
        for (int j = 0; j < segmentCount; ++j)
        {
            const auto t = ledThresholdsDb[static_cast<size_t>(j)];
            const auto at = segmentOrigin(k, j);
            // This must stay the same test as segmentLit, or the change areas would not match the
            // segments drawn here.
            const bool lit = channel.level >= meterGain(t) || j == holdSegment;
            // With a pixel mapping the segment may come from a cached image; without one it is
            // filled as vectors.
            led::drawSegment(g, at.x, at.y, segmentLook(t, lowColour), lit, designToPixels);
        }
    }
}

// The lit clip lamp's glow, which holds all the lit lamp draws.
const juce::Rectangle<float> lampGlow { -3.65f, -4.05f, 7.3f, 2.7f };

// One clip lamp for both channels: dark, then lit over it.
void drawDarkLamp(juce::Graphics& g)
{
    // The same rounded rectangle the lit lamp fills, so a lit lamp covers it fully.
    g.setColour(juce::Colour(0xff321c1b));
    g.fillRoundedRectangle(-3.0f, -3.4f, 6.0f, 1.4f, 0.45f);
}

void drawLitLamp(juce::Graphics& g, const LedMeterChannel channels[2])
{
    // Lit while either channel still has clip time left.
    if (channels[0].clipSeconds > 0.0f || channels[1].clipSeconds > 0.0f)
    {
        // A faint fill of lampGlow, which reaches 0.65 beyond the lamp on every side, then the
        // bright lamp over it.
        g.setColour(juce::Colour(0xffff6a5f).withAlpha(0.18f));
        g.fillRoundedRectangle(lampGlow, 0.7f);
        g.setColour(juce::Colour(0xffff8b7e));
        g.fillRoundedRectangle(-3.0f, -3.4f, 6.0f, 1.4f, 0.45f);
    }
}

// The dB scale and the "dBFS" label.
void drawScale(juce::Graphics& g, bool labelsRight, const juce::Font& font)
{
    // Ticks start 10 from the centre line, past the housing's 8.4 half-width. On the left the tick
    // is shifted back by its 2.2 length so that it ends at -10.
    const auto x0 = labelsRight ? 10.0f : -10.0f;
    const auto tx = labelsRight ? x0 : x0 - 2.2f;
    for (const auto v : { 0, -3, -6, -12, -24, -60 })
    {
        // Column position becomes y measured down from scaleTop: -60 gives 57.2, 0 gives 2.8, and
        // -6 (12 / 18 of the way up) gives about 20.93.
        const auto ty = (1.0f - scalePosition(static_cast<float>(v))) * columnHeight + scaleTop;
        g.setColour(juce::Colours::black.withAlpha(0.65f));
        g.drawLine(tx, ty - 0.15f, tx + 2.2f, ty - 0.15f, 0.5f);
        g.setColour(juce::Colour(0xff535b5d));
        g.drawLine(tx, ty + 0.25f, tx + 2.2f, ty + 0.25f, 0.3f);
        g.setColour(scaleText);
        g.setFont(font.withHeight(7.5f));
        if (labelsRight)
            g.drawText(juce::String(v), juce::Rectangle<float>(x0 + 3.2f, ty - 4.5f, 18.0f, 9.0f),
                       juce::Justification::centredLeft, true);
        else
            g.drawText(juce::String(v), juce::Rectangle<float>(x0 - 21.2f, ty - 4.5f, 18.0f, 9.0f),
                       juce::Justification::centredRight, true);
    }

    g.setFont(font.withHeight(6.2f));
    g.setColour(scaleText);
    g.drawText("dBFS",
               labelsRight ? juce::Rectangle<float>(x0 + 2.5f, -9.6f, 20.0f, 7.0f)
                           : juce::Rectangle<float>(x0 - 21.5f, -9.6f, 20.0f, 7.0f),
               juce::Justification::centred, true);
}

bool segmentLit(const LedMeterSegments::Channel& channel, int row)
{
    return row < channel.litSegments || row == channel.holdSegment;
}

// The span of a channel's segments whose lit state differs, with their glow; empty when none.
juce::Rectangle<float> changedSegmentsArea(int channel, const LedMeterSegments::Channel& before,
                                           const LedMeterSegments::Channel& now)
{
    // These are sentinels outside the rows. Rows are scanned upward, so the last changed row is
    // the highest.
    int lowest = segmentCount, highest = -1;
    for (int j = 0; j < segmentCount; ++j)
        if (segmentLit(before, j) != segmentLit(now, j))
        {
            lowest = std::min(lowest, j);
            highest = j;
        }
    if (highest < 0)
        return {};
    // Rows stack in one column, so the union of the two end rows' ink areas also covers every row
    // between them.
    const auto bottom = segmentOrigin(channel, lowest), top = segmentOrigin(channel, highest);
    return led::segmentInkArea(bottom.x, bottom.y).getUnion(led::segmentInkArea(top.x, top.y));
}

std::optional<juce::AffineTransform> designToPixelsOf(const juce::AffineTransform& design,
                                                      const std::optional<juce::AffineTransform>& toPixels)
{
    if (! toPixels.has_value())
        return std::nullopt;
    // toPixels maps g's coordinates as they were before the design transform, so the design
    // transform is applied first.
    return design.followedBy(*toPixels);
}
} // namespace

void drawLedMeter(juce::Graphics& g, juce::Rectangle<float> box, bool labelsRight, const juce::Font& font,
                  const LedMeterChannel channels[2], juce::Colour lowColour,
                  const std::optional<juce::AffineTransform>& toPixels)
{
    jassert(channels != nullptr);
    juce::Graphics::ScopedSaveState state(g);
    const auto design = designTransform(box);
    g.addTransform(design);
    drawHousing(g);
    drawSegments(g, channels, lowColour, designToPixelsOf(design, toPixels));
    drawDarkLamp(g);
    drawLitLamp(g, channels);
    drawScale(g, labelsRight, font);
}

void drawLedMeterBody(juce::Graphics& g, juce::Rectangle<float> box, bool labelsRight, const juce::Font& font)
{
    juce::Graphics::ScopedSaveState state(g);
    g.addTransform(designTransform(box));
    drawHousing(g);
    drawDarkLamp(g);
    drawScale(g, labelsRight, font);
}

void drawLedMeterLights(juce::Graphics& g, juce::Rectangle<float> box, const LedMeterChannel channels[2],
                        juce::Colour lowColour, const std::optional<juce::AffineTransform>& toPixels)
{
    jassert(channels != nullptr);
    juce::Graphics::ScopedSaveState state(g);
    const auto design = designTransform(box);
    g.addTransform(design);
    drawSegments(g, channels, lowColour, designToPixelsOf(design, toPixels));
    drawLitLamp(g, channels);
}

LedLightsChange ledLightsChange(juce::Rectangle<float> box, const LedMeterSegments& before, const LedMeterSegments& now)
{
    // The same placement the drawing functions use, so each rectangle lands on the lights it
    // stands for.
    const auto design = designTransform(box);
    LedLightsChange change;
    for (size_t k = 0; k < change.channels.size(); ++k)
    {
        const auto area = changedSegmentsArea(static_cast<int>(k), before.channels[k], now.channels[k]);
        if (! area.isEmpty())
            change.channels[k] = area.transformedBy(design);
    }
    const auto lampLit = [](const LedMeterSegments& s) {
        return s.channels[0].clipLamp != 0 || s.channels[1].clipLamp != 0;
    };
    // Only the combined lamp state counts: if one channel's flag changes while the other stays
    // lit, no lamp area is marked.
    if (lampLit(before) != lampLit(now))
        change.lamp = lampGlow.transformedBy(design);
    return change;
}
} // namespace qn01
