#include "ScreenScenes.h"

#include "ui/faceplate/FaceplateArtwork.h"
#include "ui/kit/RackPalette.h"
#include "ui/screen/LedMeter.h"
#include "ui/screen/ScreenLayout.h"

namespace gallery
{
namespace
{
struct Plugin
{
    const char* id;     // "qn01"
    const char* header; // header file name
    int variant;        // wear variant
    std::vector<juce::Point<float>> primaryKnobs;
    juce::Point<float> gainKnob;
};

const Plugin plugins[] = {
    { "qn01", "QN01_header.svg", 1, { { 75, 115 }, { 192, 115 }, { 310, 115 }, { 967, 115 }, { 1085, 115 } }, { 1065.67f, 263.67f } },
    { "qn02", "QN02_header.svg", 2, { { 86, 115 }, { 204, 115 }, { 322, 115 }, { 958, 115 }, { 1076, 115 } }, { 1065.67f, 263.67f } },
};
constexpr float primaryRadius = 37.5f; // a 90 x 89 primary knob less its 7-pixel margin
constexpr float gainRadius = 24.426f;

juce::MemoryBlock artworkFile(const Plugin& p, const char* name)
{
    juce::MemoryBlock data;
    juce::File(KORVALE_RESOURCE_DIR).getChildFile(p.id).getChildFile("artwork").getChildFile(name).loadFileAsData(data);
    return data;
}

struct Faceplate
{
    juce::Image texture;
    HeaderArtwork header;
    juce::AffineTransform headerTransform;
    qn01::PathPair footer;
};

Faceplate loadFaceplate(const Plugin& p)
{
    Faceplate f;
    const auto texture = artworkFile(p, "StainlessFineHorizontal.png");
    f.texture = qn01::makeFaceplateTexture(texture.getData(), static_cast<int>(texture.getSize()));
    const auto header = artworkFile(p, p.header);
    qn01::loadHeaderArtwork(f.header, header.getData(), static_cast<int>(header.getSize()));
    const auto footer = artworkFile(p, "Korvale_footer.svg");
    qn01::loadFooterArtwork(f.footer, footer.getData(), static_cast<int>(footer.getSize()));
    // The editors put the model letters' left edge at x 34.5 and the lettering's top at 16.5.
    const auto M = f.header.model.getBounds();
    const auto U = M.getUnion(f.header.word.getBounds());
    f.headerTransform = juce::AffineTransform::translation(34.5f - M.getX(), 16.5f - U.getY());
    return f;
}

void drawFooter(juce::Graphics& g, const qn01::PathPair& footer)
{
    if (footer.outline.isEmpty())
        return;
    g.setColour(juce::Colours::white.withAlpha(0.62f));
    g.fillPath(footer.outline, juce::AffineTransform::translation(0.12f, 0.45f));
    g.setColour(RackPalette::engraving.withAlpha(0.85f));
    g.fillPath(footer.outline);
    g.setColour(RackPalette::alertRed);
    g.fillPath(footer.accent);
    juce::Graphics::ScopedSaveState state(g);
    g.reduceClipRegion(footer.outline);
    juce::Path shadow;
    shadow.setUsingNonZeroWinding(false);
    shadow.addRectangle(footer.outline.getBounds().expanded(2.0f));
    shadow.addPath(footer.outline, juce::AffineTransform::translation(-0.06f, 0.32f));
    g.setColour(juce::Colours::black.withAlpha(0.28f));
    g.fillPath(shadow);
}

void drawTopShading(juce::Graphics& g)
{
    juce::ColourGradient shade(juce::Colours::black.withAlpha(0.13f), 0.0f, 0.0f, juce::Colours::transparentBlack, 0.0f,
                               203.98f, false);
    shade.addColour(0.3, juce::Colours::black.withAlpha(0.065f));
    shade.addColour(0.6, juce::Colours::black.withAlpha(0.02f));
    g.setGradientFill(shade);
    g.fillRect(0.0f, 0.0f, 1160.0f, 203.98f);
}

void drawMeters(juce::Graphics& g)
{
    LedMeterChannel in[2], out[2];
    in[0].level = 0.25f;
    in[1].level = 0.2f;
    out[0].level = 0.5f;
    out[1].level = 0.45f;
    out[0].peakHold = 0.7f;
    const auto font = juce::Font(juce::Font::getDefaultMonospacedFontName(), 10.0f, juce::Font::plain);
    juce::Graphics::ScopedSaveState state(g);
    g.addTransform(juce::AffineTransform::scale(1.2f).translated(943.24f, 228.6f));
    qn01::drawLedMeter(g, { 37.0f, 0.0f, 16.8f, 59.0f }, true, font, in, juce::Colour(0xff42b9ff));
    qn01::drawLedMeter(g, { 148.0f, 0.0f, 16.8f, 59.0f }, false, font, out, juce::Colour(0xff42b9ff));
}

juce::Image faceplatePicture(const Plugin& p, float scale, juce::Rectangle<float> area)
{
    auto f = loadFaceplate(p);
    juce::Image image(juce::Image::RGB, juce::roundToInt(area.getWidth() * scale), juce::roundToInt(area.getHeight() * scale),
                      true);
    juce::Graphics g(image);
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
    g.addTransform(juce::AffineTransform::translation(-area.getX(), -area.getY()).scaled(scale));
    g.drawImageAt(f.texture, 0, 0);
    qn01::drawHeaderArtwork(f.header, g, f.headerTransform, RackPalette::engraving, f.texture, p.variant);
    for (const auto& c : p.primaryKnobs)
        qn01::drawKnobCollar(g, c, primaryRadius);
    qn01::drawKnobCollar(g, p.gainKnob, gainRadius);
    drawFooter(g, f.footer);
    drawTopShading(g);
    qn01::drawScreenWindow(g);
    qn01::drawScreenGlass(g);
    drawMeters(g);
    return image;
}
} // namespace

std::vector<Scene> makeFaceplateScenes()
{
    std::vector<Scene> scenes;
    for (const auto& p : plugins)
    {
        const juce::String id(p.id);
        for (float scale : { 1.0f, 2.0f })
        {
            const auto s = "-scale" + juce::String(juce::roundToInt(scale));
            scenes.push_back({ "faceplate-" + id + s + ".png",
                               [&p, scale] { return faceplatePicture(p, scale, { 0, 0, 1160, 329 }); } });
        }
        scenes.push_back({ "faceplate-" + id + "-header-left-scale2.png",
                           [&p] { return faceplatePicture(p, 2.0f, { 0, 0, 400, 80 }); } });
        scenes.push_back({ "faceplate-" + id + "-header-right-scale2.png",
                           [&p] { return faceplatePicture(p, 2.0f, { 760, 0, 400, 80 }); } });
        scenes.push_back({ "faceplate-" + id + "-steel-and-collars-scale2.png",
                           [&p] { return faceplatePicture(p, 2.0f, { 860, 40, 300, 160 }); } });
        scenes.push_back({ "faceplate-" + id + "-footer-scale2.png",
                           [&p] { return faceplatePicture(p, 2.0f, { 490, 290, 180, 39 }); } });
    }
    return scenes;
}
} // namespace gallery
