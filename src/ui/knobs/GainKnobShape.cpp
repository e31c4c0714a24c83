/*
 * Builds the gain knob's outline frustums once at static initialisation: each pair of consecutive
 * outline points becomes a Cone whose radius is a linear function of height, with a flag for
 * frustums whose radius grows downwards and the height range it covers.
 */
#include "ui/knobs/GainKnobShape.h"

#include <algorithm>

namespace qn01::knob
{
namespace
{
struct ProfilePoint
{
    double radius;
    double height;
};

// The knob's outline from the foot to the top (knob radii); consecutive points bound the
// cone frustums of a surface of revolution about z.
constexpr std::array<ProfilePoint, 15> gainProfile { { { 1.0, 0.022 },
                                                       { 1.0, 0.037 },
                                                       { 0.992, 0.058 },
                                                       { 0.963, 0.082 },
                                                       { 0.792, 0.132 },
                                                       { 0.734, 0.155 },
                                                       { 0.721, 0.18 },
                                                       { 0.642, 0.77 },
                                                       { 0.624, 0.878 },
                                                       { 0.618, 0.916 },
                                                       { 0.608, 0.944 },
                                                       { 0.594, 0.961 },
                                                       { 0.574, 0.963 },
                                                       { 0.55, 0.946 },
                                                       { 0.545, 0.935 } } };

// Fifteen points bound exactly the fourteen cones.
static_assert(gainProfile.size() == coneCount + 1);

std::array<Cone, coneCount> makeCones()
{
    std::array<Cone, coneCount> result {};

    for (size_t i = 1; i < gainProfile.size(); ++i)
    {
        const auto [r0, h0] = gainProfile[i - 1];
        const auto [r1, h1] = gainProfile[i];
        // Consecutive heights in the table all differ, so k is finite; the first pair, both at
        // radius 1.0, gives k = 0 and m = 1.0, a cylinder, and the last three points (height
        // falling from 0.963 to 0.935) give falling cones.
        const double k = (r1 - r0) / (h1 - h0);
        result[i - 1] = { k, r0 - h0 * k, h1 < h0, std::min(h0, h1), std::max(h0, h1) };
    }

    return result;
}
} // namespace

const std::array<Cone, coneCount> gainCones = makeCones();
} // namespace qn01::knob
