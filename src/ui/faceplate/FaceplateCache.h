#pragma once

// The static faceplate of an editor, rendered once per physical pixel scale into an image
// that every paint then draws. In the editor:
//     qn01::FaceplateCache faceplate;                     // member (or one per module: the
//                                                         // faceplate depends on no instance)
//     void paint(juce::Graphics& g) override
//     {
//         faceplate.draw(g, getLocalBounds(), [this](juce::Graphics& r) { renderFaceplate(r); });
//         ... meters, screen ...
//     }
// render draws in the area's own coordinates and runs only when no image of the graphics'
// physical scale (at least 1) and the area's size is held. The image is opaque RGB: the
// faceplate covers every pixel, so it draws the same as an ARGB one, faster.
#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>
#include <functional>

namespace qn01
{
class FaceplateCache
{
public:
    explicit FaceplateCache(juce::Image::PixelFormat format = juce::Image::RGB) : format(format) {}

    using Renderer = std::function<void(juce::Graphics&)>;

    // Draws the faceplate over area, rendering it first when needed.
    void draw(juce::Graphics& g, juce::Rectangle<int> area, const Renderer& render);

    // Drops the image: the next draw renders again.
    void invalidate() { image = {}; }

    // How many times the faceplate was rendered (tests and benchmarks read it).
    int renderCount() const { return renders; }
    float renderedScale() const { return imageScale; }
    const juce::Image& getImage() const { return image; }

    // The scale a faceplate is rendered at for this graphics: its physical pixel scale, at least 1.
    static float renderScaleFor(juce::Graphics& g);

private:
    juce::Image::PixelFormat format;
    juce::Image image;
    float imageScale = 0.0f;
    juce::Rectangle<int> imageArea;
    int renders = 0;
};

// The faceplate of one kind of editor, shared by all such editors of the module (the faceplate
// depends on no instance): a later editor draws it without rendering again. It keeps the last
// two physical scales drawn at, so two editors open at different window sizes do not render
// by turns on every paint. Message thread only.
//     static qn01::SharedFaceplate& sharedFaceplate() { static qn01::SharedFaceplate f; return f; }
class SharedFaceplate
{
public:
    void draw(juce::Graphics& g, juce::Rectangle<int> area, const FaceplateCache::Renderer& render);

    // Renders at every scale so far.
    int renderCount() const;
    // Drops the images: the next draw at any scale renders again.
    void invalidate();
    // The image the last draw drew (tests read it).
    const juce::Image& lastDrawnImage() const { return caches[lastDrawn].getImage(); }

private:
    std::array<FaceplateCache, 2> caches;
    std::array<std::uint64_t, 2> lastUse {};
    std::uint64_t uses = 0;
    std::size_t lastDrawn = 0;
};
} // namespace qn01
