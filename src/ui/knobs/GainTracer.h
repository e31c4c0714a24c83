#pragma once

#include "ui/knobs/GainKnobShape.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The output gain knob, ray-traced once looking straight down its axis into a G-buffer (the
// gain raster): per sample the hit, its normal, a lit colour and how much of the key light
// it sees. The frame bank re-lights the grip band of it for every rotation.
namespace qn01::knob
{
struct GainKnobParams
{
    int32_t capShading = 1;     // the cap is lit like the sides plus its own sheen
    int32_t profile = 0;        // the one knob profile there is
    double tiltDegrees = 0.0;   // the view looks straight down the axis
    double scale = 1.29;        // half-width of the traced square in knob radii
    bool contactShadow = false; // no contact shadow in the mask
    bool ridgeRetrace = false;  // frames are shaded from the stored raster
    bool markings = true;       // grip ridges and painted and engraved markings
    double rotation = 0.0;      // knob rotation in radians used by the shading
    double paintRed = 0.87;     // colour of the painted index mark
    double paintGreen = 0.89;
    double paintBlue = 0.83;
};

// One traced sample. Positions are in knob radii, y up, z along the axis.
struct RasterSample
{
    double distance = missDistance; // a hit when below escapeDistance
    double x = 0.0, y = 0.0, z = 0.0;
    double nx = 0.0, ny = 0.0, nz = 0.0;
    bool onCap = false;
    double red = 0.0, green = 0.0, blue = 0.0, alpha = 0.0;
    double mask = 0.0;
    double lightVisibility = 1.0; // share of probe rays that reach the key light

    bool isHit() const { return distance < escapeDistance; }
};

struct GainRaster
{
    int size = 0; // frame size in pixels; samples are (2 size)^2, row 0 at the top
    GainKnobParams params;
    std::vector<RasterSample> samples;
};

// A finished raster is never changed again, so the frame bank and the file writer share it.
using SharedGainRaster = std::shared_ptr<const GainRaster>;

struct Vec3
{
    double x = 0.0, y = 0.0, z = 0.0;
};

struct ShadedColour
{
    double red = 0.0, green = 0.0, blue = 0.0, alpha = 0.0;
};

std::vector<RasterSample> makeRasterSamples(std::size_t n);

// threads > 1 traces the rows on that many threads; the samples are the same for any count.
GainRaster traceGainKnob(int size, const GainKnobParams& params, int threads = 1);

RasterSample intersectGainKnob(const Vec3& origin, const Vec3& direction, const GainKnobParams& params);
ShadedColour shadeGainSample(const RasterSample& sample, const Vec3& view, const GainKnobParams& params,
                             double lightVisibility);
double markingBandMask(const RasterSample& sample, const GainKnobParams& params);

// The key light's direction (from the top, towards the viewer), normalised.
Vec3 gainKeyLight();
} // namespace qn01::knob
