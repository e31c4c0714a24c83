#include "shared/FastTanh.h"

#include <cmath>

namespace korvale::fastmath
{
void tanh4(double* values) noexcept
{
#if defined(__GNUC__)
    Double2 first, second;
    std::memcpy(&first, values, sizeof(first));
    std::memcpy(&second, values + 2, sizeof(second));
    first = tanh2(first);
    second = tanh2(second);
    std::memcpy(values, &first, sizeof(first));
    std::memcpy(values + 2, &second, sizeof(second));
#else
    for (int i = 0; i < 4; ++i)
        values[i] = std::tanh(values[i]);
#endif
}
} // namespace korvale::fastmath
