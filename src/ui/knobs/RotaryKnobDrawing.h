#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <utility>

namespace ovrane::knob
{
struct FrameBank;
}

namespace qn01::knob
{
class BodyCache;

// Body styles of the rotary knobs.
constexpr int plainBodyStyle = 1;
constexpr int flutedBodyStyle = 2;

// Shadow kinds the faceplates draw under their knobs.
enum ShadowKind
{
    flutedKnobShadow = 0,
    gainKnobShadow = 1,
    plainKnobShadow = 2
};

// Rendered shadow images by (kind, pixel size); owned by the caller (one per editor).
using ShadowCache = std::map<std::pair<int, int>, juce::Image>;

// Angles are JUCE rotary angles: radians, 0 at twelve o'clock, clockwise.
inline float knobAngle(float sliderPos, float startAngle, float endAngle)
{
    return startAngle + sliderPos * (endAngle - startAngle);
}

// Width unit of the rings and pointer marks for a knob radius.
float strokeUnit(float radius);
// Pixel size of the body image for a knob radius at a physical pixel scale: twice the
// drawn resolution, 32 .. 2048.
int bodyPixelSize(float radius, float pixelScale);
// Which of the 90 flute phases shows the fluted body turned to angle.
int flutePhaseIndex(float angle);

// A plain (style 1) or fluted (style 2) knob: dark base, cached body image, pointer.
void drawBodyKnob(BodyCache& cache, juce::Graphics& g, juce::Point<float> centre, float radius, int style,
                  float sliderPos, float startAngle, float endAngle);

// The output gain knob from the shaded frames, in the given integer area.
void drawGainKnob(ovrane::knob::FrameBank& bank, juce::Graphics& g, int x, int y, int width, int height,
                  float sliderPos, float startAngle, float endAngle);

// The soft shadow of one knob, covering 2.5 radii each way from its centre.
void drawKnobShadow(ShadowCache& cache, juce::Graphics& g, juce::Point<float> centre, float radius, int kind);
// What drawKnobShadow draws: the image for a radius and kind at a physical pixel scale (taken
// from the cache, rendered into it when missing), stretched over the square it covers.
const juce::Image& knobShadowImage(ShadowCache& cache, float radius, int kind, float pixelScale);
juce::Rectangle<float> knobShadowArea(juce::Point<float> centre, float radius);
// threads > 1 renders the rows on that many threads; the pixels are the same for any count.
juce::Image renderKnobShadow(int kind, int size, int threads = 1);
} // namespace qn01::knob
