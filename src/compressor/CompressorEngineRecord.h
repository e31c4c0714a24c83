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
    auto& r = copy.record;
    for (int c = 0; c < numChannels; ++c)
    {
        const auto cleanFloat = static_cast<float>(cleanValue[c]);
        const auto colouredFloat = static_cast<float>(colouredValue[c]);
        r.cleanMin = std::min(r.cleanMin, cleanFloat);
        r.cleanMax = std::max(r.cleanMax, cleanFloat);
        r.colouredMin = std::min(r.colouredMin, colouredFloat);
        r.colouredMax = std::max(r.colouredMax, colouredFloat);
        r.cleanMeanSquare += cleanValue[c] * cleanValue[c];
        r.differenceMeanSquare += differenceValue[c] * differenceValue[c];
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
