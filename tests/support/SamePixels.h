#pragma once

#include <juce_graphics/juce_graphics.h>

namespace korvale::test
{
// Whether two images have the same size and the same pixels (a null image matches nothing).
inline bool samePixels(const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds() || a.isNull())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}
} // namespace korvale::test
