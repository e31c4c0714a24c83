#pragma once

// tanh (and exp) for several values at once, branch-free so the compiler keeps the lanes in
// vector registers. Accurate to a few units in the last place over the whole line: tanh is
// the saturator's inner cost, and the C library's scalar tanh is several times slower.
namespace korvale::fastmath
{
// Writes tanh(values[i]) for i < 4 back into values.
void tanh4(double* values) noexcept;
} // namespace korvale::fastmath

#if defined(__GNUC__)
#include "shared/StereoLanes.h"

#include <cstring>

// Four lanes: one register with AVX2, two without. The functions below are written once for
// any lane count and do the same arithmetic per lane, so a value's result does not depend on
// the width it was computed in. Always inlined, so no 32-byte vector crosses a call: a file
// that uses the four-lane forms turns off GCC's ABI note (-Wpsabi), which would otherwise
// fire where the templates are instantiated, at the end of that file.
namespace korvale::fastmath
{
using Double2 = StereoLanes;
using Int2 = StereoLaneBits;
typedef double Double4 __attribute__((vector_size(32)));
typedef std::int64_t Int4 __attribute__((vector_size(32)));

namespace detail
{
template <typename Lanes>
struct LaneBits;
template <>
struct LaneBits<Double2>
{
    using type = Int2;
};
template <>
struct LaneBits<Double4>
{
    using type = Int4;
};
} // namespace detail

// Splits y (within -700..700) into k ln2 + r with |r| <= ln2 / 2; returns expm1(r) by its
// series and sets scale to 2^k.
template <typename Lanes>
__attribute__((always_inline)) inline Lanes expm1Reduced(Lanes y, Lanes& scale) noexcept
{
    using Bits = typename detail::LaneBits<Lanes>::type;
    constexpr double invLn2 = 1.4426950408889634;
    constexpr double ln2High = 0.693147180369123816490;   // ln 2 with trailing zero bits
    constexpr double ln2Low = 1.90821492927058770002e-10; // ln 2 - ln2High
    // Adding and removing 1.5 x 2^52 rounds to the nearest integer and leaves it in the
    // low mantissa bits.
    constexpr double roundingShift = 6755399441055744.0;
    // 1 / n! for n = 1..13: expm1(r) = r (c1 + r (c2 + ... + r c13)).
    constexpr double c1 = 1.0, c2 = 0.5, c3 = 0.16666666666666666, c4 = 0.041666666666666664, c5 = 0.008333333333333333,
                     c6 = 0.001388888888888889, c7 = 0.0001984126984126984, c8 = 2.48015873015873e-05,
                     c9 = 2.7557319223985893e-06, c10 = 2.755731922398589e-07, c11 = 2.505210838544172e-08,
                     c12 = 2.08767569878681e-09, c13 = 1.6059043836821613e-10;

    const Lanes zero = y - y;
    const Lanes shifted = y * invLn2 + roundingShift;
    const Lanes k = shifted - roundingShift;
    const Lanes r = (y - k * ln2High) - k * ln2Low;

    // Estrin's scheme: short dependency chains instead of one long Horner chain.
    const Lanes r2 = r * r;
    const Lanes r4 = r2 * r2;
    const Lanes r8 = r4 * r4;
    const Lanes p01 = c1 + r * c2;
    const Lanes p23 = c3 + r * c4;
    const Lanes p45 = c5 + r * c6;
    const Lanes p67 = c7 + r * c8;
    const Lanes p89 = c9 + r * c10;
    const Lanes p1011 = c11 + r * c12;
    const Lanes low = (p01 + r2 * p23) + r4 * (p45 + r2 * p67);
    const Lanes high = (p89 + r2 * p1011) + r4 * c13;
    const Lanes expm1R = r * (low + r8 * high);

    Bits shiftedBits;
    std::memcpy(&shiftedBits, &shifted, sizeof(shiftedBits));
    const Lanes shiftOnly = zero + roundingShift;
    Bits shiftBits;
    std::memcpy(&shiftBits, &shiftOnly, sizeof(shiftBits));
    const Bits scaleBits = ((shiftedBits - shiftBits) + 1023) << 52;
    std::memcpy(&scale, &scaleBits, sizeof(scale));
    return expm1R;
}

// expm1(y) = 2^k expm1(r) + (2^k - 1) for y in -700..700, per lane. The k = 0 case is the
// plain series of r, so it keeps full relative accuracy near zero.
template <typename Lanes>
__attribute__((always_inline)) inline Lanes expm1Lanes(Lanes y) noexcept
{
    Lanes scale;
    const Lanes expm1R = expm1Reduced(y, scale);
    return expm1R * scale + (scale - 1.0);
}

// exp(y) = 2^k (expm1(r) + 1) for y in -700..700, per lane; exactly 1 at y = 0.
template <typename Lanes>
__attribute__((always_inline)) inline Lanes expLanes(Lanes y) noexcept
{
    Lanes scale;
    const Lanes expm1R = expm1Reduced(y, scale);
    return (expm1R + 1.0) * scale;
}

// tanh(x) = em / (em + 2) with em = expm1(2|x|), per lane.
template <typename Lanes>
__attribute__((always_inline)) inline Lanes tanhLanes(Lanes x) noexcept
{
    // Beyond 20 tanh rounds to exactly 1; the clamp also keeps 2^k in range.
    constexpr double saturation = 20.0;
    const Lanes zero = x - x;
    const Lanes magnitude = x < zero ? -x : x;
    const Lanes a = magnitude > saturation ? zero + saturation : magnitude;
    const Lanes em = expm1Lanes(a + a);
    const Lanes t = em / (em + 2.0);
    return x < zero ? -t : t;
}
} // namespace korvale::fastmath
#endif
