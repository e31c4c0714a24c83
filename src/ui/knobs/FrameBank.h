#pragma once

#include "ui/knobs/GainTracer.h"

#include <juce_graphics/juce_graphics.h>

#include <future>
#include <memory>
#include <vector>

namespace qn01::knob
{
// The colour of one raster sample with the knob turned by angle (radians, clockwise, 0 with
// the pointer at twelve o'clock): the grip band re-lit so its ridges turn, then the engraved
// pointer line and the painted index mark drawn in the knob's turned frame.
ShadedColour shadeSampleAtAngle(const RasterSample& sample, double angle, const GainKnobParams& params);

// shadeSampleAtAngle for many samples at one angle: the rotation is worked out once.
struct TurnedShading
{
    TurnedShading(double angle, const GainKnobParams& params);

    ShadedColour shade(const RasterSample& sample) const;

    GainKnobParams turned; // params with the rotation set to the angle
    double cosA;
    double sinA;
};
} // namespace qn01::knob

namespace ovrane::knob
{
// The gain knob at 241 rotations, 1.5 degrees apart from -180 to +180 degrees, each frame
// shaded from the traced raster the first time it is drawn and kept for the module's life.
// Message thread only.
struct FrameBank
{
    // Rotation steps over the full turn (frames are one more: both ends are kept).
    static constexpr int steps = 240;

    static std::shared_ptr<FrameBank> create(qn01::knob::SharedGainRaster raster);

    // A bank whose raster another thread is still reading or tracing: the first frame drawn
    // waits for it, so the knob never shows anything but its real picture.
    static std::shared_ptr<FrameBank> create(std::future<qn01::knob::SharedGainRaster> pending);

    // The raster, first waiting for it while it is still pending.
    const qn01::knob::GainRaster& gainRaster();

    // Draws the frame nearest to angle into the square of side min(width, height) centred in area.
    void drawFrame(juce::Graphics& g, juce::Rectangle<float> area, double angle, float opacity);

    // The frame index drawn for an angle in radians (wrapped to [-pi, pi]).
    static int frameIndexFor(double angle);

    // One frame: each pixel averages a 2 x 2 block of samples. threads > 1 shades the rows on
    // that many threads; the pixels are the same for any count.
    static juce::Image shadeFrame(const qn01::knob::GainRaster& raster, double angle, int threads = 1);

    qn01::knob::SharedGainRaster raster; // null while pending
    std::future<qn01::knob::SharedGainRaster> pendingRaster;
    std::vector<juce::Image> frames;
};
} // namespace ovrane::knob
