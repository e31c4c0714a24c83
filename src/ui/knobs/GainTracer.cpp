#include "ui/knobs/GainTracer.h"

#include "ui/knobs/GainKnobShape.h"
#include "ui/knobs/GainProbes.h"
#include "ui/knobs/KnobMath.h"
#include "ui/knobs/ParallelRows.h"

#include <algorithm>
#include <array>
#include <cmath>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace qn01::knob
{
namespace
{
// Height of the primary rays' origins above the knob's foot.
constexpr double eyeHeight = 4.0;
// Sample buffers larger than this ask the system for huge pages.
constexpr uintptr_t hugePageHintBytes = 4u << 20;

double dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec3 normalised(const Vec3& v)
{
    const double length = std::sqrt(std::max(dot(v, v), 1.0e-12));
    return { v.x / length, v.y / length, v.z / length };
}

double gaussian(double offset, double width)
{
    const double u = offset / width;
    return std::exp(-(u * u));
}

uint32_t lowbias32(uint32_t h)
{
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

void acceptConeHit(RasterSample& hit, double t, const Vec3& o, const Vec3& d, double k, bool falling, double zLow,
                   double zHigh)
{
    if (! (t > 0.0 && t < hit.distance))
        return;

    const double z = o.z + t * d.z;

    if (z < zLow - 1.0e-6 || z > zHigh + 1.0e-6)
        return;

    const double x = o.x + t * d.x;
    const double y = o.y + t * d.y;
    const double rho = std::hypot(x, y);
    Vec3 n { x / rho, y / rho, -k };

    if (falling)
        n = { -n.x, -n.y, -n.z };

    n = normalised(n);
    hit.distance = t;
    hit.x = x;
    hit.y = y;
    hit.z = z;
    hit.nx = n.x;
    hit.ny = n.y;
    hit.nz = n.z;
    hit.onCap = false;
}

// Primary rays run straight down; beyond this squared distance from the axis (the widest
// radius is 1) they pass every frustum and the cap by a wide margin and stay misses.
constexpr double missRadiusSquared = 1.02;
} // namespace

Vec3 gainKeyLight()
{
    return normalised({ 0.0, 0.9, 0.7 });
}

std::vector<RasterSample> makeRasterSamples(size_t n)
{
    std::vector<RasterSample> samples;
    samples.reserve(n);
#if defined(__linux__)
    // A full raster is about 16 MB of fresh memory; faulting it in 4 KB pages costs tens of
    // ms on some systems, so ask for huge pages before the samples first touch it.
    const auto begin = reinterpret_cast<uintptr_t>(samples.data());
    const uintptr_t page = 4096;
    const uintptr_t first = (begin + page - 1) & ~(page - 1);
    const uintptr_t last = (begin + n * sizeof(RasterSample)) & ~(page - 1);

    if (last > first + hugePageHintBytes)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
    samples.resize(n);
    return samples;
}

RasterSample intersectGainKnob(const Vec3& o, const Vec3& d, const GainKnobParams&)
{
    RasterSample hit;
    hit.distance = missDistance;

    for (const Cone& cone : gainCones)
    {
        const double k = cone.k;
        const double q = k * o.z + cone.m;
        const double a = d.x * d.x + d.y * d.y - k * k * d.z * d.z;
        const double b = 2.0 * (o.x * d.x + o.y * d.y - q * k * d.z);
        const double c = o.x * o.x + o.y * o.y - q * q;
        double first, second;

        if (! coneRoots(a, b, c, first, second))
            continue;

        acceptConeHit(hit, first, o, d, k, cone.falling, cone.zLow, cone.zHigh);
        acceptConeHit(hit, second, o, d, k, cone.falling, cone.zLow, cone.zHigh);
    }

    const double t = (capHeight - o.z) / d.z;

    if (t > 0.0 && t < hit.distance)
    {
        const double x = o.x + t * d.x;
        const double y = o.y + t * d.y;

        if (std::hypot(x, y) <= capRadius)
        {
            hit.distance = t;
            hit.x = x;
            hit.y = y;
            hit.z = o.z + t * d.z;
            hit.nx = 0.0;
            hit.ny = 0.0;
            hit.nz = 1.0;
            hit.onCap = true;
        }
    }

    return hit;
}

double markingBandMask(const RasterSample& s, const GainKnobParams& params)
{
    if (! params.markings || s.onCap)
        return 0.0;

    // The grip band: the side between heights 0.21 and 0.899, fading out below and above.
    return smoothstep(clamp01((s.z - 0.185) / 0.025)) * smoothstep(clamp01((0.917 - s.z) / 0.018));
}

ShadedColour shadeGainSample(const RasterSample& s, const Vec3& view, const GainKnobParams& params,
                             double lightVisibility)
{
    const double band = markingBandMask(s, params);
    const double rho = std::hypot(s.x, s.y);
    const double rhoSafe = std::max(rho, 0.001);
    Vec3 n { s.nx, s.ny, s.nz };
    double ridgeAngle = 0.0;

    if (band > 0.0)
    {
        // 24 grip ridges: the normal tilts along the tangent and turns with the knob.
        ridgeAngle = (std::atan2(s.x, s.y) - params.rotation) * 24.0;
        const double tilt = std::sin(ridgeAngle) * band * 0.26 / rhoSafe;
        n = normalised({ n.x + tilt * (s.y / rhoSafe), n.y + tilt * (-s.x / rhoSafe), n.z });
    }

    const Vec3 key = gainKeyLight();
    const double d1 = clamp01(dot(n, key));
    const Vec3 halfway = normalised({ key.x + view.x, key.y + view.y, key.z + view.z });
    const double specular = std::pow(clamp01(dot(n, halfway)), 40.0);
    const double fillLength = std::sqrt(1.3875);
    const Vec3 fill { 0.25 / fillLength, -0.65 / fillLength, 0.95 / fillLength }; // from the lower right
    const double d2 = clamp01(dot(n, fill));
    const double vis = lightVisibility;

    double value = vis * (0.09 * specular + 0.091 * d1) + (0.066 + 0.035 * d2) * (0.58 + 0.42 * vis);

    if (band > 0.0)
        value -= std::pow(0.5 - 0.5 * std::cos(ridgeAngle), 8.0) * 0.021 * band; // ridge valleys

    // A little dither from the position, so gradients do not band.
    const uint32_t seed = 9277u * (uint32_t) (int64_t) std::trunc(6700.0 * s.y)
                          - 1973u * (uint32_t) (int64_t) std::trunc(-6700.0 * s.x) + 209893173u;
    value += 0.004 * ((double) (lowbias32(seed) & 0xffffu) / 65535.0 - 0.5);

    if (s.onCap)
    {
        value += 0.015 + 0.025 * gaussian(s.y - 0.23, 0.46) + 0.009 * s.y; // sheen towards the top
    }
    else
    {
        value -= 0.009 * gaussian(s.z - 0.18, 0.025); // dark line at the band's foot
        value += 0.0015 * std::sin(1700.0 * s.z);     // fine turning rings
        const double q = clamp01(s.y / rhoSafe);

        if (s.z > 0.94)
            value += std::pow(q, 6.0) * gaussian(rho - 0.594, 0.012) * 0.34 * vis; // top rim highlight
        if (s.z > 0.044 && s.z < 0.09)
            value += q * q * q * gaussian(rho - 0.985, 0.0085) * 0.28 * vis; // foot highlight
    }

    return { 0.94 * value, value, 0.995 * value, 1.0 };
}

GainRaster traceGainKnob(int size, const GainKnobParams& params, int threads)
{
    GainRaster raster;
    raster.size = std::max(size, 16);
    raster.params = params;

    const int n = 2 * raster.size;
    raster.samples = makeRasterSamples((size_t) n * (size_t) n);

    forEachRow(n, threads, [&](int row) {
        const double v = (1.0 - (row + 0.5) / n * 2.0) * params.scale;

        for (int column = 0; column < n; ++column)
        {
            const double u = ((column + 0.5) / n * 2.0 - 1.0) * params.scale;
            auto& sample = raster.samples[(size_t) row * (size_t) n + (size_t) column];

            if (u * u + v * v > missRadiusSquared)
                continue; // the sample stays the untouched miss

            sample = intersectGainKnob({ u, v, eyeHeight }, { 0.0, 0.0, -1.0 }, params);

            if (! sample.isHit())
            {
                sample.lightVisibility = 1.0;
                continue;
            }

            sample.lightVisibility = sample.onCap ? 1.0 : probeVisibility(sample);
            const auto colour = shadeGainSample(sample, { 0.0, 0.0, 1.0 }, params, sample.lightVisibility);
            sample.red = colour.red;
            sample.green = colour.green;
            sample.blue = colour.blue;
            sample.alpha = colour.alpha;
        }

        return true;
    });

    return raster;
}
} // namespace qn01::knob
