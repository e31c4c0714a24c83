#pragma once

// The QN-01 editor's VU needle as the screen shows it, and the sine that reads 0 VU.
#include "host/EditorWindow.h"
#include "host/ScreenProbes.h"

#include <cmath>

namespace korvale::test
{
// The VU face's law: a level in VU (dB over the reference) to the needle's angle in radians.
inline float needleAngleFor(float vu)
{
    const float halfSwing = 0.41887903f;
    const float span = 2.0f * halfSwing / (std::pow(10.0f, 0.15f) - 0.1f);
    return (std::pow(10.0f, vu / 20.0f) - 0.1f) * span - halfSwing;
}
// With no audio the needle rests where -22 VU would be, just left of the scale.
inline const float restAngle = needleAngleFor(-22.0f);

// The needle's pixel on a row of the VU face at an angle (the face's pivot and radius).
inline bool needleDarkAt(const EditorWindow& window, float angle, float y)
{
    const float pivotX = 577.0f, pivotY = 390.683f;
    const float x = pivotX + (pivotY - y) * std::tan(angle);
    for (float dx = -2.0f; dx <= 2.0f; dx += 1.0f)
        if (brightness(window.pixelAt({ x + dx, y })) < 0.35f)
            return true;
    return false;
}

// A sine whose RMS is -18 dBFS, the default VU reference.
inline float referenceSine(long long frame)
{
    const float amplitude = std::sqrt(2.0f) * std::pow(10.0f, -18.0f / 20.0f);
    return amplitude * static_cast<float>(std::sin(2.0 * juce::MathConstants<double>::pi * 1000.0 * frame / 48000.0));
}
} // namespace korvale::test
