#pragma once

#include <algorithm>

namespace qn01::knob
{
template <typename Real>
Real clamp01(Real t)
{
    return std::clamp(t, Real(0), Real(1));
}

// The cubic ease t^2 (3 - 2t) on 0..1.
template <typename Real>
Real smoothstep(Real t)
{
    return t * t * (Real(3) - Real(2) * t);
}
} // namespace qn01::knob
