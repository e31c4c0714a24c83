#include "ui/knobs/GainProbes.h"

#include "ui/knobs/GainKnobShape.h"

#include <array>
#include <cmath>

namespace qn01::knob
{
namespace
{
// How far a probe ray starts off the surface, along the normal.
constexpr double probeLift = 0.002;
// Probe fan around the key light: 5 x 5 directions this far apart.
constexpr double probeSpacing = 0.045;
constexpr double probeWeight = 0.04; // one of the 25 probes

// The probe fan: 5 x 5 unit directions around the key light, each with every cone's
// quadratic coefficient a, which does not depend on the ray's origin.
constexpr int probeCount = 25;

struct ProbeRay
{
    Vec3 direction;
    std::array<double, coneCount> a;
};

std::array<ProbeRay, probeCount> makeProbeRays()
{
    std::array<ProbeRay, probeCount> rays {};
    size_t index = 0;

    for (int j = -2; j <= 2; ++j)
    {
        for (int k = -2; k <= 2; ++k)
        {
            const double c = 0.9 + probeSpacing * j;
            const double d = probeSpacing * k;
            const double length = std::sqrt(d * d + c * c + 0.7 * 0.7);
            auto& ray = rays[index++];
            ray.direction = { d / length, c / length, 0.7 / length };
            const auto& dir = ray.direction;

            for (size_t i = 0; i < coneCount; ++i)
                ray.a[i] = dir.x * dir.x + dir.y * dir.y - gainCones[i].k * gainCones[i].k * dir.z * dir.z;
        }
    }

    return rays;
}

// Made on first use: the cones they read are another file's static.
const std::array<ProbeRay, probeCount>& probeRays()
{
    static const auto rays = makeProbeRays();
    return rays;
}

// Whether a root t of a cone's quadratic blocks a probe: a hit in front of the ray, not
// beyond the escape distance, on the frustum's height range.
bool stopsProbe(double t, double originZ, double directionZ, const Cone& cone)
{
    if (! (t > 0.0 && t <= escapeDistance))
        return false;

    const double z = originZ + t * directionZ;
    return ! (z < cone.zLow - 1.0e-6 || z > cone.zHigh + 1.0e-6);
}

// A probe origin's terms of every cone's quadratic that do not depend on the direction, so
// the 25 probes share them. Cones wholly below the origin are left out: probes rise, so no
// hit of theirs is below it.
struct ProbeOrigin
{
    explicit ProbeOrigin(const Vec3& origin) : o(origin)
    {
        const double radiusSquared = o.x * o.x + o.y * o.y;

        for (size_t i = 0; i < coneCount; ++i)
        {
            const Cone& cone = gainCones[i];

            if (o.z > cone.zHigh + 1.0e-6)
                continue;

            const double q = cone.k * o.z + cone.m;
            auto& term = terms[count++];
            term.cone = i;
            term.qk = q * cone.k;
            term.c = radiusSquared - q * q;
        }
    }

    struct Term
    {
        size_t cone;
        double qk; // q k, with q the cone's radius extended to the origin's height
        double c;  // the quadratic's constant term
    };

    Vec3 o;
    std::array<Term, coneCount> terms {};
    size_t count = 0;
};

// Whether a point at (x, y) on the cap's plane lies on the cap: hypot(x, y) <= capRadius,
// with hypot only asked near the rim, where the plain sum of squares might round across it.
bool onCapDisc(double x, double y)
{
    const double radiusSquared = x * x + y * y;

    if (radiusSquared < 0.29)
        return true;

    if (radiusSquared > 0.30)
        return false;

    return std::hypot(x, y) <= capRadius;
}

// The same answer as intersectGainKnob(origin, direction).distance > escapeDistance, sooner:
// it stops at the first hit that blocks the ray, trying the cap first (it blocks many).
bool probeEscapes(const ProbeOrigin& origin, const ProbeRay& ray)
{
    const Vec3& o = origin.o;
    const Vec3& d = ray.direction;
    const double toCap = (capHeight - o.z) / d.z;

    if (toCap > 0.0 && toCap <= escapeDistance && onCapDisc(o.x + toCap * d.x, o.y + toCap * d.y))
        return false;

    const double along = o.x * d.x + o.y * d.y;

    for (size_t n = 0; n < origin.count; ++n)
    {
        const auto& term = origin.terms[n];
        const double a = ray.a[term.cone];
        const double b = 2.0 * (along - term.qk * d.z);
        const double c = term.c;
        double first, second;

        if (! coneRoots(a, b, c, first, second))
            continue;

        const Cone& cone = gainCones[term.cone];

        if (stopsProbe(first, o.z, d.z, cone) || stopsProbe(second, o.z, d.z, cone))
            return false;
    }

    return true;
}
} // namespace

double probeVisibility(const RasterSample& hit)
{
    const ProbeOrigin origin({ hit.x + probeLift * hit.nx, hit.y + probeLift * hit.ny, hit.z + probeLift * hit.nz });
    int escaped = 0;

    for (const auto& ray : probeRays())
        if (probeEscapes(origin, ray))
            ++escaped;

    return probeWeight * escaped;
}
} // namespace qn01::knob
