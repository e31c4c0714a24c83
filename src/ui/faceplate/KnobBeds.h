#pragma once

// The bed each knob sits in on the faceplate: a steel collar (large and gain knobs) and the
// knob's soft shadow, drawn while an editor renders its cached faceplate. For each knob that
// is a child of the editor (its rotary area comes from its look-and-feel's slider layout,
// its kind from the "qnGainKnob" and "qnPrimary" properties):
//     qn01::drawKnobBed(g, qn01::knobBedOf(knob), toPixels);
// and for a bed at a given place, such as a rotary selector's:
//     qn01::drawKnobBed(g, { centre, selectorRadius, qn01::knob::gainKnobShadow, true }, toPixels);
#include "ui/knobs/RotaryKnobDrawing.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qn01
{
struct KnobBed
{
    juce::Point<float> centre; // faceplate coordinates
    float radius;
    int shadowKind; // qn01::knob::ShadowKind
    bool collar;
};

// The bed of a knob placed in its parent: the gain knob's centre lies (29.67, 29.67) from the
// top-left of its rotary area with radius 24.426, a collar and the gain shadow; the others
// sit in the area's centre with radius min(width, height) / 2 - 7, primary knobs with a
// collar and the fluted shadow, plain knobs with the plain shadow alone.
KnobBed knobBedOf(juce::Slider& knob);

// The collar (when the bed has one), then the shadow.
void drawKnobBed(juce::Graphics& g, knob::ShadowCache& shadows, const KnobBed& bed);

// The same in a faceplate render, toPixels mapping the graphics' user coordinates to its pixels
// (qn01::faceplateToPixels). The shadow images, and each shadow resampled to its size and its
// position within a pixel, are kept for the whole module: beds alike in all but whole pixels
// share one resampled copy, blitted into place, and a second editor renders none of them.
// Message thread only.
void drawKnobBed(juce::Graphics& g, const KnobBed& bed, const juce::AffineTransform& toPixels);
} // namespace qn01
