#pragma once

// The steel texture of the faceplates, kept for the whole module: made once per embedded
// resource, and resampled once per physical scale for the renders that draw it at whole
// pixels. In an editor's constructor:
//     faceplateTexture = qn01::sharedFaceplateTexture(resource.data, resource.size);
// and in its faceplate render, in place of g.drawImageAt(faceplateTexture, 0, 0):
//     qn01::drawFaceplateTexture(g, faceplateTexture, { 0, 0 }, qn01::faceplateToPixels(g));
// Message thread only.
#include <juce_graphics/juce_graphics.h>

namespace qn01
{
// qn01::makeFaceplateTexture of the resource, made on the first call for it.
juce::Image sharedFaceplateTexture(const void* data, int size);

// Draws texture with its top-left at `at` (user coordinates), as g.drawImageAt does. Where
// toPixels (user coordinates to the graphics' pixels) scales evenly and puts `at` on a whole
// pixel, it blits the texture resampled once for that scale: the same pixels.
void drawFaceplateTexture(juce::Graphics& g, const juce::Image& texture, juce::Point<int> at,
                          const juce::AffineTransform& toPixels);
} // namespace qn01
