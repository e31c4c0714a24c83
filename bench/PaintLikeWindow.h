#pragma once

// Painting an editor as the Linux window peer paints a repaint: into an ARGB image just the size
// of the repaint's bounding box (here a reused one's top-left part), whose origin is the box's
// corner, clipped to the repaint's rectangles, with the window size as a scaling transform over
// the whole editor (as AudioProcessorEditor::setScaleFactor sets it). What JUCE's renderer does
// per drawing call grows with that image. Out of line, so callgrind can count one paint alone:
// --toggle-collect='*paintLikeWindow*'.
#include <juce_gui_basics/juce_gui_basics.h>

namespace bench_paint
{
[[gnu::noinline]] inline void paintLikeWindow(juce::Component& editor, juce::Image& image, float scale,
                                              const juce::RectangleList<int>& clip)
{
    juce::RectangleList<int> device;
    for (const auto& r : clip)
        device.add((r.toFloat() * scale).getSmallestIntegerContainer());
    const auto total = device.getBounds();
    device.offsetAll(-total.getX(), -total.getY());
    juce::LowLevelGraphicsSoftwareRenderer context(image.getClippedImage(total.withPosition(0, 0)),
                                                   -total.getPosition(), device);
    juce::Graphics g(context);
    g.addTransform(juce::AffineTransform::scale(scale));
    editor.paintEntireComponent(g, true);
}
} // namespace bench_paint
