/*
 * Computes the height of the two procedural knob bodies at a point of unit space, plus the grain
 * noise. bodyProfile picks the style: fluted bodies go through flutedProfile with flutedShape,
 * plain ones through tableProfile with plainShape. Each profile walks outward by radius through
 * rings (cap, groove, plateau or slope, skirt, foot or rim), and each ring starts at the height
 * where the one inside it ends. The top flag is set only on the cap rings. valueNoise blends
 * hashed lattice corners and shares no state with the profiles.
 */
#include "ui/knobs/BodyProfile.h"

#include <algorithm>
#include <cmath>

namespace qn01::knob
{
// The shapes every profile uses, built from the defaults declared in the header.
const FlutedShape flutedShape {};
const PlainShape plainShape {};

namespace
{
// Outer edge of the fluted skirt's curve; beyond it the rounded foot.
constexpr float footStart = 0.9825f;
// Radius of the rounded foot ring of the fluted knob.
constexpr float footRound = 0.0175f;
// Height where the skirt curve meets the foot.
constexpr float footHeight = 0.035f;
constexpr float halfPi = 1.5707964f;

uint32_t noiseHash(uint32_t k)
{
    // Mixes the lattice key's bits so that neighbouring keys give unrelated values.
    const uint32_t h = (k ^ (k >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

float latticeValue(uint32_t k)
{
    // Keeps the low 16 bits, so the value lies in 0..1 inclusive.
    return (float) (noiseHash(k) & 0xffffu) / 65535.0f;
}
} // namespace

ProfileHeight flutedProfile(float x, float y, float phase, const FlutedShape& s)
{
    const float d = std::sqrt(x * x + y * y);

    // Outside the unit disc: height 0, not cap, which also holds for NaN-free points at d exactly
    // 1.
    if (d >= 1.0f)
        return {};

    if (d < s.capRadius)
        return { (1.0f - (d * d) / (s.capRadius * s.capRadius)) * 0.002f + s.top - s.capStep, true };

    if (d < s.capRadius + 0.01f)
    {
        const float t = clamp01((d - s.capRadius) / 0.01f);
        return { s.top - s.capStep - 0.004f * smoothstep(t), true };
    }

    // A flat groove 0.008 below the cap, and not shaded as cap.
    if (d < s.capRadius + 0.024f)
        return { s.top - s.capStep - 0.008f, false };

    const float a = std::atan2(y, x);
    // Is 0 where the angle equals phase and 1 halfway between, at pi / flutes away. With the
    // defaults, m is then 0.956 and rOut shrinks from 0.805 to about 0.77.
    const float flute = std::pow(0.5f - 0.5f * std::cos((float) s.flutes * (a - phase)), 1.3f);

    if (d < s.capRadius + 0.03f)
    {
        const float t = clamp01((d - s.capRadius - 0.024f) / 0.006f);
        // Climbs back to s.top over 0.006, meeting the plateau without a step.
        return { (s.top - s.capStep - 0.008f) + smoothstep(t) * (s.capStep + 0.008f), false };
    }

    const float m = 1.0f - s.fluteDepth * flute;
    const float rIn = (s.skirtRadius - s.shoulderInset) * m;
    const float rOut = s.skirtRadius * m;
    float height;

    if (d < rIn - s.shoulderRound)
    {
        height = s.top;
    }
    else if (d < rIn)
    {
        const float t = (d - rIn + s.shoulderRound) / s.shoulderRound;
        height = s.top - s.shoulderRound + s.shoulderRound * std::sqrt(std::max(1.0f - t * t, 0.0f));
    }
    else if (d < rOut)
    {
        const float shoulder = s.top - s.shoulderRound;
        height = shoulder - (shoulder - s.skirtHeight) * (d - rIn) / (rOut - rIn);
    }
    else if (d < footStart)
    {
        // t is 0 at footStart and 1 at skirtRadius + 0.01. It is clamped, so the band between rOut
        // and there stays at skirtHeight.
        const float t = clamp01((footStart - d) / (footStart - s.skirtRadius - 0.01f));
        height = footHeight + (s.skirtHeight - footHeight) * std::sin(t * halfPi);
    }
    else
    {
        // footHeight is twice footRound, so at footStart this quarter circle starts at 0.035 and
        // ends at footRound when d reaches 1.
        const float t = (d - footStart) / footRound;
        height = footRound + footRound * std::sqrt(std::max(1.0f - t * t, 0.0f));
    }

    return { height, false };
}

ProfileHeight tableProfile(float x, float y, const PlainShape& s)
{
    const float d = std::sqrt(x * x + y * y);

    if (d >= 1.0f)
        return {};

    if (d < s.capRadius)
        return { (1.0f - (d * d) / (s.capRadius * s.capRadius)) * 0.006f + s.top, true };

    if (d < s.capRadius + 0.03f)
    {
        const float t = clamp01((d - s.capRadius) / 0.03f);
        return { s.top - s.capDrop * smoothstep(t), true };
    }

    if (d < s.capRadius + 0.06f)
        return { s.top - s.stepDrop, false };

    if (d < s.capRadius + 0.1f)
    {
        const float t = clamp01((d - s.capRadius - 0.06f) / 0.04f);
        return { s.top - s.stepDrop + smoothstep(t) * (s.stepDrop - 0.015f), false };
    }

    // lobe runs 0..1; cubing it narrows the lobes, and the outer radius l moves 1.2 times as far
    // as m.
    const float lobe = 0.5f * std::cos((float) s.lobes * std::atan2(y, x)) + 0.5f;
    const float c = lobe * lobe * lobe;
    const float m = s.skirtInner - s.lobeDepth * c;

    if (d < m - 0.03f)
        return { s.top - 0.015f, false };

    if (d < m)
    {
        const float t = (d - (m - 0.03f)) / 0.03f;
        // Drops a further 0.02 quadratically, reaching top - 0.035 at m, where the linear slope
        // begins.
        return { s.top - 0.015f - 0.02f * t * t, false };
    }

    const float l = s.skirtOuter - 1.2f * s.lobeDepth * c;

    if (d < l)
    {
        const float shoulder = s.top - 0.035f;
        return { shoulder - (d - m) / (l - m) * (shoulder - s.skirtHeight), false };
    }

    // Tested before rimStart, so anything at or past the outer edge is flat zero.
    if (d >= s.rimEnd)
        return { 0.0f, false };

    if (d < s.rimStart)
        return { s.skirtHeight, false };

    // Runs from skirtHeight down to rimHeight. The max guards a rim of zero width.
    return { s.skirtHeight + (s.rimHeight - s.skirtHeight) * (d - s.rimStart) / std::max(s.rimEnd - s.rimStart, 1e-6f),
             false };
}

HeightSample bodyProfile(int style, float x, float y, float phase)
{
    const float d = std::sqrt(x * x + y * y);

    if (d >= 1.0f)
        return {};

    if (style == flutedStyle)
    {
        const auto p = flutedProfile(x, y, phase, flutedShape);
        return { p.height, p.top, true };
    }

    const auto p = tableProfile(x, y, plainShape);
    // Fluted bodies fill the unit disc, while plain ones end at rimEnd.
    return { p.height, p.top, d < plainShape.rimEnd };
}

float valueNoise(float u, float v)
{
    const int ix = (int) std::floor(u);
    const int iy = (int) std::floor(v);
    const float sx = smoothstep(clamp01(u - (float) ix));
    const float sy = smoothstep(clamp01(v - (float) iy));

    // Per-axis lattice primes; the last corner's offset is their sum.
    constexpr uint32_t primeX = 374761393u;
    constexpr uint32_t primeY = 668265263u;
    // Wrap-around products: the corner at ix + 1 is n + primeX, since (ix + 1) * primeX = ix *
    // primeX + primeX.
    const uint32_t n = (uint32_t) ix * primeX + (uint32_t) iy * primeY;

    const float c00 = latticeValue(n);
    const float c10 = latticeValue(n + primeX);
    const float c01 = latticeValue(n + primeY);
    const float c11 = latticeValue(n + primeX + primeY);

    // Interpolates along u on both rows, then along v, with smoothstep weights so the slope is
    // zero at lattice lines.
    const float lower = c00 + (c10 - c00) * sx;
    const float upper = c01 + (c11 - c01) * sx;
    return lower + (upper - lower) * sy;
}
} // namespace qn01::knob
