/*
 * Builds the faceplate gallery scenes. For each plug-in, one painter loads the texture, header and
 * footer artwork from the resource folder and paints a complete faceplate in a fixed layer order.
 * The results are registered as full pictures at scales 1 and 2, plus four crops at scale 2. Each
 * scene is a lambda that renders on demand and captures the look-and-feel and the plugins entry by
 * reference, so the caller's look-and-feel must outlive the returned scenes. Every render reloads
 * the artwork; nothing is cached between scenes.
 */
#include "ScreenScenes.h"

#include "ui/faceplate/FaceplateArtwork.h"
#include "ui/faceplate/FaceplateLayers.h"
#include "ui/kit/RackLookAndFeel.h"
#include "ui/kit/RackPalette.h"
#include "ui/screen/EditorLedMeters.h"
#include "ui/screen/ScreenLayout.h"

namespace gallery
{
namespace
{
// Placement data for one plug-in, in the same coordinates as the 1160 x 329 area the full scenes
// paint.
struct Plugin
{
    const char* id;     // "qn01"
    const char* header; // header file name
    int variant;        // wear variant
    // Each centre gets a collar drawn at primaryRadius.
    std::vector<juce::Point<float>> primaryKnobs;
    // The one collar drawn at gainRadius.
    juce::Point<float> gainKnob;
};

const Plugin plugins[] = {
    { "qn01",
      "QN01_header.svg",
      1,
      { { 75, 115 }, { 192, 115 }, { 310, 115 }, { 967, 115 }, { 1085, 115 } },
      { 1065.67f, 263.67f } },
    { "qn02",
      "QN02_header.svg",
      2,
      { { 86, 115 }, { 204, 115 }, { 322, 115 }, { 958, 115 }, { 1076, 115 } },
      { 1065.67f, 263.67f } },
};
constexpr float primaryRadius = 37.5f; // a 90 x 89 primary knob less its 7-pixel margin
constexpr float gainRadius = 24.426f;

// Loads <resource dir>/<id>/artwork/<name>; the block stays empty when the file cannot be read.
juce::MemoryBlock artworkFile(const Plugin& p, const char* name)
{
    juce::MemoryBlock data;
    juce::File(KORVALE_RESOURCE_DIR).getChildFile(p.id).getChildFile("artwork").getChildFile(name).loadFileAsData(data);
    return data;
}

// Everything one faceplate render needs, loaded fresh by loadFaceplate for each picture.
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

// Both meters as the editors place them, with a little signal on IN and a held peak on OUT.
void drawMeters(juce::Graphics& g, const RackLookAndFeel& lookAndFeel)
{
    qn01::LedMeterPair in {}, out {};
    in[0].level = 0.25f;
    in[1].level = 0.2f;
    out[0].level = 0.5f;
    out[1].level = 0.45f;
    out[0].peakHold = 0.7f;
    qn01::drawEditorLedMeters(g, lookAndFeel.monoFont(10.0f), in, out);
}

juce::Image faceplatePicture(const RackLookAndFeel& lookAndFeel, const Plugin& p, float scale,
                             juce::Rectangle<float> area)
{
    auto f = loadFaceplate(p);
    // The image is the area times scale, cleared at creation: 1160 x 329 at scale 2 gives 2320 x
    // 658 pixels.
    juce::Image image(juce::Image::RGB, juce::roundToInt(area.getWidth() * scale),
                      juce::roundToInt(area.getHeight() * scale), true);
    juce::Graphics g(image);
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
    // The translation comes first and the scaling second, so the area's top-left lands on pixel
    // 0,0 and each faceplate unit spans scale pixels. This is how crops reuse the full painter.
    g.addTransform(juce::AffineTransform::translation(-area.getX(), -area.getY()).scaled(scale));
    // Layers are painted back to front: the texture at the faceplate origin first, and everything
    // after it on top, with the meters last.
    g.drawImageAt(f.texture, 0, 0);
    qn01::drawHeaderArtwork(f.header, g, f.headerTransform, RackPalette::engraving, f.texture, p.variant);
    for (const auto& c : p.primaryKnobs)
        qn01::drawKnobCollar(g, c, primaryRadius);
    qn01::drawKnobCollar(g, p.gainKnob, gainRadius);
    qn01::drawFooterLogo(g, f.footer);
    qn01::drawMeterCaptions(g);
    // The shading always covers the full 1160 x 329 plate, whatever area is being cropped.
    qn01::drawTopShading(g, { 0.0f, 0.0f, 1160.0f, 329.0f });
    qn01::drawScreenWindow(g);
    qn01::drawScreenGlass(g);
    drawMeters(g, lookAndFeel);
    return image;
}
} // namespace

// Six scenes per plug-in, named like "faceplate-qn01-scale1.png". The crop areas are in faceplate
// units, so the footer crop of 180 x 39 at scale 2 yields a 360 x 78 picture.
std::vector<Scene> makeFaceplateScenes(const RackLookAndFeel& lookAndFeel)
{
    std::vector<Scene> scenes;
    for (const auto& p : plugins)
    {
        const juce::String id(p.id);
        for (float scale : { 1.0f, 2.0f })
        {
            // Scale 1 gives "-scale1" and scale 2 gives "-scale2".
            const auto s = "-scale" + juce::String(juce::roundToInt(scale));
            scenes.push_back({ "faceplate-" + id + s + ".png", [&lookAndFeel, &p, scale] {
                                  return faceplatePicture(lookAndFeel, p, scale, { 0, 0, 1160, 329 });
                              } });
        }
        scenes.push_back({ "faceplate-" + id + "-header-left-scale2.png", [&lookAndFeel, &p] {
                              return faceplatePicture(lookAndFeel, p, 2.0f, { 0, 0, 400, 80 });
                          } });
        scenes.push_back({ "faceplate-" + id + "-header-right-scale2.png", [&lookAndFeel, &p] {
                              return faceplatePicture(lookAndFeel, p, 2.0f, { 760, 0, 400, 80 });
                          } });
        scenes.push_back({ "faceplate-" + id + "-steel-and-collars-scale2.png", [&lookAndFeel, &p] {
                              return faceplatePicture(lookAndFeel, p, 2.0f, { 860, 40, 300, 160 });
                          } });
        scenes.push_back({ "faceplate-" + id + "-footer-scale2.png", [&lookAndFeel, &p] {
                              return faceplatePicture(lookAndFeel, p, 2.0f, { 490, 290, 180, 39 });
                          } });
    }
    return scenes;
}
} // namespace gallery
