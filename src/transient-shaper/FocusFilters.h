#pragma once

#include "shared/StereoLanes.h"

#include <cmath>

// Second-order section in transposed direct form II.
struct Biquad
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double z1 = 0.0, z2 = 0.0;

    // Butterworth (Q = 1/sqrt 2) low- or high-pass at cutoff; clears the state.
    void setButterworth(double sampleRate, double cutoff, bool highPass);

    double processSample(double x)
    {
        const double y = b0 * x + z1;
        z1 = flush(b1 * x - a1 * y + z2);
        z2 = flush(b2 * x - a2 * y);
        return y;
    }

    // State words this small only cost denormal work.
    static double flush(double z) { return std::abs(z) < 1.0e-30 ? 0.0 : z; }
};

// The detector's band split, low below 250 Hz, mid 250 Hz to 2.5 kHz, high above 2.5 kHz,
// for both channels of one source at once. Each lane runs the same four sections as a chain
// of Biquads would (same operations in the same order, so the same results), side by side
// in one vector register.
struct FocusFilterBanks
{
    static constexpr double lowEdgeHz = 250.0;
    static constexpr double highEdgeHz = 2500.0;

    using Lanes = korvale::StereoLanes; // channel 0 and 1

    struct Section
    {
        Lanes b0, b1, b2, a1, a2;
        Lanes z1, z2;
    };

    struct Bands
    {
        Lanes low, mid, high;
    };

    // Sections: low-pass at the low edge, high-pass at the low edge, low-pass at the high
    // edge (fed by the previous one, so together the mid band), high-pass at the high edge.
    Section sections[4] {};

    FocusFilterBanks();

    void prepare(double sampleRate);
    void clear();

    // Every state word is zero: fed silence, the bank would put out silence and stay so.
    bool isAtRest() const
    {
        for (const auto& s : sections)
            if (s.z1[0] != 0.0 || s.z1[1] != 0.0 || s.z2[0] != 0.0 || s.z2[1] != 0.0)
                return false;
        return true;
    }

    Bands process(Lanes x)
    {
        const Lanes low = run(sections[0], x);
        const Lanes aboveLow = run(sections[1], x);
        const Lanes mid = run(sections[2], aboveLow);
        const Lanes high = run(sections[3], x);
        return { low, mid, high };
    }

private:
    static Lanes run(Section& s, Lanes x)
    {
        const Lanes y = s.b0 * x + s.z1;
        s.z1 = flush(s.b1 * x - s.a1 * y + s.z2);
        s.z2 = flush(s.b2 * x - s.a2 * y);
        return y;
    }

    // Biquad::flush on both lanes.
    static Lanes flush(Lanes z) { return korvale::flushedBelow(z, 1.0e-30); }

    void setSection(int index, const Biquad& design);
};
