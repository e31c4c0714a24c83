#pragma once

#include <atomic>

#include <juce_graphics/juce_graphics.h>

namespace qn01::knob
{
// Renders a metal knob body of the given style (1 plain, 2 fluted) as a size x size ARGB
// software image, lit by two fixed lights from the top. phase turns the flutes (radians).
//
// Safe on any thread. Once stop (when given) is raised it returns a null image within one
// row's work. threads > 1 spreads the rows over that many threads (the caller waits); the
// pixels are the same for every thread count.
juce::Image renderBody(int style, int size, float phase, int threads = 1, const std::atomic<bool>* stop = nullptr);
} // namespace qn01::knob
