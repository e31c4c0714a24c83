#pragma once

#include <juce_graphics/juce_graphics.h>

namespace qn01
{
// Draws image through imageToUser as g.drawImageTransformed does. JUCE's renderer cuts every
// image it draws against the clip as a whole (an edge table the image's height, or the
// target's), so a small repaint of a large cached image (the faceplate, the glass) costs about
// as much as a large one. Where imageToUser puts image pixels one to one on device pixels at a
// scale that is a power of two (so every position stays exact), only the part of the image the
// clip can reach is handed over: the same pixels land in the same places.
void drawImagePart(juce::Graphics& g, const juce::Image& image, const juce::AffineTransform& imageToUser);

// True for a physical scale at which positions scaled to device pixels and back stay exact (a
// power of two): where a cached image can stand in for drawing in place, pixel for pixel.
bool isExactPixelScale(float scale);
} // namespace qn01
