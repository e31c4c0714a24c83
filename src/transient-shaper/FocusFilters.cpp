#include "transient-shaper/FocusFilters.h"

void Biquad::setButterworth(double sampleRate, double cutoff, bool highPass)
{
    constexpr double pi = 3.141592653589793;
    const double w = 2.0 * pi * cutoff / sampleRate;
    const double c = std::cos(w);
    const double alpha = std::sin(w) / std::sqrt(2.0);
    const double a0 = 1.0 + alpha;

    if (highPass)
    {
        b0 = (1.0 + c) / 2.0 / a0;
        b1 = -(1.0 + c) / a0;
    }
    else
    {
        b0 = (1.0 - c) / 2.0 / a0;
        b1 = (1.0 - c) / a0;
    }

    b2 = b0;
    a1 = -2.0 * c / a0;
    a2 = (1.0 - alpha) / a0;
    clear();
}
