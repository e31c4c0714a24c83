#pragma once

#include <cstring>

namespace korvale
{
// Whether a and b hold the same bits: -0 differs from 0, and NaNs compare by their payload.
// For caches keyed on exact inputs, where "equal" must mean "gives the same results".
inline bool sameBits(double a, double b) noexcept
{
    return std::memcmp(&a, &b, sizeof(double)) == 0;
}
} // namespace korvale
