#pragma once

// The level history's per-sample step, inline in the engine's sample loop: an open character
// view must cost the audio thread next to nothing.

#include "compressor/CompressorEngine.h"

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <limits>

namespace compressor_record
{
using Lanes = korvale::StereoLanes;
typedef float FloatQuad __attribute__((vector_size(16)));

// Taps never reach a record beyond this magnitude; non-finite taps count as silence.
constexpr double tapLimit = 1.0e6;

inline Lanes sanitisedTaps(Lanes v) noexcept
{
    const Lanes limit { tapLimit, tapLimit };
    const auto finite = korvale::magnitude(v) <= DBL_MAX;
    Lanes clamped = v < -limit ? -limit : v;
    clamped = limit < clamped ? limit : clamped;
    return finite ? clamped : Lanes {};
}

// Both channels' clean and coloured values rounded to floats in one step: clean 0, clean 1,
// coloured 0, coloured 1.
inline FloatQuad roundedPair(Lanes clean, Lanes coloured) noexcept
{
    return __builtin_convertvector(__builtin_shufflevector(clean, coloured, 0, 1, 2, 3), FloatQuad);
}

// The record being filled, as the sample loop carries it in registers. The four extremes sit
// in one vector, the maxima negated, so one lane-wise minimum per channel sample updates all
// four in the order the channel samples come (which of two equal zeros stays depends on it).
struct RecordTally
{
    FloatQuad extremes; // cleanMin, colouredMin, -cleanMax, -colouredMax
    Lanes sums;         // of clean^2 and of difference^2
    int samples;        // in the record so far
    bool allBypassed;
};

// std::min(kept, next) in every lane: next only where it is smaller, so of equal values
// (+0 and -0) the one already kept stays.
inline FloatQuad keptMinimum(FloatQuad kept, FloatQuad next) noexcept
{
    return next < kept ? next : kept;
}

// Whether every tap of count samples is finite and within the limit, as nearly all are: then
// they enter the record as they are.
inline bool tapsInRange(const CompressorEngine::DisplayTaps* taps, int count) noexcept
{
    typedef double Quad __attribute__((vector_size(32)));
    typedef std::int64_t QuadBits __attribute__((vector_size(32)));
    static_assert(sizeof(CompressorEngine::DisplayTaps) == sizeof(Quad), "one sample's taps are four doubles");
    const QuadBits magnitudeBits { INT64_MAX, INT64_MAX, INT64_MAX, INT64_MAX };
    const Quad limit { tapLimit, tapLimit, tapLimit, tapLimit };
    QuadBits inside = ~QuadBits {};
    for (int i = 0; i < count; ++i)
    {
        QuadBits bits;
        std::memcpy(&bits, &taps[i], sizeof(bits));
        bits &= magnitudeBits;
        Quad size;
        std::memcpy(&size, &bits, sizeof(size));
        inside &= size <= limit;
    }
    return (inside[0] & inside[1] & inside[2] & inside[3]) != 0;
}

// Adds one sample's taps (lanes of the channels in use) to the extremes and sums of the
// tally; sanitise: the taps may lie out of range (see tapsInRange).
// Leaves channel 0's rounded clean and coloured value in capturePair for the capture.
template <int numChannels, bool sanitise>
inline void addSample(RecordTally& t, Lanes clean, Lanes difference, float* capturePair) noexcept
{
    if constexpr (sanitise)
    {
        clean = sanitisedTaps(clean);
        difference = sanitisedTaps(difference);
    }
    const FloatQuad rounded = roundedPair(clean, clean + difference);
    // Channel 0 enters first, then channel 1, as min and max over the samples in order.
    const FloatQuad negated = -rounded;
    const FloatQuad channel0 = __builtin_shufflevector(rounded, negated, 0, 2, 4, 6);
    std::memcpy(capturePair, &channel0, 2 * sizeof(float));
    t.extremes = keptMinimum(t.extremes, channel0);
    const Lanes first = __builtin_shufflevector(clean, difference, 0, 2);
    t.sums = t.sums + first * first;
    if constexpr (numChannels == 2)
    {
        t.extremes = keptMinimum(t.extremes, __builtin_shufflevector(rounded, negated, 1, 3, 5, 7));
        const Lanes second = __builtin_shufflevector(clean, difference, 1, 3);
        t.sums = t.sums + second * second;
    }
}
} // namespace compressor_record

// The loop's tally of the pending record. A record that holds no channel sample yet gets
// extremes every sample replaces, so the step needs no first-sample case.
inline compressor_record::RecordTally CompressorEngine::pendingTally() const noexcept
{
    const auto& r = pending.record;
    constexpr float none = std::numeric_limits<float>::infinity();
    const bool empty = pending.channelSamples == 0;
    return { empty ? compressor_record::FloatQuad { none, none, none, none }
                   : compressor_record::FloatQuad { r.cleanMin, r.colouredMin, -r.cleanMax, -r.colouredMax },
             korvale::StereoLanes { r.cleanMeanSquare, r.differenceMeanSquare }, pending.samples, r.allBypassed };
}

// Puts the loop's tally back into the pending record; numChannels channel samples came with
// each sample added since pendingTally().
inline void CompressorEngine::keepTally(const compressor_record::RecordTally& t, int numChannels) noexcept
{
    auto& r = pending.record;
    r.cleanMin = t.extremes[0];
    r.colouredMin = t.extremes[1];
    r.cleanMax = -t.extremes[2];
    r.colouredMax = -t.extremes[3];
    r.cleanMeanSquare = t.sums[0];
    r.differenceMeanSquare = t.sums[1];
    r.allBypassed = t.allBypassed;
    pending.channelSamples += numChannels * (t.samples - pending.samples);
    pending.samples = t.samples;
}
