/*
 * Renders a shaded knob body into an ARGB image, one row at a time. renderBody builds one
 * BodyShader and asks it for every pixel; the shader's members are all set in its constructor and
 * only read afterwards, so rows on different threads share it. Each pixel averages a 3x3 grid of
 * subsamples taken from bodyProfile. Each subsample inside the body is lit from a normal found by
 * finite differences of the height, and goes down either the cap path or the side path. Alpha
 * comes from how many subsamples land inside the body.
 */
#include "ui/knobs/KnobBody.h"

#include "ui/knobs/BodyProfile.h"
#include "ui/knobs/ParallelRows.h"

#include <algorithm>
#include <cmath>

namespace qn01::knob
{
namespace
{
// Subsamples per pixel along each axis.
constexpr int subsamples = 3;

// Key light (0, -keyY, keyZ) and fill light (0, -fillY, fillZ), both from the top.
constexpr float keyY = 0.7893522f;
constexpr float keyZ = 0.6139406f;
constexpr float fillY = 0.439351f;
constexpr float fillZ = 0.898464f;
// Rise of the key light per unit of travel towards it (keyZ / keyY).
constexpr float keyRise = 0.7777778f;

// Offset of the cavity probes around a side sample, in knob radii.
constexpr float cavityReach = 0.018f;
// Shadow probes towards the key light: count and step in knob radii.
constexpr int shadowProbes = 10;
constexpr float shadowStep = 0.03f;

// Radius of the dark point at the centre of the cap.
constexpr float centreDot = 0.012f;

// Radii bounding the cap's bevelled edge (capEdge), the groove band (bandStart..bandEnd).
struct ShadingZones
{
    float capEdge;
    float bandStart;
    float bandEnd;
};

// The fluted groove lies between radii 0.595 and 0.609, just outside a cap edge at 0.585.
constexpr ShadingZones flutedZones { 0.585f, 0.595f, 0.609f };
constexpr ShadingZones plainZones { 0.38f, 0.41f, 0.44f };

struct Rgb
{
    float r = 0.0f, g = 0.0f, b = 0.0f;
};

class BodyShader
{
public:
    // e is one pixel in knob radii and is used as the finite-difference step; for size 200, half
    // is 100 and e is 0.01.
    BodyShader(int styleToUse, int size, float phaseToUse)
        : style(styleToUse),
          phase(phaseToUse),
          half((float) size / 2.0f),
          e(1.0f / half),
          zones(styleToUse == flutedStyle ? flutedZones : plainZones)
    {}

    // Returns the pixel's colour and alpha, or a transparent pixel when no subsample is inside.
    juce::Colour shadePixel(int i, int j) const
    {
        Rgb sum;
        int k = 0;

        // The dither depends only on the pixel and is shared by all of its subsamples, so it moves
        // the averaged value by at most 0.48 before rounding. For i = j = 0 the seed is 0, which
        // gives -50 / 50 * 0.48 = -0.48.
        const int seed = (17 * j + 1973) * i + 9277 * j;
        const float dither = (float) ((seed % 101) - 50) / 50.0f * 0.48f;

        for (int s = 0; s < subsamples; ++s)
        {
            for (int n = 0; n < subsamples; ++n)
            {
                // Maps the subsample to -1..1 across the image. With size 4 (half 2), pixel 0 and
                // subsample 0 give (1/6 - 2) / 2 ≈ -0.917. y grows downwards, like the image rows.
                const float x = (((float) s + 0.5f) / 3.0f + (float) i - half) / half;
                const float y = (((float) n + 0.5f) / 3.0f + (float) j - half) / half;
                const auto p = bodyProfile(style, x, y, phase);

                if (! p.inside)
                    continue;

                ++k;
                addSubsample(sum, x, y, p, dither);
            }
        }

        // A pixel with no subsample inside the body returns a transparent colour, which renderBody
        // does not write.
        if (k == 0)
            return juce::Colour();

        const auto channel = [k](float total) {
            return (juce::uint8) std::clamp(std::nearbyint((double) total / k), 0.0, 255.0);
        };

        // Alpha is the share of the body's coverage: 9 inside gives 255, and 3 inside gives 85.
        const auto alpha = (juce::uint8) std::nearbyint((double) k * 255.0 / 9.0);
        return juce::Colour(channel(sum.r), channel(sum.g), channel(sum.b), alpha);
    }

private:
    float heightAt(float x, float y) const { return bodyProfile(style, x, y, phase).height; }

