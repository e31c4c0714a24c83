#pragma once

// One render of an editor's static faceplate into a fresh image at a scale, as its faceplate
// cache renders it on a scale change. Not inlined, so callgrind can count it alone:
//     --toggle-collect='*renderFaceplateOnce*', divided by the iterations.
#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace bench_faceplate
{
__attribute__((noinline)) inline void renderFaceplateOnce(float scale,
                                                          const std::function<void(juce::Graphics&)>& render)
{
    juce::Image image(juce::Image::RGB, juce::roundToInt(1160 * scale), juce::roundToInt(329 * scale), true);
    juce::Graphics g(image);
    g.addTransform(juce::AffineTransform::scale(scale));
    render(g);
}
} // namespace bench_faceplate
