#pragma once

#include "shared/StereoLanes.h"
#include "shared/WideVectors.h"

#include <cmath>
#include <cstdint>
#include <cstring>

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
// for both channels of one source at once. Each lane runs one section of one channel as a
// Biquad would (same operations in the same order, so the same results); the four sections
// of both channels fill two four-lane groups, one vector register each where the processor
// has AVX2: {low-pass low edge, high-pass low edge} and {high-pass high edge, low-pass high
// edge}, the last fed by the high-pass at the low edge, so together the mid band.
struct FocusFilterBanks
{
    static constexpr double lowEdgeHz = 250.0;
    static constexpr double highEdgeHz = 2500.0;

    using Lanes = korvale::StereoLanes; // channel 0 and 1
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi" // every use is inlined: no such vector crosses a call
    typedef double Quad __attribute__((vector_size(32)));
    typedef std::int64_t QuadBits __attribute__((vector_size(32)));

    // Two sections of both channels: lanes {section a ch 0, a ch 1, b ch 0, b ch 1}.
    struct SectionPair
    {
        Quad b0, b1, b2, a1, a2;
        Quad z1, z2;
    };

    struct Bands
    {
        Lanes low, mid, high;
    };

    SectionPair outer {}; // low-pass at the low edge, high-pass at the low edge
    SectionPair inner {}; // high-pass at the high edge, low-pass at the high edge

    FocusFilterBanks();

    void prepare(double sampleRate);
    void clear();

    // Every state word is zero: fed silence, the bank would put out silence and stay so.
    bool isAtRest() const
    {
        for (int i = 0; i < 4; ++i)
            if (outer.z1[i] != 0.0 || outer.z2[i] != 0.0 || inner.z1[i] != 0.0 || inner.z2[i] != 0.0)
                return false;
        return true;
    }

    KORVALE_LOOP_INLINE Bands process(Lanes x)
    {
        Quad first, second;
        run(outer, Quad { x[0], x[1], x[0], x[1] }, first);
        run(inner, Quad { x[0], x[1], first[2], first[3] }, second);
        return { Lanes { first[0], first[1] }, Lanes { second[2], second[3] }, Lanes { second[0], second[1] } };
    }

private:
    // (Vectors by reference: by value they would change the calling convention per target.)
    KORVALE_LOOP_INLINE static void run(SectionPair& s, const Quad& x, Quad& y)
    {
        y = s.b0 * x + s.z1;
        s.z1 = s.b1 * x - s.a1 * y + s.z2;
        s.z2 = s.b2 * x - s.a2 * y;
        flush(s.z1);
        flush(s.z2);
    }

    // Biquad::flush on every lane.
    KORVALE_LOOP_INLINE static void flush(Quad& z)
    {
        QuadBits bits;
        std::memcpy(&bits, &z, sizeof(bits));
        const QuadBits magnitudeBits =
            bits & QuadBits { 0x7fffffffffffffff, 0x7fffffffffffffff, 0x7fffffffffffffff, 0x7fffffffffffffff };
        Quad magnitude;
        std::memcpy(&magnitude, &magnitudeBits, sizeof(magnitude));
        const Quad floor = { 1.0e-30, 1.0e-30, 1.0e-30, 1.0e-30 };
        bits &= ~(magnitude < floor);
        std::memcpy(&z, &bits, sizeof(z));
    }
#pragma GCC diagnostic pop

    void setSection(int index, const Biquad& design);
};
