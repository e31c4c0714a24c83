#include "compressor/CompressorParameters.h"

#include <algorithm>
#include <cmath>

namespace
{
double sanitise(double value, double minimum, double maximum, double fallback)
{
    if (! std::isfinite(value))
        value = fallback;
    return std::clamp(value, minimum, maximum);
}
}

CompressorParameters CompressorParameters::sanitised() const
{
    CompressorParameters p = *this;
    // Fallbacks are what a broken value should sound like, not always the defaults.
    p.threshold = sanitise(threshold, -60.0, 0.0, -18.0);
    p.ratio = sanitise(ratio, 1.0, 20.0, 4.0);
    p.attack = sanitise(attack, 0.1, 100.0, 10.0);
    p.release = sanitise(release, 10.0, 2000.0, 100.0);
    p.knee = sanitise(knee, 0.0, 24.0, 6.0);
    p.makeup = sanitise(makeup, -12.0, 24.0, 0.0);
    p.sidechainHPF = sanitise(sidechainHPF, 0.0, 400.0, 0.0);
    p.drive = sanitise(drive, 0.0, 100.0, 0.0);
    p.contour = sanitise(contour, -100.0, 100.0, 0.0);
    p.air = sanitise(air, 0.0, 100.0, 0.0);
    p.sidechainGain = sanitise(sidechainGain, -24.0, 24.0, 0.0);
    p.warmth = sanitise(warmth, 0.0, 100.0, 0.0);
    p.output = sanitise(output, -24.0, 12.0, 0.0);
    p.inputTrim = sanitise(inputTrim, -24.0, 12.0, 0.0);
    p.mix = sanitise(mix, 0.0, 100.0, 100.0);
    p.link = sanitise(link, 0.0, 100.0, 100.0);
    return p;
}
