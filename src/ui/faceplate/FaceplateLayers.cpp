#include "ui/faceplate/FaceplateLayers.h"

#include "ui/kit/EmbeddedTypefaces.h"
#include "ui/kit/RackPalette.h"

namespace qn01
{
namespace
{
constexpr float shadedShare = 0.62f; // the top shading covers this share of the height
constexpr float captionSize = 11.0f;
const juce::Rectangle<float> inCaption { 977.24f, 300.0f, 40.0f, 14.0f };
const juce::Rectangle<float> outCaption { 1110.44f, 300.0f, 40.0f, 14.0f };
} // namespace

void drawFooterLogo(juce::Graphics& g, const PathPair& footer)
{
    if (footer.outline.isEmpty())
        return;
    // A light copy a little below: the lower lip of the engraving catches the light.
    g.setColour(juce::Colours::white.withAlpha(0.62f));
    g.fillPath(footer.outline, juce::AffineTransform::translation(0.12f, 0.45f));
    g.setColour(RackPalette::engraving.withAlpha(0.85f));
    g.fillPath(footer.outline);
    g.setColour(RackPalette::alertRed);
    g.fillPath(footer.accent);

    // Inside the logo, everything but a copy shifted down: the band along its upper edges.
    juce::Graphics::ScopedSaveState state(g);
    g.reduceClipRegion(footer.outline);
    juce::Path shadow;
    shadow.setUsingNonZeroWinding(false);
    shadow.addRectangle(footer.outline.getBounds().expanded(2.0f));
    shadow.addPath(footer.outline, juce::AffineTransform::translation(-0.06f, 0.32f));
    g.setColour(juce::Colours::black.withAlpha(0.28f));
    g.fillPath(shadow);
}

void drawTopShading(juce::Graphics& g, juce::Rectangle<float> area)
{
    const auto height = area.getHeight() * shadedShare;
    juce::ColourGradient shade(juce::Colours::black.withAlpha(0.13f), 0.0f, area.getY(),
                               juce::Colours::transparentBlack, 0.0f, area.getY() + height, false);
    shade.addColour(0.3, juce::Colours::black.withAlpha(0.065f));
    shade.addColour(0.6, juce::Colours::black.withAlpha(0.02f));
    g.setGradientFill(shade);
    g.fillRect(area.withHeight(std::max(height, 0.0f)));
}

void drawMeterCaptions(juce::Graphics& g)
{
    g.setColour(RackPalette::engraving);
    g.setFont(mediumFont(captionSize));
    g.drawText("IN", inCaption, juce::Justification::centred, true);
    g.drawText("OUT", outCaption, juce::Justification::centred, true);
}
} // namespace qn01