    void addSubsample(Rgb& sum, float x, float y, const HeightSample& p, float dither) const
    {
        const float hc = p.height;
        // Central differences give the unnormalised normal (nx, ny, 1); len normalises it below.
        // Both lights have no x part, so only ny enters the diffuse terms.
        const float nx = -(heightAt(x + e, y) - heightAt(x - e, y)) / (2.0f * e);
        const float ny = -(heightAt(x, y + e) - heightAt(x, y - e)) / (2.0f * e);
        const float len = std::sqrt(nx * nx + ny * ny + 1.0f);

        const float d1 = std::max((-keyY * ny + keyZ) / len, 0.0f);
        const float d2 = std::max((-fillY * ny + fillZ) / len, 0.0f);
        const float radius = std::sqrt(x * x + y * y);
        const float a = std::atan2(y, x);

        if (p.top)
        {
            addCapSubsample(sum, y, radius, a, d1, d2);
            return;
        }

        // Neighbours that stand higher than the sample (avg4 > hc) mark a cavity and darken it. On
        // fluted bodies the darkening reaches its full 0.6 once the gap is 1/14.
        const float avg4 = (heightAt(x + cavityReach, y) + heightAt(x - cavityReach, y) + heightAt(x, y + cavityReach)
                            + heightAt(x, y - cavityReach))
                           / 4.0f;
        // up is 1 at the top of the image (negative y) and 0 on the lower half. It confines the
        // rim and glint highlights to the side facing the lights.
        const float up = std::max(-y / std::max(radius, 0.001f), 0.0f);
        const float rimTop = std::pow(std::max(1.0f - 1.0f / len, 0.0f), 1.5f) * up;
        const bool inBand = zones.bandStart < radius && radius < zones.bandEnd;

        if (style == flutedStyle)
        {
            const float occ = 1.0f - 0.6f * smoothstep(clamp01(14.0f * (avg4 - hc)));
            float shadow = 0.0f;

            // Marches towards the key light, which lies towards negative y, over 10 steps covering
            // up to 0.3 radii. Terrain that rises above the light ray by 0.025 or more shadows the
            // sample fully, and the deepest probe wins.
            for (int l = 1; l <= shadowProbes; ++l)
            {
                const float rise = shadowStep * (float) l;
                const float above = heightAt(x, y - rise) - hc - rise * keyRise;
                shadow = std::max(shadow, smoothstep(clamp01(40.0f * above)));
            }

            const float grain = valueNoise(320.0f * x, 320.0f * y) - 0.5f;
            // Ten flutes turn with phase. The glint ring sits at radius 0.74 between flutes and
            // 0.707 on a flute's crest, with a width of 0.008.
            const float flute = std::pow(0.5f - 0.5f * std::cos(10.0f * (a - phase)), 1.3f);
            const float rimRadius = 0.75f * (1.0f - 0.044f * flute) - 0.01f;
            const float glintOffset = (radius - rimRadius) / 0.008f;
            const float glint = std::exp(-(glintOffset * glintOffset));

            float value = 13.0f * up * up * up * glint
                          + occ
                                * (3.0f * std::pow(d2, 6.0f) * (1.0f - shadow) + 44.0f * d1 * (1.0f - 0.7f * shadow)
                                   + 12.0f + 9.0f * rimTop + 1.1f * grain);

            if (inBand)
                value *= 0.35f; // the dark groove around the cap

            sum.r += value + dither;
            sum.g += value + dither;
            sum.b += value + 0.8f + dither;
            return;
        }

        const float sp22 = std::pow(d2, 22.0f) * 0.9047619f;
        const float occ = 1.0f - 0.45f * smoothstep(clamp01(18.0f * (avg4 - hc)));
        const float coarse = valueNoise(150.0f * x, 150.0f * y) - 0.5f;
        const float fine = valueNoise(420.0f * x, 420.0f * y) - 0.5f;
        const float edgeOffset = (radius - 0.498f) / 0.01f;

        float value = occ * (40.0f * d1 + 19.0f + 8.0f * sp22 + 14.0f * rimTop + 1.2f * fine + 2.4f * coarse)
                      + 10.0f * up * up * up * std::exp(-(edgeOffset * edgeOffset));

        if (inBand)
            value *= 0.5f;

        sum.r += value + dither;
        sum.g += value + 1.0f + dither;
        sum.b += value + 1.6f + dither;
    }

