#pragma once

// A path's soft drop shadow, the same pixels as juce::DropShadow::drawForPath inside a clip
// path, for the large faceplate shadows whose clip (a rim, a bay floor) covers little of
// their box. Where a renderer would write
//     g.reduceClipRegion(rim);
//     juce::DropShadow(black.withAlpha(0.58f), 1, { 0, 1 }).drawForPath(g, panel);
// it writes
//     qn01::drawPathShadow(g, { black.withAlpha(0.58f), 1, { 0, 1 } }, panel, rim, toPixels);
// toPixels maps the graphics' user coordinates to its pixels (in a faceplate render: the
// transforms the renderer added, then qn01::faceplateToPixels). The shadow is drawn in
// pixel-aligned tiles, skipping those the clip or the shadow leave untouched, so the costly
// resampling of the mask covers only the clip's neighbourhood. The blur runs row by row over
// the mask: the same sums as drawForPath's, far fewer cache misses than its column walk.
#include <juce_graphics/juce_graphics.h>

namespace qn01
{
void drawPathShadow(juce::Graphics& g, const juce::DropShadow& shadow, const juce::Path& path, const juce::Path& clip,
                    const juce::AffineTransform& toPixels);

// The map from faceplate units to pixels while a faceplate cache renders (its graphics holds
// nothing but the scale of its physical pixels).
juce::AffineTransform faceplateToPixels(juce::Graphics& g);

// The blurred mask drawForPath draws for a path and a shadow, and where its top-left lands
// (user coordinates). Invalid when the box is 2 pixels or less. Masks are kept for the module
// (message thread only): the faceplates draw the same few at every scale.
struct ShadowMask
{
    juce::Image alpha;
    juce::Point<int> origin;
};
ShadowMask renderShadowMask(juce::Rectangle<int> clipBounds, const juce::DropShadow& shadow, const juce::Path& path);
} // namespace qn01
