#pragma once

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

    void clear() { z1 = z2 = 0.0; }

private:
    // State words this small only cost denormal work.
    static double flush(double z) { return std::abs(z) < 1.0e-30 ? 0.0 : z; }
};

// The detector's band split for one channel of one source: low below 250 Hz, mid 250 Hz to
// 2.5 kHz, high above 2.5 kHz.
struct FocusFilterBank
{
    static constexpr double lowEdgeHz = 250.0;
    static constexpr double highEdgeHz = 2500.0;

    struct Bands
    {
        double low, mid, high;
    };

    // Sections: low-pass at the low edge, high-pass at the low edge, low-pass at the high
    // edge (fed by the previous one, so together a mid band), high-pass at the high edge.
    Biquad sections[4];

    void prepare(double sampleRate)
    {
        sections[0].setButterworth(sampleRate, lowEdgeHz, false);
        sections[1].setButterworth(sampleRate, lowEdgeHz, true);
        sections[2].setButterworth(sampleRate, highEdgeHz, false);
        sections[3].setButterworth(sampleRate, highEdgeHz, true);
    }

    void clear()
    {
        for (auto& section : sections)
            section.clear();
    }

    Bands process(double x)
    {
        const double low = sections[0].processSample(x);
        const double aboveLow = sections[1].processSample(x);
        const double mid = sections[2].processSample(aboveLow);
        const double high = sections[3].processSample(x);
        return { low, mid, high };
    }
};
