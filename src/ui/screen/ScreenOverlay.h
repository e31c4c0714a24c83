#pragma once

#include "ui/kit/ImageParts.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace qn01
{
// The body of both editors' paintOverChildren: renders the part of the screen the clip
// touches (page and child widgets) at the physical pixel scale, and draws over it the
// colour fringe of that rendering and the glass. painter draws the current page in
// faceplate coordinates. A tooltip window shown among the editor's children is left out: the
// overlay never draws over its box.
void drawScreenOverlay(juce::Graphics& g, juce::Component& editor, const std::function<void(juce::Graphics&)>& painter);

// The overlay without its glass: the rendering and its colour fringe. False when the clip
// misses the screen and nothing was drawn.
bool drawScreenFringe(juce::Graphics& g, juce::Component& editor, const std::function<void(juce::Graphics&)>& painter);

// Draws the colour fringe of a rendered screen into destination: a red edge on the side of
// each ink shape away from centre (snapshot pixels) and a blue one on the side towards it.
void filterScreenSnapshot(juce::Graphics& g, const juce::Image& snapshot, juce::Rectangle<float> destination,
                          juce::Point<float> centre);

// The same for the rendering in the used part of snapshot (from its top-left), filtered only
// in areas (snapshot pixels): the fringe elsewhere stays clear, so g's clip must lie inside
// areas where it meets the screen. The snapshot needs its pixels only in areas grown by a few
// pixels (about 0.5 % of the larger side, one more for the resampling).
void filterScreenSnapshot(juce::Graphics& g, const juce::Image& snapshot, juce::Rectangle<int> used,
                          juce::Rectangle<float> destination, juce::Point<float> centre,
                          const juce::RectangleList<int>& areas);

struct ResampleTap
{
    int index;
    float fraction;
};

// For each of count positions, the source position of a magnification by scale about
// centre, clamped so that index + 1 stays inside the row.
std::vector<ResampleTap> makeResampleTable(int count, float centre, float scale);
// The same into table, reusing its storage.
void fillResampleTable(std::vector<ResampleTap>& table, int count, float centre, float scale);
} // namespace qn01
