#pragma once

#include <juce_graphics/juce_graphics.h>

namespace qn01
{
// The rotary selector's knob: a grooved skirt, a raised pointer with a bright indicator line
// and a machined cap, lit from above, rendered procedurally into an ARGB image of
// pixelSize x pixelSize. The knob is designed in a 68 x 68 unit square centred on the image
// with a 32-unit skirt, so it is drawn into a square of 68/32 times the knob radius.
// angleDegrees turns the pointer clockwise from straight up. A pure function of its
// arguments, run on the calling thread.
juce::Image renderSelectorKnobImage(int pixelSize, float angleDegrees);

// The image's value noise in 0..1 (bilinear over hashed integer cells); used for the cap's
// machining rings and the body's grain.
float selectorKnobNoise(float px, float py);
} // namespace qn01
