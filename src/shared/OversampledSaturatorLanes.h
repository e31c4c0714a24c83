#pragma once

// The four-lane values of the drive stage in its two builds: Double4, one register with AVX2,
// and Pair, two pairs for the plain build. The compiler lowers a Double4 to two registers
// without AVX as well, but builds one from scalars through memory, where the loads wait on
// their own stores; a Pair is built in registers. Every operation does the same arithmetic
// per lane in both forms, so the two builds give the same results bit for bit.
//
// Only for OversampledSaturator.cpp, which turns off GCC's ABI note on wide vectors: these are
// always inlined, so no four-lane value crosses a call.
#include "shared/FastTanh.h"
#include "shared/WideVectors.h"

#include <cstring>
#include <type_traits>

namespace korvale::saturator_lanes
{
using fastmath::Double2;
using fastmath::Double4;

struct Pair
{
    Double2 low, high; // lanes 0, 1 and 2, 3

    double operator[](int lane) const noexcept { return lane < 2 ? low[lane] : high[lane - 2]; }
    Pair& operator+=(Pair other) noexcept
    {
        low += other.low;
        high += other.high;
        return *this;
    }
};

KORVALE_LOOP_INLINE Pair operator+(Pair a, Pair b) noexcept
{
    return { a.low + b.low, a.high + b.high };
}
KORVALE_LOOP_INLINE Pair operator-(Pair a, Pair b) noexcept
{
    return { a.low - b.low, a.high - b.high };
}
KORVALE_LOOP_INLINE Pair operator*(Pair a, Pair b) noexcept
{
    return { a.low * b.low, a.high * b.high };
}
KORVALE_LOOP_INLINE Pair operator/(Pair a, Pair b) noexcept
{
    return { a.low / b.low, a.high / b.high };
}
KORVALE_LOOP_INLINE Pair operator*(Pair a, double b) noexcept
{
    return { a.low * b, a.high * b };
}
KORVALE_LOOP_INLINE Pair operator*(double a, Pair b) noexcept
{
    return { a * b.low, a * b.high };
}
KORVALE_LOOP_INLINE Pair operator/(Pair a, double b) noexcept
{
    return { a.low / b, a.high / b };
}
KORVALE_LOOP_INLINE Pair operator+(double a, Pair b) noexcept
{
    return { a + b.low, a + b.high };
}

template <typename Quad>
KORVALE_LOOP_INLINE Quad load(const double* p) noexcept
{
    Quad v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}
template <>
KORVALE_LOOP_INLINE Pair load<Pair>(const double* p) noexcept
{
    Pair v;
    std::memcpy(&v.low, p, sizeof(v.low));
    std::memcpy(&v.high, p + 2, sizeof(v.high));
    return v;
}

KORVALE_LOOP_INLINE void store(double* p, Double4 v) noexcept
{
    std::memcpy(p, &v, sizeof(v));
}
KORVALE_LOOP_INLINE void store(double* p, Pair v) noexcept
{
    std::memcpy(p, &v.low, sizeof(v.low));
    std::memcpy(p + 2, &v.high, sizeof(v.high));
}

template <typename Quad>
KORVALE_LOOP_INLINE Quad lanes(double a, double b, double c, double d) noexcept
{
    if constexpr (std::is_same_v<Quad, Pair>)
        return Pair { Double2 { a, b }, Double2 { c, d } };
    else
        return Quad { a, b, c, d };
}

KORVALE_LOOP_INLINE Double4 tanh(Double4 v) noexcept
{
    return fastmath::tanhLanes(v);
}
KORVALE_LOOP_INLINE Pair tanh(Pair v) noexcept
{
    return { fastmath::tanhLanes(v.low), fastmath::tanhLanes(v.high) };
}

// Lanes 1 to 3 of a, then lane 0 of b.
KORVALE_LOOP_INLINE Double4 shiftedIn(Double4 a, Double4 b) noexcept
{
    return __builtin_shufflevector(a, b, 1, 2, 3, 4);
}
KORVALE_LOOP_INLINE Pair shiftedIn(Pair a, Pair b) noexcept
{
    return { __builtin_shufflevector(a.low, a.high, 1, 2), __builtin_shufflevector(a.high, b.low, 1, 2) };
}

// Lane i: (p_i[0] + p_i[2]) + (p_i[1] + p_i[3]), the four sums side by side.
KORVALE_LOOP_INLINE Double4 laneSums(Double4 p0, Double4 p1, Double4 p2, Double4 p3) noexcept
{
    const Double4 even01 = __builtin_shufflevector(p0, p1, 0, 4, 2, 6); // p0[0] p1[0] p0[2] p1[2]
    const Double4 odd01 = __builtin_shufflevector(p0, p1, 1, 5, 3, 7);  // p0[1] p1[1] p0[3] p1[3]
    const Double4 even23 = __builtin_shufflevector(p2, p3, 0, 4, 2, 6);
    const Double4 odd23 = __builtin_shufflevector(p2, p3, 1, 5, 3, 7);
    const Double4 part0 = __builtin_shufflevector(even01, even23, 0, 1, 4, 5);
    const Double4 part2 = __builtin_shufflevector(even01, even23, 2, 3, 6, 7);
    const Double4 part1 = __builtin_shufflevector(odd01, odd23, 0, 1, 4, 5);
    const Double4 part3 = __builtin_shufflevector(odd01, odd23, 2, 3, 6, 7);
    return (part0 + part2) + (part1 + part3);
}
KORVALE_LOOP_INLINE Pair laneSums(Pair p0, Pair p1, Pair p2, Pair p3) noexcept
{
    const Pair part0 { __builtin_shufflevector(p0.low, p1.low, 0, 2), __builtin_shufflevector(p2.low, p3.low, 0, 2) };
    const Pair part1 { __builtin_shufflevector(p0.low, p1.low, 1, 3), __builtin_shufflevector(p2.low, p3.low, 1, 3) };
    const Pair part2 { __builtin_shufflevector(p0.high, p1.high, 0, 2),
                       __builtin_shufflevector(p2.high, p3.high, 0, 2) };
    const Pair part3 { __builtin_shufflevector(p0.high, p1.high, 1, 3),
                       __builtin_shufflevector(p2.high, p3.high, 1, 3) };
    return (part0 + part2) + (part1 + part3);
}

// The sum of eight lanes as ((low 0 + low 2, low 1 + low 3) + (high 0 + high 2, ...)), then
// its two halves.
KORVALE_LOOP_INLINE double sumOfLanes(Double4 low, Double4 high) noexcept
{
    const Double2 s = (Double2 { low[0], low[1] } + Double2 { low[2], low[3] })
                      + (Double2 { high[0], high[1] } + Double2 { high[2], high[3] });
    return s[0] + s[1];
}
KORVALE_LOOP_INLINE double sumOfLanes(Pair low, Pair high) noexcept
{
    const Double2 s = (low.low + low.high) + (high.low + high.high);
    return s[0] + s[1];
}
} // namespace korvale::saturator_lanes
