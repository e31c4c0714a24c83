#pragma once

// Layers both faceplates share, drawn in faceplate coordinates (1160 x 329) while an editor
// renders its cached faceplate. In the renderer, after the bay, header and knob beds:
//     qn01::drawFooterLogo(g, footerArtwork);
//     qn01::drawMeterCaptions(g);
//     qn01::drawTopShading(g, getLocalBounds().toFloat());
//     qn01::drawScreenWindow(g);
#include "ui/faceplate/FaceplateArtwork.h"

namespace qn01
{
// The footer logo engraved into the steel: a light offset copy under it, the logo in the
// engraving colour with its red accent, and a thin inner shadow along its upper edges.
// Nothing when the outline is empty.
void drawFooterLogo(juce::Graphics& g, const PathPair& footer);

// The shade under the rack's top edge over area's top 62 %, strongest at the top.
void drawTopShading(juce::Graphics& g, juce::Rectangle<float> area);

// "IN" and "OUT" under the two LED meters.
void drawMeterCaptions(juce::Graphics& g);
} // namespace qn01
