#pragma once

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
