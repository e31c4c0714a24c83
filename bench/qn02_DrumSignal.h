#pragma once

#include <cmath>
#include <vector>

// Two seconds of a stereo drum pattern at 120 bpm: a kick on every beat (a falling sine),
// a snare on beats two and four (noise with a tone), a closed hi-hat on every eighth.
// Repeatable: the noise comes from a fixed linear congruential sequence.
inline std::vector<std::vector<float>> makeDrumSignal(double sampleRate)
{
    const int length = static_cast<int>(2.0 * sampleRate);
    std::vector<std::vector<float>> channels(2, std::vector<float>(static_cast<size_t>(length), 0.0f));
    unsigned state = 12345u;
    const auto noise = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
    };

    const double beat = 0.5 * sampleRate;
    const double twoPi = 6.283185307179586;
    for (int i = 0; i < length; ++i)
    {
        const double inBeat = std::fmod(i, beat) / sampleRate;
        const double inEighth = std::fmod(i, beat / 2.0) / sampleRate;
        const int beatIndex = static_cast<int>(i / beat);
        const double n = noise();

        const double kick = 0.8 * std::exp(-inBeat / 0.08) * std::sin(twoPi * (50.0 * inBeat + 6.0 * (1.0 - std::exp(-inBeat / 0.02))));
        const double snare = beatIndex % 2 == 1 ? 0.5 * std::exp(-inBeat / 0.06) * (0.7 * n + 0.3 * std::sin(twoPi * 190.0 * inBeat)) : 0.0;
        const double hat = 0.15 * std::exp(-inEighth / 0.015) * n;

        channels[0][static_cast<size_t>(i)] = static_cast<float>(kick + snare + 0.8 * hat);
        channels[1][static_cast<size_t>(i)] = static_cast<float>(kick + 0.8 * snare + hat);
    }
    return channels;
}
