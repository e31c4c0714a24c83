#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

// One segment of an LED meter, drawn as vectors or from images kept for the module.
namespace qn01::led
{
struct SegmentLook
{
    juce::Colour lit;   // the segment's colour when lit
    juce::Colour unlit; // its colour when dark
};

// Where the segment whose top-left is (x, y) may draw, lit or dark: the segment grown by its
// glow, in the design space.
juce::Rectangle<float> segmentInkArea(float x, float y);

// The segment whose top-left is (x, y) in the meter's design space (5.35 x 2.1422 units, its
// glow 0.38 units around it when lit), as vectors.
void drawSegment(juce::Graphics& g, float x, float y, SegmentLook look, bool lit);

// The same picture (within 2 per channel) from an image rendered once per look, state,
// physical size and position within a pixel, and blitted: toPixels maps g's user coordinates
// to the device's pixels. Without toPixels it draws the vectors. The images are kept for the
// module (at most a few hundred, about two scales of both meters; message thread only). An
// image whose destination misses g's clip is not drawn at all.
void drawSegment(juce::Graphics& g, float x, float y, SegmentLook look, bool lit,
                 const std::optional<juce::AffineTransform>& toPixels);
} // namespace qn01::led
