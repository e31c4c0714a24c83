#pragma once

// Constants the DSP code shares; JUCE-free, so the engines' stand-alone builds can use them.
namespace korvale
{
inline constexpr double pi = 3.14159265358979323846;
} // namespace korvale
