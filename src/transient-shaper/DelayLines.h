#pragma once

#include "shared/StereoLanes.h"

#include <algorithm>
#include <array>
#include <vector>

// A delay of as many samples as it has elements, sized while no audio runs.
struct DelayRing
{
    std::vector<double> samples;
    int position = 0;
    int length = 1;

    void resize(int newLength)
    {
        length = std::max(1, newLength);
        samples.assign(static_cast<size_t>(length), 0.0);
        position = 0;
    }

    void clear()
    {
        std::fill(samples.begin(), samples.end(), 0.0);
        position = 0;
    }

    // Returns the sample written length calls ago and stores x in its place.
    double exchange(double x)
    {
        double& slot = samples.data()[position];
        const double out = slot;
        slot = x;
        if (++position == length)
            position = 0;
        return out;
    }
};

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

// A DelayRing for both channels at once, one lane each.
struct StereoDelayRing
{
    using Lanes = korvale::StereoLanes;

    std::vector<Lanes> samples;
    int position = 0;
    int length = 1;

    void resize(int newLength)
    {
        length = std::max(1, newLength);
        samples.assign(static_cast<size_t>(length), Lanes {});
        position = 0;
    }

    void clear()
    {
        std::fill(samples.begin(), samples.end(), Lanes {});
        position = 0;
    }

    Lanes exchange(Lanes x)
    {
        Lanes& slot = samples.data()[position];
        const Lanes out = slot;
        slot = x;
        if (++position == length)
            position = 0;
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
