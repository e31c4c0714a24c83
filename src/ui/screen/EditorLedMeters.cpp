#include "ui/screen/EditorLedMeters.h"

#include <cmath>

namespace qn01
{
namespace
{
struct MeterPlace
{
    juce::Rectangle<float> box;      // in the meter drawing's space
    bool labelsRight;                // the dB scale stands right of the meter
    juce::Rectangle<float> clip;     // faceplate area with the scale and "dBFS" label
    juce::Rectangle<float> segments; // faceplate area of the segments and the clip lamp
};

// IN, then OUT.
const MeterPlace places[] = {
    { { 37.0f, 0.0f, 16.8f, 59.0f }, true, { 986.44f, 218.0f, 48.0f, 84.0f }, { 987.72f, 222.0f, 20.0f, 77.0f } },
    { { 148.0f, 0.0f, 16.8f, 59.0f }, false, { 1093.24f, 218.0f, 49.2f, 84.0f }, { 1120.92f, 222.0f, 20.0f, 77.0f } },
};
constexpr float placementScale = 1.2f;
const juce::Point<float> placementOffset { 943.24f, 228.6f };
const juce::Colour lowSegmentColour { 0xff42b9ff };

const MeterPlace& placeOf(LedMeterSide side)
{
    return places[side == LedMeterSide::input ? 0 : 1];
}
} // namespace

std::array<float, 2> takeMeterPeaks(std::array<std::atomic<float>, 2>& peaks)
{
    return { peaks[0].exchange(0.0f), peaks[1].exchange(0.0f) };
}

void advanceLedMeters(LedMeterPair& meter, const std::array<float, 2>& peaks, float dt)
{
    for (size_t c = 0; c < meter.size(); ++c)
        meter[c].advance(peaks[c], dt); // advance reads a non-finite peak as 0
}

LedMeterSegments ledMeterSegmentsOf(const LedMeterPair& meter)
{
    LedMeterSegments shown;
    for (size_t c = 0; c < meter.size(); ++c)
    {
        const auto& m = meter[c];
        auto& s = shown.channels[c];
        s.litSegments = ledSegmentsLit(m.level);
        s.holdSegment = m.peakHold >= 0.001f ? ledSegmentsLit(m.peakHold) - 1 : -1;
        s.clipLamp = m.clipSeconds > 0.0f ? 1 : 0;
    }
    return shown;
}

bool updateLedMeterSegments(LedMeterSegments& shown, const LedMeterPair& meter)
{
    const auto now = ledMeterSegmentsOf(meter);
    if (now == shown)
        return false;
    shown = now;
    return true;
}

LedMeterSegments silentLedMeterSegments()
{
    return ledMeterSegmentsOf(LedMeterPair {});
}

juce::RectangleList<int> ledMeterChangedAreas(LedMeterSide side, const LedMeterSegments& before,
                                              const LedMeterSegments& now)
{
    juce::RectangleList<int> areas;
    if (before == now)
        return areas;
    const auto change = ledLightsChange(ledMeterBox(side), before, now);
    const auto placed = [side](juce::Rectangle<float> area) {
        if (area.isEmpty())
            return juce::Rectangle<int>();
        return area.transformedBy(ledMeterTransform())
            .expanded(1.0f) // anti-aliasing
            .getSmallestIntegerContainer()
            .getIntersection(ledMeterRepaintArea(side));
    };
    auto left = placed(change.channels[0]), right = placed(change.channels[1]);
    if (! left.isEmpty() && ! right.isEmpty() && left.getY() < right.getBottom() && right.getY() < left.getBottom())
        left = left.getUnion(right), right = {};
    for (const auto area : { left, right, placed(change.lamp) })
        if (! area.isEmpty())
            areas.add(area);
    return areas;
}

juce::RectangleList<int> updateLedMeterSegments(LedMeterSide side, LedMeterSegments& shown, const LedMeterPair& meter)
{
    const auto before = shown;
    if (! updateLedMeterSegments(shown, meter))
        return {};
    return ledMeterChangedAreas(side, before, shown);
}

juce::AffineTransform ledMeterTransform()
{
    return juce::AffineTransform::scale(placementScale).translated(placementOffset);
}

juce::Rectangle<float> ledMeterBox(LedMeterSide side)
{
    return placeOf(side).box;
}

juce::Rectangle<int> ledMeterClipArea(LedMeterSide side)
{
    return placeOf(side).clip.getSmallestIntegerContainer();
}

juce::Rectangle<int> ledMeterRepaintArea(LedMeterSide side)
{
    return placeOf(side).segments.getSmallestIntegerContainer();
}

namespace
{
// Clips g to the meter's area and places the meter drawing there; draw gets the meter's
// place and the transform to the device's pixels (when the physical scale is known). False
// when the clip misses the meter.
template <typename Draw>
bool drawPlacedMeter(juce::Graphics& g, LedMeterSide side, Draw&& draw)
{
    if (! g.clipRegionIntersects(ledMeterClipArea(side)))
        return false;
    juce::Graphics::ScopedSaveState state(g);
    // Everything the meter draws lies inside its clip area. Clipping to it first (grown by a
    // unit, so that at any scale of 1 or more its edge pixels hold no ink) turns a repaint's
    // rectangle-list clip into one rectangle, so the meter's shapes are not cut against every
    // rectangle of the list (most of a meter repaint's cost otherwise).
    g.reduceClipRegion(ledMeterClipArea(side).expanded(1));
    // The editors paint faceplate units at the physical scale, on whole pixels.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    std::optional<juce::AffineTransform> toPixels;
    if (std::isfinite(scale) && scale > 0.0f)
        toPixels = ledMeterTransform().scaled(scale);
    g.addTransform(ledMeterTransform());
    draw(placeOf(side), toPixels);
    return true;
}
} // namespace

bool drawEditorLedMeter(juce::Graphics& g, LedMeterSide side, const juce::Font& font, const LedMeterPair& meter)
{
    return drawPlacedMeter(g, side, [&](const MeterPlace& place, const std::optional<juce::AffineTransform>& toPixels) {
        drawLedMeter(g, place.box, place.labelsRight, font, meter.data(), lowSegmentColour, toPixels);
    });
}

void drawEditorLedMeters(juce::Graphics& g, const juce::Font& font, const LedMeterPair& in, const LedMeterPair& out)
{
    drawEditorLedMeter(g, LedMeterSide::input, font, in);
    drawEditorLedMeter(g, LedMeterSide::output, font, out);
}

void drawEditorLedMeterBodies(juce::Graphics& g, const juce::Font& font)
{
    for (const auto side : { LedMeterSide::input, LedMeterSide::output })
        drawPlacedMeter(g, side, [&](const MeterPlace& place, const std::optional<juce::AffineTransform>&) {
            drawLedMeterBody(g, place.box, place.labelsRight, font);
        });
}

bool drawEditorLedMeterLights(juce::Graphics& g, LedMeterSide side, const LedMeterPair& meter)
{
    return drawPlacedMeter(g, side, [&](const MeterPlace& place, const std::optional<juce::AffineTransform>& toPixels) {
        drawLedMeterLights(g, place.box, meter.data(), lowSegmentColour, toPixels);
    });
}

void drawEditorLedMeterLights(juce::Graphics& g, const LedMeterPair& in, const LedMeterPair& out)
{
    drawEditorLedMeterLights(g, LedMeterSide::input, in);
    drawEditorLedMeterLights(g, LedMeterSide::output, out);
}
} // namespace qn01
