#pragma once

#include "ui/knobs/KnobMath.h"

#include <cstdint>

// Height fields of the two procedural knob bodies and the value noise of their machining
// grain. Unit space: [-1, 1] x [-1, 1] in knob radii, x to the right, y down (image rows).
namespace qn01::knob
{
// Body styles the renderer knows.
constexpr int plainStyle = 1;
constexpr int flutedStyle = 2;

// The fluted knob: a flat cap in a groove, a plateau whose edge rounds off into ten flutes,
// a straight slope and a skirt that curves down to a rounded foot.
struct FlutedShape
{
    int32_t flutes = 10;          // flutes around the side
    float top = 0.7f;             // height of the plateau, reference for the cap
    float fluteDepth = 0.044f;    // radial depth of a flute, fraction of the radius
    float skirtRadius = 0.805f;   // outer radius of the slope before the skirt
    float shoulderInset = 0.055f; // how far inside skirtRadius the plateau edge lies
    float shoulderRound = 0.025f; // radius of the rounded plateau edge
    float skirtHeight = 0.13f;    // height at the foot of the slope
    float capRadius = 0.585f;     // radius of the flat cap
    float capStep = 0.013f;       // how far the cap sits below top
};

// The plain knob: a tall cap with a groove ring, a lobed skirt slope and a thin rim.
struct PlainShape
{
    int32_t lobes = 24;         // shallow lobes around the skirt
    float top = 0.92f;          // cap height
    float lobeDepth = 0.013f;   // radial depth of a lobe
    float skirtInner = 0.528f;  // radius where the skirt slope starts
    float skirtOuter = 0.676f;  // radius where the slope reaches skirtHeight
    float skirtHeight = 0.066f; // height of the flat skirt ring
    float rimStart = 0.7f;      // radius where the rim slope starts
    float rimHeight = 0.025f;   // height at the rim's outer edge
    float rimEnd = 0.86f;       // outer radius of the knob
    float capRadius = 0.38f;    // radius of the flat cap
    float capDrop = 0.003f;     // how much the cap edge rounds off
    float stepDrop = 0.02f;     // depth of the groove ring around the cap
};

extern const FlutedShape flutedShape;
extern const PlainShape plainShape;

// Height of one style's profile and whether the point is shaded as the flat cap.
struct ProfileHeight
{
    float height = 0.0f;
    bool top = false;
};

// A body sample: the profile plus whether the point belongs to the knob at all.
struct HeightSample
{
    float height = 0.0f;
    bool top = false;
    bool inside = false;
};

// phase turns the flutes, in radians.
ProfileHeight flutedProfile(float x, float y, float phase, const FlutedShape& shape);
ProfileHeight tableProfile(float x, float y, const PlainShape& shape);
HeightSample bodyProfile(int style, float x, float y, float phase);

// Smooth lattice noise in 0..1 from an integer hash (wrap-around 32-bit arithmetic).
float valueNoise(float u, float v);
} // namespace qn01::knob
