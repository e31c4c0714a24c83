#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace artwork
{
// A brushed-steel plate of the given size from a seeded noise field: long horizontal
// grain, fine rolling lines and a soft sheen. The same seed gives the same pixels.
juce::Image makeBrushedSteel(int width, int height, std::uint64_t seed);
} // namespace artwork
