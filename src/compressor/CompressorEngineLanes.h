#pragma once

// Arithmetic on both channels at once: the compressor engine carries the two channels side
// by side in the two lanes of one vector, so every per-channel step is one instruction for
// the pair. Per lane the arithmetic is exactly the scalar one, so mono and stereo, float and
// double give the same numbers as a channel-by-channel loop would.

#include "shared/FastTanh.h"
#include "shared/SafetyClip.h"
#include "shared/StereoLanes.h"

#include <algorithm>

namespace compressor_lanes
{
// a at t = 0 and b at t = 1 exactly, a straight line between; for single values and for
// both channels' lanes alike.
template <typename Value>
inline Value blend(Value a, Value b, double t) noexcept
{
    if (t == 0.0)
        return a;
    if (t == 1.0)
        return b;
    return a + (b - a) * t;
}

using Lanes = korvale::StereoLanes;
using korvale::bothLanes;
using korvale::flushedBelow;
using korvale::magnitude;

// std::max and std::min lane by lane, including which side wins a tie.
inline Lanes maxOf(Lanes a, Lanes b) noexcept
{
    return a < b ? b : a;
}

// Decibels to gain for both lanes: 10^(d / 20) as exp(d ln10 / 20), exactly 1 at 0 dB.
inline Lanes gainsOf(Lanes db) noexcept
{
    constexpr double nepersPerDecibel = 0.11512925464970229; // ln 10 / 20
    constexpr double limit = 700.0;                          // keeps exp finite
    // Below this the series to the fifth power is already exact to the last bit: a fading
    // envelope spends most of its time there.
    constexpr double seriesLimit = 1e-3;
    Lanes y = db * nepersPerDecibel;
    const Lanes size = magnitude(y);
    // clang-format off
    if (size[0] < seriesLimit && size[1] < seriesLimit)
        return 1.0 + y * (1.0 + y * (0.5 + y * (0.16666666666666666 + y * (0.041666666666666664 + y * 0.008333333333333333))));
    // clang-format on
    y = y > limit ? bothLanes(limit) : y;
    y = y < -limit ? bothLanes(-limit) : y;
    return korvale::fastmath::expLanes(y);
}

inline double gainOf(double db) noexcept
{
    return gainsOf(Lanes { db, 0.0 })[0];
}

template <typename Array>
inline Lanes load(const Array& perChannel) noexcept
{
    return Lanes { static_cast<double>(perChannel[0]), static_cast<double>(perChannel[1]) };
}

// Writes lanes back to a per-channel array; a mono block leaves channel 1 as it was.
template <int numChannels, typename Array>
inline void store(Array& perChannel, Lanes value) noexcept
{
    using Element = typename Array::value_type;
    perChannel[0] = static_cast<Element>(value[0]);
    if (numChannels == 2)
        perChannel[1] = static_cast<Element>(value[1]);
}

// The larger of the lanes in use.
template <int numChannels>
inline double largest(Lanes value) noexcept
{
    return numChannels == 2 ? std::max(value[0], value[1]) : value[0];
}

// Filter and detector states below this are flushed.
constexpr double flushLevel = 1e-30;

// The safety clip on both lanes; most samples lie under its threshold in both.
inline Lanes safetyClip(Lanes v) noexcept
{
    if (! (magnitude(v) > korvale::safetyClipThreshold)[0] && ! (magnitude(v) > korvale::safetyClipThreshold)[1])
        return v;
    return Lanes { korvale::safetyClip(v[0]), korvale::safetyClip(v[1]) };
}

// One trapezoidal one-pole high-pass stage; share = g / (1 + g), 0 when the filter is off.
inline Lanes highPassStage(Lanes u, Lanes& state, double share) noexcept
{
    if (share <= 0.0)
    {
        state = u;
        return u;
    }
    const Lanes v = (u - state) * share;
    const Lanes low = state + v;
    state = flushedBelow(low + v, flushLevel);
    return u - low;
}

// Both stages, blended from 6 to 12 dB per octave by the key-slope ramp.
inline Lanes keyHighPass(Lanes u, Lanes& first, Lanes& second, double share, double slope) noexcept
{
    const Lanes h1 = highPassStage(u, first, share);
    const Lanes h2 = highPassStage(h1, second, share);
    return blend(h1, h2, slope);
}
} // namespace compressor_lanes
