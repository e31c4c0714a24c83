#pragma once

#include "shared/StereoLanes.h"

#include <algorithm>
#include <array>
#include <vector>

// A delay of as many samples as it has elements, sized while no audio runs. Value is a
// double, or both channels' samples side by side in korvale::StereoLanes.
template <typename Value>
struct BasicDelayRing
{
    std::vector<Value> samples;
    int position = 0;
    int length = 1;

    void resize(int newLength)
    {
        length = std::max(1, newLength);
        samples.assign(static_cast<size_t>(length), Value {});
        position = 0;
    }

    void clear()
    {
        std::fill(samples.begin(), samples.end(), Value {});
        position = 0;
    }

    // Returns the sample written length calls ago and stores x in its place.
    Value exchange(Value x)
    {
        Value& slot = samples.data()[position];
        const Value out = slot;
        slot = x;
        if (++position == length)
            position = 0;
        return out;
    }
};

using DelayRing = BasicDelayRing<double>;
using StereoDelayRing = BasicDelayRing<korvale::StereoLanes>; // one lane per channel

// A fixed delay matching the drive stage's 32 samples.
struct ShortDelay
{
    static constexpr int length = 32;

    std::array<double, length> samples {};
    int position = 0;

    void fill(double value)
    {
        samples.fill(value);
        position = 0;
    }

    double exchange(double x)
    {
        const double out = samples[static_cast<size_t>(position)];
        samples[static_cast<size_t>(position)] = x;
        position = (position + 1) & (length - 1);
        return out;
    }
};

// The dry signal of both channels, raw and after input gain, delayed by the drive stage's
// 32 samples: two ShortDelays per channel moving in step, one lane per channel.
struct AlignedDryDelay
{
    using Lanes = korvale::StereoLanes;
    static constexpr int length = ShortDelay::length;

    std::array<Lanes, length> raw {};
    std::array<Lanes, length> trimmed {};
    int position = 0;

    void clear()
    {
        raw.fill(Lanes {});
        trimmed.fill(Lanes {});
        position = 0;
    }

    // Stores rawIn and trimmedIn, and returns in rawOut and trimmedOut what was stored
    // length calls ago.
    void exchange(Lanes rawIn, Lanes trimmedIn, Lanes& rawOut, Lanes& trimmedOut)
    {
        const auto p = static_cast<size_t>(position);
        rawOut = raw[p];
        trimmedOut = trimmed[p];
        raw[p] = rawIn;
        trimmed[p] = trimmedIn;
        position = (position + 1) & (length - 1);
    }
};
