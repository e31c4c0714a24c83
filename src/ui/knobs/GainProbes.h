#pragma once

#include "ui/knobs/GainTracer.h"

namespace qn01::knob
{
// The share of a fan of probe rays around the key light that leave a traced side sample
// without meeting the knob again: 0.04 for each of 25 that escape.
double probeVisibility(const RasterSample& hit);
} // namespace qn01::knob
