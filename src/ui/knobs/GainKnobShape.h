#pragma once

#include <array>
#include <cmath>
#include <cstddef>

// The gain knob's solid: a surface of revolution about z whose outline is a chain of cone
// frustums, closed at the top by the flat recessed cap. Lengths in knob radii.
namespace qn01::knob
{
// Distance recorded for a ray that hits nothing; anything above escapeDistance escaped.
constexpr double missDistance = 1.0e9;
constexpr double escapeDistance = 1.0e8;
// The recessed cap inside the rim: height and radius.
constexpr double capHeight = 0.935;
constexpr double capRadius = 0.545;

// One frustum of the outline, its constants worked out once.
struct Cone
{
    double k;     // radius change per unit of height
    double m;     // radius at height 0
    bool falling; // the radius grows downwards: the outward normal points down
    double zLow;  // the frustum's height range
    double zHigh;
};

constexpr std::size_t coneCount = 14;

// The frustums from the foot to the top.
extern const std::array<Cone, coneCount> gainCones;

// The ray parameters where a ray meets a cone's surface, from the quadratic a t^2 + b t + c;
// false when it misses (or runs along it). A tangent or a near-linear case gives one root twice.
inline bool coneRoots(double a, double b, double c, double& first, double& second)
{
    const double discriminant = b * b - 4.0 * a * c;

    if (discriminant < 0.0)
        return false;

    if (std::abs(a) >= 1.0e-10)
    {
        first = (-b - std::sqrt(discriminant)) / (2.0 * a);
        second = (-b + std::sqrt(discriminant)) / (2.0 * a);
        return true;
    }

    if (std::abs(b) < 1.0e-10)
        return false;

    first = second = -c / b;
    return true;
}
} // namespace qn01::knob
