#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

// The METER page's ink that never moves (its title, the scale with its numbers and labels, the
// bar's labels and the footer line), rendered once per physical scale: once over the faceplate
// for the editor's own paint, once alone on clear pixels for the screen overlay's rendering.
// A small repaint (the needle's, a few bar segments) then copies those pixels instead of
// cutting every line and glyph of the page against its clip.
//
// Only where the copy lands pixel for pixel on the device (a power-of-two scale): there the
// rendering is the one the vectors would make in place, so the picture is the same.
class MeterPageInk
{
public:
    using Painter = std::function<void(juce::Graphics&)>;

    // Draws the ink (over the faceplate when overFaceplate) into g's clip, rendering it first
    // when the scale or the faceplate (faceplateRenders, its render count) changed. False, and
    // nothing drawn, where g's scale cannot take the copy: the caller draws the vectors.
    bool draw(juce::Graphics& g, bool overFaceplate, int faceplateRenders, const Painter& faceplate,
              const Painter& ink);

private:
    struct Layer
    {
        juce::Image image;
        float scale = 0.0f;
        int faceplateRenders = -1;
    };
    Layer onFaceplate, alone;
};