    void addCapSubsample(Rgb& sum, float y, float radius, float a, float d1, float d2) const
    {
        // Brushed rings: the fill light projected on the ring's tangent.
        const float along = -fillY * std::cos(a);
        // q measures how far the ring's tangent lies across the fill light. At angle 0, along is
        // -0.439, so q ≈ 0.807 and ak ≈ 0.276; at ±π/2, q is 1 and the ring is brightest.
        const float q = 1.0f - along * along;
        const float ak = std::pow(q, 6.0f);
        const float sp = std::pow(q, 90.0f);

        // Concentric grain: the noise depends on the radius only.
        const float ringGrain = valueNoise(240.0f * radius, 1.7f) - 0.5f;
        const float fineGrain = valueNoise(900.0f * radius, 5.3f) - 0.5f;

        float value =
            78.0f + 58.0f * ak + 120.0f * sp + (20.0f * ak + 13.0f) * ringGrain + 5.0f * fineGrain - 12.0f * keyY * y;

        // Darkens linearly from 0.55 at the centre to unchanged at centreDot.
        if (radius < centreDot)
            value *= 0.55f + 0.45f * radius / centreDot;

        // For the fluted zones the blend into the bevel shading is complete at 0.585 + 0.01 / 1.6
        // ≈ 0.591, before the groove starts.
        if (radius > zones.capEdge)
        {
            // The cap's edge is lit like a bevel.
            const float t = smoothstep(clamp01((radius - zones.capEdge) / (zones.bandStart - zones.capEdge) * 1.6f));
            value = t * (175.0f * std::pow(d1, 2.2f) + 52.0f + 60.0f * std::pow(d2, 30.0f)) + (1.0f - t) * value;
        }

        // Only the cap clamps per subsample; the blue gain can exceed 255, hence the min. Side
        // values are clamped only after averaging in shadePixel.
        const float b = std::clamp(value, 0.0f, 255.0f);
        sum.r += 0.982f * b;
        sum.g += 0.993f * b;
        sum.b += std::min(1.012f * b, 255.0f);
    }

    int style;
    float phase;
    float half;
    float e;
    ShadingZones zones;
};
} // namespace

// Returns a null image when size is below 1.
juce::Image renderBody(int style, int size, float phase, int threads, const std::atomic<bool>* stop)
{
    if (size < 1)
        return {};

    juce::Image image(juce::Image::ARGB, size, size, true, juce::SoftwareImageType());

    const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::writeOnly);
    const BodyShader shader(style, size, phase);
    const bool finished = forEachRow(size, threads, [&](int j) {
        // Checked once per row, so a raised stop ends the work within one row.
        if (stop != nullptr && stop->load())
            return false;

        for (int i = 0; i < size; ++i)
        {
            const auto colour = shader.shadePixel(i, j);

            if (! colour.isTransparent())
                pixels.setPixelColour(i, j, colour);
        }

        return true;
    });

    // A stopped render returns a null image rather than one that is partly drawn.
    return finished ? image : juce::Image();
}
} // namespace qn01::knob
