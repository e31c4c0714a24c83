#pragma once

// Drawing cached images and clipped work in pieces: what the faceplate, the glass, the screen's
// fringe and the METER page's ink cache all draw through. Message thread only.
#include <juce_graphics/juce_graphics.h>

#include <functional>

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

// The parts of area a clip touches, as a few rectangles (found at a grain of 16 units, with
// no overlap): each holds some of the clip, and together they hold all of the clip inside
// area. The list is reused by the next call (message thread only).
const juce::RectangleList<int>& clipParts(const juce::Graphics& g, juce::Rectangle<int> area);

// Calls draw once per part of area the clip touches, with the clip reduced to that part. A
// clip of several small rectangles far apart (a needle, a bar, the meters) then draws as a few
// one-rectangle clips, which JUCE's renderer cuts shapes against far more cheaply; as the
// parts do not overlap, every pixel is drawn once, as with one call over the whole clip.
void forEachClipPart(juce::Graphics& g, juce::Rectangle<int> area, const std::function<void()>& draw);
} // namespace qn01
