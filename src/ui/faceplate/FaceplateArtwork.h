#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <vector>

namespace qn01
{
// The footer logo: the whole outline and the part drawn in the red accent colour.
struct PathPair
{
    juce::Path outline;
    juce::Path accent;
};
} // namespace qn01

// The parsed header drawing, in faceplate units: model letters, word mark, series line and
// the coloured stripes with their script lettering, grouped by colour (0 blue, 1 violet,
// 2 yellow).
struct HeaderArtwork
{
    juce::Path model;
    juce::Path word;
    juce::Path series;
    std::array<std::vector<juce::Path>, 3> stripes;
};

// How a header path is embossed: an offset highlight, an optional outline, a gradient face
// with a trace of the steel texture, a lit lower edge and stepped inner shadows.
struct HeaderPathStyle
{
    float shadowAlpha;
    int shadowSteps;
    float shadowDx;
    float shadowDy;
    bool outline;
    float highlightAlpha;
    float highlightDx;
    float highlightDy;
    float innerLightAlpha;
    float textureOpacity;

    static HeaderPathStyle modelLetters() { return { 0.24f, 2, 0.22f, 0.38f, true, 0.6f, 0.2f, 0.95f, 0.55f, 0.03f }; }
    static HeaderPathStyle wordMark() { return { 0.3f, 3, 0.168f, 0.288f, false, 0.26f, 0.19f, 0.5f, 0.0f, 0.12f }; }
};

namespace qn01
{
// Colours of the three header stripe groups, as written in the artwork and as drawn.
inline const std::array<const char*, 3> headerStripeFills { "#153C66", "#9B248C", "#F4D35E" };
inline const std::array<juce::Colour, 3> headerStripeColours { juce::Colour(0xff153c66), juce::Colour(0xff9b248c),
                                                               juce::Colour(0xfff4d35e) };

// The 1160 x 329 faceplate texture: a vertically centred band of the image, full width,
// with a soft shade along the top.
juce::Image makeFaceplateTexture(const void* data, int size);

// Loads the footer logo fitted and centred on (580, 315); unusable bytes change nothing.
void loadFooterArtwork(PathPair& out, const void* data, int size);

// Loads the header drawing (emptying out first); unusable bytes leave it empty.
void loadHeaderArtwork(HeaderArtwork& out, const void* data, int size);

// The same two loads, parsing each drawing once per module: later editors get a copy of what
// the first parse made (message thread only). The footer starts from empty here.
void loadHeaderArtworkOnce(HeaderArtwork& out, const void* data, int size);
void loadFooterArtworkOnce(PathPair& out, const void* data, int size);

// Where both faceplates put the header: the model letters' left edge at x 34.5, the top of the
// model letters and word mark together at y 16.5 (2.5 above the screen bezel).
juce::AffineTransform headerPlacement(const HeaderArtwork& art);

// The header: stripes and series line, then the embossed model letters and word mark, then
// the seeded wear (variant 1 for the compressor, 2 for the transient shaper).
void drawHeaderArtwork(HeaderArtwork& art, juce::Graphics& g, const juce::AffineTransform& transform,
                       juce::Colour engraving, const juce::Image& texture, int variant);

void drawHeaderPaths(juce::Graphics& g, const juce::Path& path, juce::Colour top, juce::Colour bottom,
                     juce::Colour engraving, const juce::Image& texture, const HeaderPathStyle& style);

// Paint chips along stripes and letters, scratches and dimples, the same for a variant on
// every run. model and word are already transformed.
void drawHeaderDecoration(const HeaderArtwork& art, juce::Graphics& g, const juce::AffineTransform& transform,
                          const juce::Path& model, const juce::Path& word, const juce::Image& texture, int variant);

// The steel collar around a knob of the given radius.
void drawKnobCollar(juce::Graphics& g, juce::Point<float> centre, float radius);
} // namespace qn01
