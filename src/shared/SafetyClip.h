#pragma once

#include <algorithm>
#include <cmath>

// What both engines do to every sample that enters them and, when the safety clip is on, to
// every sample that leaves them. One definition, so the two plug-ins clip alike.
namespace korvale
{
// Input and key samples are clamped to this magnitude; non-finite ones count as silence.
inline constexpr double inputSampleLimit = 1.0e6;

// The safety clip: linear up to -1 dBFS, then a tanh knee as wide as the headroom left above
// it, so the output approaches 1.0 without reaching it.
inline constexpr double safetyClipThreshold = 0.8912509381337456;
inline constexpr double safetyClipWidth = 0.10874906186625444;

inline double sanitisedInput(double x) noexcept
{
    return std::isfinite(x) ? std::clamp(x, -inputSampleLimit, inputSampleLimit) : 0.0;
}

inline double safetyClip(double v) noexcept
{
    const double size = std::abs(v);
    if (size <= safetyClipThreshold)
        return v;
    const double clipped =
        safetyClipThreshold + safetyClipWidth * std::tanh((size - safetyClipThreshold) / safetyClipWidth);
    return v < 0.0 ? -clipped : clipped;
}
} // namespace korvale
