#include "ui/knobs/RotaryKnobDrawing.h"

#include "ui/knobs/BodyCache.h"
#include "ui/knobs/FrameBank.h"
#include "ui/knobs/ParallelRows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace qn01::knob
{
namespace
{
// One flute period of the fluted body (ten flutes) and its phase steps; phase 0 is the
// body as rendered, whose flute sits at a quarter turn.
constexpr float flutePeriodRadians = 0.62831855f;
constexpr float quarterTurn = 1.5707964f;
constexpr int fluteSteps = 90;

// Body images stay within these pixel sizes; shadows within theirs.
constexpr int minBodyPixels = 32;
constexpr int maxBodyPixels = 2048;
constexpr int minShadowPixels = 128;
constexpr int maxShadowPixels = 2048;

// The gain knob's frames cover this many knob radii each way (the traced square).
constexpr float gainFrameScale = 1.29f;
// Shadow images span 2.5 radii each way from the knob's centre.
constexpr float shadowReach = 2.5f;
// Beyond this distance from 0, erfc is 0 or 2 to double precision (below 2^-54 from them).
constexpr double erfcSaturation = 6.0;
// Beyond this, exp(-u^2) times a weight below 1 is under 2^-54: 1 minus it is exactly 1.
constexpr double contactNegligible = 6.5;
// The most steps a shadow profile has.
constexpr size_t maxShadowSteps = 8;
// Step heights are drawn foreshortened: a height h moves its shadow down by h * 0.9 / 0.7.
constexpr double heightToDrop = 0.9 / 0.7;

juce::Colour argb(juce::uint32 value, float alpha = 1.0f)
{
    return juce::Colour(value).withAlpha(alpha);
}

int roundHalfEven(float value)
{
    return static_cast<int>(std::nearbyint(value));
}

juce::Rectangle<float> squareAround(juce::Point<float> centre, float halfSide)
{
    return { centre.x - halfSide, centre.y - halfSide, 2.0f * halfSide, 2.0f * halfSide };
}

// The stepped profile of each knob kind as (radius, height) pairs, in knob radii.
struct ShadowStep
{
    double radius;
    double height;
};

std::vector<ShadowStep> shadowSteps(int kind)
{
    switch (kind)
    {
        case flutedKnobShadow:
            return { { 1.0, 0.025 }, { 0.975, 0.05 }, { 0.91, 0.1 }, { 0.805, 0.13 }, { 0.785, 0.38 }, { 0.75, 0.7 } };
        case gainKnobShadow:
            return { { 1.0, 0.0 },  { 0.98, 0.075 }, { 0.9, 0.13 }, { 0.85, 0.137 },
                     { 0.7, 0.22 }, { 0.55, 0.275 }, { 0.48, 0.3 } };
        default:
            return { { 0.86, 0.025 }, { 0.7, 0.066 }, { 0.676, 0.066 }, { 0.528, 0.92 } };
    }
}

void drawPlainBase(juce::Graphics& g, juce::Point<float> c, float radius, float u)
{
    const float r1 = 0.883f * radius;
    g.setGradientFill(juce::ColourGradient(argb(0xff171b1e), c.x, c.y - r1, argb(0xff0a0b0c), c.x, c.y + r1, false));
    g.fillEllipse(squareAround(c, r1));

    // A thin rim, lighter towards the bottom.
    const float rim = r1 + 0.15f * u;
    g.setGradientFill(juce::ColourGradient(juce::Colours::white.withAlpha(0.2f), c.x, c.y - r1,
                                           juce::Colours::white.withAlpha(0.4f), c.x, c.y + r1, false));
    g.drawEllipse(squareAround(c, rim), 0.55f * u);
}

void drawFlutedBase(juce::Graphics& g, juce::Point<float> c, float radius, float u)
{
    const auto skirt = squareAround(c, radius + 0.6f * u);
    g.setGradientFill(
        juce::ColourGradient(argb(0xff303332), c.x, c.y - radius, argb(0xff171a1a), c.x, c.y + radius, false));
    g.fillEllipse(skirt);
    g.setColour(argb(0xff101212));
    g.drawEllipse(skirt, 0.6f * u);

    // Light on the upper rim, centred on twelve o'clock.
    juce::Path rimLight;
    rimLight.addCentredArc(c.x, c.y, radius, radius, 0.0f, -1.15f, 1.15f, true);
    g.setColour(juce::Colours::white.withAlpha(0.09f));
    g.strokePath(rimLight, juce::PathStrokeType(0.45f * u));

    // The dark foot the lifted body stands on.
    g.setColour(argb(0xff0c0e0e));
    g.fillEllipse(squareAround({ c.x + 0.2f * u, c.y + 0.7f * u }, radius - 0.2f * u));
}

void drawPlainPointer(juce::Graphics& g, juce::Point<float> c, float radius, float u, const juce::AffineTransform& t)
{
    const float w = 0.075f * radius;
    const float inner = 0.30875f * radius;
    const float outer = 0.41f * radius + 0.4f;

    juce::Path slot;
    slot.addRoundedRectangle(-w / 2.0f, -outer, w, outer - inner, 0.28f * w);
    slot.applyTransform(t);

    // Highlight below and right of the cut, then the cut itself.
    g.setColour(juce::Colours::white.withAlpha(0.22f));
    g.fillPath(slot, juce::AffineTransform::translation(0.3f * u, 0.45f * u));
    g.setGradientFill(juce::ColourGradient(argb(0xff060708), c.x, c.y - 0.5f * radius, argb(0xff1a1e20), c.x,
                                           c.y + 0.5f * radius, false));
    g.fillPath(slot);

    // The painted line at the edge: shadow, body, and a bright core.
    auto p2 = juce::Point<float>(0.0f, -0.74f * radius).transformedBy(t);
    auto p1 = juce::Point<float>(0.0f, -0.848f * radius).transformedBy(t);
    const juce::Point<float> drop(0.2f * u, 0.25f * u);
    g.setColour(juce::Colours::black.withAlpha(0.85f));
    g.drawLine({ p2 + drop, p1 + drop }, 1.5f * u);
    g.setColour(argb(0xffcdd0cd));
    g.drawLine({ p2, p1 }, u);
    g.setColour(argb(0xffeceee9, 0.7f));
    g.drawLine({ p2, p1 }, 0.36f * u);
}
} // namespace

float strokeUnit(float radius)
{
    return juce::jlimit(0.8f, 4.0f, radius / 24.0f);
}

int bodyPixelSize(float radius, float pixelScale)
{
    return juce::jlimit(minBodyPixels, maxBodyPixels, roundHalfEven(radius * 4.0f * pixelScale));
}

int flutePhaseIndex(float angle)
{
    float v = std::fmod(angle - quarterTurn, flutePeriodRadians);
    v = std::fmod(v + flutePeriodRadians, flutePeriodRadians);
    return roundHalfEven(v / flutePeriodRadians * static_cast<float>(fluteSteps)) % fluteSteps;
}

void drawBodyKnob(BodyCache& cache, juce::Graphics& g, juce::Point<float> centre, float radius, int style,
                  float sliderPos, float startAngle, float endAngle)
{
    const float u = strokeUnit(radius);
    const float angle = knobAngle(sliderPos, startAngle, endAngle);
    const bool fluted = style == flutedBodyStyle;

    // The fluted body is lifted above its dark base.
    auto bodyCentre = centre;
    if (fluted)
    {
        drawFlutedBase(g, centre, radius, u);
        bodyCentre.y -= 0.6f * u;
    }
    else
    {
        drawPlainBase(g, centre, radius, u);
    }

    {
        juce::Graphics::ScopedSaveState state(g);
        g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
        const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        const int size = bodyPixelSize(radius, scale);
        const int phase = fluted ? flutePhaseIndex(angle) : 0;
        const auto body = cache.getBody(style, size, phase);
        if (body.isValid())
            g.drawImage(body, squareAround(bodyCentre, radius), juce::RectanglePlacement::stretchToFit, false);
    }

    // Local (0, -d) lands d from the body's centre in the knob's direction.
    const auto pointer = juce::AffineTransform::rotation(angle).translated(bodyCentre);

    if (fluted)
    {
        const auto drawIndicatorDot = [&](float fraction, float diameter) {
            const auto p = juce::Point<float>(0.0f, -fraction * radius).transformedBy(pointer);
            const float shadow = diameter + 0.5f * u;
            g.setColour(juce::Colours::black.withAlpha(0.35f));
            g.fillEllipse(p.x - shadow / 2.0f, p.y - shadow / 2.0f, shadow, shadow);
            g.setColour(argb(0xffe9e7e0));
            g.fillEllipse(p.x - diameter / 2.0f, p.y - diameter / 2.0f, diameter, diameter);
        };
        drawIndicatorDot(0.66f, radius * 0.06f);
        drawIndicatorDot(0.9025f, radius * 0.052f);
    }
    else
    {
        drawPlainPointer(g, bodyCentre, radius, u, pointer);
    }
}

void drawGainKnob(ovrane::knob::FrameBank& bank, juce::Graphics& g, int x, int y, int width, int height,
                  float sliderPos, float startAngle, float endAngle)
{
    juce::Graphics::ScopedSaveState state(g);
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);

    const float iw = static_cast<float>(std::max(width - 6, 0));
    const float ih = static_cast<float>(std::max(height - 6, 0));
    const juce::Point<float> c(static_cast<float>(x) + 3.0f + iw / 2.0f, static_cast<float>(y) + 3.0f + ih / 2.0f);
    const float r = std::min(iw, ih) / 2.0f - 0.8f;

    bank.drawFrame(g, squareAround(c, r * gainFrameScale),
                   static_cast<double>(knobAngle(sliderPos, startAngle, endAngle)), 1.0f);

    // A fixed highlight arc over the top, brightest at twelve o'clock.
    constexpr int segments = 36;
    constexpr float arcStart = -1.15f;
    constexpr float arcSpan = 2.3f;
    const float ra = 0.612f * r;
    for (int i = 0; i < segments; ++i)
    {
        juce::Path segment;
        segment.addCentredArc(c.x, c.y, ra, ra, 0.0f, static_cast<float>(i) * arcSpan / segments + arcStart,
                              static_cast<float>(i + 1) * arcSpan / segments + arcStart, true);
        const float s = std::sin((static_cast<float>(i) + 0.5f) * juce::MathConstants<float>::pi / segments);
        g.setColour(argb(0xffe5e8e3, 0.13f * s * s));
        g.strokePath(segment, juce::PathStrokeType(0.35f));
    }
}

