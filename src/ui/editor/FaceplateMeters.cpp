#include "ui/editor/FaceplateMeters.h"

namespace qn01
{
namespace
{
// Both meters are designed in one space, enlarged by 1.2 and moved beside the screen.
constexpr float meterSpaceScale = 1.2f;
constexpr float meterSpaceX = 943.24f;
constexpr float meterSpaceY = 228.6f;
// Each meter's box in that space.
const juce::Rectangle<float> inBox { 37.0f, 0.0f, 16.8f, 59.0f };
const juce::Rectangle<float> outBox { 148.0f, 0.0f, 16.8f, 59.0f };
// The faceplate area each drawing covers.
const juce::Rectangle<float> inDrawing { 986.44f, 218.0f, 48.0f, 84.0f };
const juce::Rectangle<float> outDrawing { 1093.24f, 218.0f, 49.2f, 84.0f };
const juce::Colour lowSegmentColour { 0xff42b9ff };
} // namespace

juce::Rectangle<int> faceplateMeterArea(FaceplateMeter meter)
{
    return (meter == FaceplateMeter::in ? inDrawing : outDrawing).getSmallestIntegerContainer();
}

void drawFaceplateMeter(juce::Graphics& g, FaceplateMeter meter, const juce::Font& font,
                        const LedMeterChannel channels[2])
{
    if (!g.getClipBounds().intersects(faceplateMeterArea(meter)))
        return;
    const juce::Graphics::ScopedSaveState saved(g);
    g.addTransform(juce::AffineTransform::scale(meterSpaceScale).translated(meterSpaceX, meterSpaceY));
    const bool in = meter == FaceplateMeter::in;
    drawLedMeter(g, in ? inBox : outBox, in, font, channels, lowSegmentColour);
}
} // namespace qn01
