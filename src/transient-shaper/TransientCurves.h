#pragma once

#include <algorithm>
#include <cmath>

namespace transient
{
inline double decibelsToGain(double decibels)
{
    return std::pow(10.0, decibels / 20.0);
}

// 6x^5 - 15x^4 + 10x^3 of x clamped to 0..1: a fade with flat ends up to the second derivative.
inline double smootherStep(double x)
{
    x = std::clamp(x, 0.0, 1.0);
    return x * x * x * (x * (x * 6.0 - 15.0) + 10.0);
}
} // namespace transient