const juce::Image& knobShadowImage(ShadowCache& cache, float radius, int kind, float pixelScale)
{
    const int size = juce::jlimit(minShadowPixels, maxShadowPixels, roundHalfEven(radius * 10.0f * pixelScale));
    auto& image = cache[{ kind, size }];
    if (! image.isValid())
        image = renderKnobShadow(kind, size, synchronousRowThreads());
    return image;
}

juce::Rectangle<float> knobShadowArea(juce::Point<float> centre, float radius)
{
    return squareAround(centre, shadowReach * radius);
}

void drawKnobShadow(ShadowCache& cache, juce::Graphics& g, juce::Point<float> centre, float radius, int kind)
{
    const auto& image = knobShadowImage(cache, radius, kind, g.getInternalContext().getPhysicalPixelScaleFactor());
    juce::Graphics::ScopedSaveState state(g);
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
    g.drawImage(image, knobShadowArea(centre, radius), juce::RectanglePlacement::stretchToFit, false);
}

juce::Image renderKnobShadow(int kind, int size, int threads)
{
    juce::Image image(juce::Image::ARGB, size, size, true, juce::SoftwareImageType());
    const auto steps = shadowSteps(kind);

    double highest = 0.0;
    for (const auto& step : steps)
        highest = std::max(highest, step.height);
    const double baseRadius = steps.front().radius;
    const double bodyOffset = 0.12 * highest;
    const double bodyFall = 0.28 * highest + 0.1;
    const double bodyWeight = 0.2 * highest + 0.16;
    const double sigma = std::max(2.2 / (size / 5.0), 0.035);
    const double ringWeight = kind == plainKnobShadow ? 0.0 : 0.62;

    // Per step, what does not change along a row: the blur width and the weight.
    struct StepTerms
    {
        double radius;
        double blur;
        double weight;
        double drop;
    };
    std::vector<StepTerms> terms;
    for (const auto& step : steps)
        terms.push_back(
            { step.radius, 0.2 * step.height + 0.03, 0.54 - 0.38 * step.height, step.height * heightToDrop });
    jassert(terms.size() <= maxShadowSteps);

    juce::Image::BitmapData pixels(image, juce::Image::BitmapData::writeOnly);
    forEachRow(size, threads, [&](int i) {
        const double y = ((i + 0.5) / size * 2.0 - 1.0) * shadowReach;
        std::array<double, maxShadowSteps> dySquared {};
        for (size_t s = 0; s < terms.size(); ++s)
        {
            const double dy = y - terms[s].drop;
            dySquared[s] = dy * dy;
        }

        for (int j = 0; j < size; ++j)
        {
            const double x = ((j + 0.5) / size * 2.0 - 1.0) * shadowReach;
            const double xSquared = x * x;
            const double t = std::sqrt(xSquared + y * y);

            // Each step casts a soft disc of its radius, dropped by its height, blurred more
            // and weaker the higher it sits.
            double rings = 0.0;
            for (size_t s = 0; s < terms.size(); ++s)
            {
                const auto& step = terms[s];
                const double edge = (std::sqrt(dySquared[s] + xSquared) - step.radius) / step.blur;

                // Far outside a disc erfc is below 2^-54 and rings only counts as 1 - rings,
                // where it cannot show; far inside erfc is exactly 2. Both skip the erfc.
                if (edge >= erfcSaturation)
                    continue;

                const double cover = edge <= -erfcSaturation ? 2.0 : std::erfc(edge);
                rings = std::max(rings, cover * step.weight * 0.5);
            }

            const double by = y - bodyOffset;
            const double body = std::exp(-std::max(std::sqrt(by * by + x * x) - baseRadius, 0.0) / bodyFall);
            // The contact ring only counts as 1 - contact: skipped where that is exactly 1.
            const double outside = std::max(t - 1.0, 0.0) / sigma;
            const double contact =
                ringWeight == 0.0 || outside > contactNegligible ? 0.0 : std::exp(-outside * outside) * ringWeight;

            const double alpha = 1.0 - (1.0 - contact) * (1.0 - rings) * (1.0 - body * bodyWeight);
            pixels.setPixelColour(j, i, juce::Colours::black.withAlpha(static_cast<float>(alpha)));
        }
        return true;
    });
    return image;
}
} // namespace qn01::knob
