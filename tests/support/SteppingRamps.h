#pragma once

#include <climits>

// Parks a zero-step glide on every settled ramp of an engine: no value changes, but the
// engine keeps stepping its ramps every sample, as a loop without settled runs would. Tests
// compare such a reference with the engine as it runs.
template <typename Ramps>
void keepRampsStepping(Ramps& ramps)
{
    for (auto& ramp : ramps)
        if (ramp.isSettled())
        {
            ramp.step = 0.0;
            ramp.remaining = INT_MAX / 2;
        }
}
