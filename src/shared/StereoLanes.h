#pragma once

#include <cstdint>
#include <cstring>

// Two doubles side by side in one vector register: the engines carry a stereo pair (or two
// filter states) in the two lanes, so every per-channel step is one instruction for both.
// Per lane the arithmetic is exactly the scalar one.
namespace korvale
{
typedef double StereoLanes __attribute__((vector_size(16)));
typedef std::int64_t StereoLaneBits __attribute__((vector_size(16)));

inline StereoLanes bothLanes(double value) noexcept
{
    return StereoLanes { value, value };
}

// |v| in both lanes, by clearing the sign bits.
inline StereoLanes magnitude(StereoLanes v) noexcept
{
    StereoLaneBits bits;
    std::memcpy(&bits, &v, sizeof(bits));
    bits &= StereoLaneBits { 0x7fffffffffffffff, 0x7fffffffffffffff };
    std::memcpy(&v, &bits, sizeof(v));
    return v;
}

// v with each lane whose magnitude is below floor cleared to +0: states this small only cost
// denormal work.
inline StereoLanes flushedBelow(StereoLanes v, double floor) noexcept
{
    const StereoLaneBits keep = ~(magnitude(v) < bothLanes(floor));
    StereoLaneBits bits;
    std::memcpy(&bits, &v, sizeof(bits));
    bits &= keep;
    std::memcpy(&v, &bits, sizeof(v));
    return v;
}
} // namespace korvale
