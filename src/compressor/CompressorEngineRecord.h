#pragma once

// The level history's per-sample step, inline in the engine's sample loop: an open character
// view must cost the audio thread next to nothing.

#include "compressor/CompressorEngine.h"

#include <algorithm>
#include <cfloat>
#include <limits>

namespace compressor_record
{
// Taps never reach a record beyond this magnitude; non-finite taps count as silence.
constexpr double tapLimit = 1.0e6;

template <typename Lanes>
inline Lanes sanitisedTaps(Lanes v) noexcept
{
    const Lanes limit { tapLimit, tapLimit };
    const auto finite = korvale::magnitude(v) <= DBL_MAX;
    Lanes clamped = v < -limit ? -limit : v;
    clamped = limit < clamped ? limit : clamped;
    return finite ? clamped : Lanes {};
}
} // namespace compressor_record

// A record that holds no channel sample yet gets extremes every sample replaces, so the step
// below needs no first-sample case.
inline void CompressorEngine::openRecord(PendingRecord& copy) noexcept
{
    if (copy.channelSamples != 0)
        return;
    auto& r = copy.record;
    r.cleanMin = r.colouredMin = std::numeric_limits<float>::infinity();
    r.cleanMax = r.colouredMax = -std::numeric_limits<float>::infinity();
}

template <int numChannels, typename Lanes>
inline void CompressorEngine::recordSample(PendingRecord& copy, Lanes clean, Lanes difference, double active,
                                           int recordLength) noexcept
{
    // Taps are almost always finite and in range: then they pass as they are.
    const auto inRange = (korvale::magnitude(clean) <= compressor_record::tapLimit)
                         & (korvale::magnitude(difference) <= compressor_record::tapLimit);
    const bool plain = inRange[0] != 0 && inRange[1] != 0;
    const Lanes cleanValue = plain ? clean : compressor_record::sanitisedTaps(clean);
    const Lanes differenceValue = plain ? difference : compressor_record::sanitisedTaps(difference);
    const Lanes colouredValue = cleanValue + differenceValue;
    // Both channels are rounded and squared at once; they enter the record one after the
    // other, channel 0 first.
    typedef float FloatPair __attribute__((vector_size(8)));
    const FloatPair cleanFloats = __builtin_convertvector(cleanValue, FloatPair);
    const FloatPair colouredFloats = __builtin_convertvector(colouredValue, FloatPair);
    const Lanes cleanSquares = cleanValue * cleanValue;
    const Lanes differenceSquares = differenceValue * differenceValue;
    auto& r = copy.record;
    for (int c = 0; c < numChannels; ++c)
    {
        r.cleanMin = std::min(r.cleanMin, cleanFloats[c]);
        r.cleanMax = std::max(r.cleanMax, cleanFloats[c]);
        r.colouredMin = std::min(r.colouredMin, colouredFloats[c]);
        r.colouredMax = std::max(r.colouredMax, colouredFloats[c]);
        r.cleanMeanSquare += cleanSquares[c];
        r.differenceMeanSquare += differenceSquares[c];
    }
    copy.channelSamples += numChannels;
    r.allBypassed = r.allBypassed && ! (active > 0.0);
    if (++copy.samples >= recordLength)
    {
        pending = copy;
        completeRecord();
        copy = pending;
        openRecord(copy);
    }
}
