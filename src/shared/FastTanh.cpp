// The four-lane tanh is inlined here (see FastTanh.h).
#pragma GCC diagnostic ignored "-Wpsabi"

#include "shared/FastTanh.h"

#include <cmath>

namespace korvale::fastmath
{
void tanh4(double* values) noexcept
{
#if defined(__GNUC__)
    Double4 lanes;
    std::memcpy(&lanes, values, sizeof(lanes));
    lanes = tanhLanes(lanes);
    std::memcpy(values, &lanes, sizeof(lanes));
#else
    for (int i = 0; i < 4; ++i)
        values[i] = std::tanh(values[i]);
#endif
}
} // namespace korvale::fastmath
