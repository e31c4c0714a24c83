#pragma once

// A short synthetic drum loop (kick, snare, hats at 120 BPM) for the shots programs: enough
// level and dynamics to move the meters, the needle and the gain reduction.
#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace shots
{
inline float drumSample(double t)
{
    const double beat = 0.5; // seconds per beat at 120 BPM
    const double inBeat = std::fmod(t, beat);
    const int beatIndex = static_cast<int>(t / beat) % 4;
    float s = 0.0f;
    // Kick on every beat: a falling sine.
    s += static_cast<float>(
        0.9 * std::exp(-inBeat * 18.0)
        * std::sin(2.0 * juce::MathConstants<double>::pi * (50.0 + 90.0 * std::exp(-inBeat * 30.0)) * inBeat));
    // Snare on beats 2 and 4: a noise burst from a cheap hash.
    const auto noise = [](double x) {
        const auto n = static_cast<unsigned>(x * 48000.0) * 2654435761u;
        return static_cast<float>(n >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    };
    if (beatIndex == 1 || beatIndex == 3)
        s += 0.5f * static_cast<float>(std::exp(-inBeat * 25.0)) * noise(t);
    // Hats on the off-beats.
    const double inHalf = std::fmod(t + beat / 2.0, beat);
    s += 0.12f * static_cast<float>(std::exp(-inHalf * 80.0)) * noise(t * 1.37);
    return s;
}

// Fills buffer (all channels) with the loop from time start at rate.
inline void fillDrums(juce::AudioBuffer<float>& buffer, double start, double rate)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const float s = drumSample(start + i / rate);
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            buffer.setSample(c, i, s);
    }
}
} // namespace shots
