/*
 * Builds the opaque 1160 x 329 steel backdrop of the faceplate. A decoded source image is cropped
 * to the plate's aspect around its vertical middle and stretched over the whole plate. A darkening
 * gradient is then laid over the top 72 units. With no data, or bytes that do not decode, the
 * cleared black plate gets the gradient alone.
 */
#include "ui/faceplate/FaceplateArtwork.h"

namespace qn01
{
namespace
{
constexpr int faceplateWidth = 1160;
constexpr int faceplateHeight = 329;
constexpr float topShadeHeight = 72.0f; // the shade under the rack's top edge
} // namespace

juce::Image makeFaceplateTexture(const void* data, int size)
{
    juce::Image image(juce::Image::RGB, faceplateWidth, faceplateHeight, true);
    juce::Graphics g(image);
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);

    const auto source =
        data != nullptr && size > 0 ? juce::ImageFileFormat::loadFrom(data, static_cast<size_t>(size)) : juce::Image();
    if (source.isValid())
    {
        // These are the source rows that keep the plate's aspect at the source's full width, and
        // cy centres them vertically. For example, a 2320-wide source gives 2320 * 329 / 1160 =
        // 658 rows.
        const auto ch = juce::roundToInt(static_cast<double>(source.getWidth()) * faceplateHeight / faceplateWidth);
        const auto cy = (source.getHeight() - ch) / 2;
        g.drawImage(source, 0, 0, faceplateWidth, faceplateHeight, 0, cy, source.getWidth(), ch);
    }

    // The alpha falls from 0.095 at the top edge, through 0.062 at a quarter and 0.018 at 65 % of
    // the 72 units, to nothing at y 72.
    juce::ColourGradient shade(juce::Colours::black.withAlpha(0.095f), 0.0f, 0.0f, juce::Colours::transparentBlack,
                               0.0f, topShadeHeight, false);
    shade.addColour(0.25, juce::Colours::black.withAlpha(0.062f));
    shade.addColour(0.65, juce::Colours::black.withAlpha(0.018f));
    g.setGradientFill(shade);
    g.fillRect(juce::Rectangle<float>(0.0f, 0.0f, static_cast<float>(faceplateWidth), topShadeHeight));
    return image;
}
} // namespace qn01
