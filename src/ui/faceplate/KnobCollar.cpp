/*
 * Paints the steel collar a large knob sits in, as three discs around centre. First comes a radial
 * shadow reaching 3.6 units past r, then a vertically graded steel disc out to r + 1.95, then a
 * dark well out to r + 0.65.
 */
#include "ui/faceplate/FaceplateArtwork.h"

namespace qn01
{
void drawKnobCollar(juce::Graphics& g, juce::Point<float> centre, float r)
{
    // Restoring the state hands the caller back its own fill after the gradients.
    juce::Graphics::ScopedSaveState state(g);
    const auto circle = [&](float radius) {
        return juce::Rectangle<float>(centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius);
    };

    // A soft shadow ring around the collar.
    const auto R = r + 3.6f;
    juce::ColourGradient shadow(juce::Colours::black.withAlpha(0.24f), centre.x, centre.y,
                                juce::Colours::transparentBlack, centre.x + R, centre.y, true);
    // The stops are fractions of R: solid 0.24 black out to r + 1.9, 0.09 at r + 2.5, clear at R.
    // With r = 24 these fall at 0.938 and 0.960 of R = 27.6.
    shadow.addColour((r + 1.9f) / R, juce::Colours::black.withAlpha(0.24f));
    shadow.addColour((r + 2.5f) / R, juce::Colours::black.withAlpha(0.09f));
    g.setGradientFill(shadow);
    g.fillEllipse(circle(R));

    // The steel collar, lit from above.
    juce::ColourGradient steel(juce::Colour(0xffbfc7c9), centre.x, centre.y - r, juce::Colour(0xff80898c), centre.x,
                               centre.y + r, false);
    steel.addColour(0.35, juce::Colour(0xffa6afb2));
    g.setGradientFill(steel);
    // The shadow's solid part ends inside this disc, so only its fading rim shows past r + 1.95.
    g.fillEllipse(circle(r + 1.95f));

    // The dark well the knob sits in.
    g.setColour(juce::Colour(0xff30383b));
    g.fillEllipse(circle(r + 0.65f));
}
} // namespace qn01
