/*
 * Turns ratio, attack, release, knee and contour into the per-sample values the engine's ramps
 * glide toward.
 */
#include "compressor/DynamicsCoefficients.h"

#include <algorithm>
#include <cmath>

namespace
{
// Contour's reach at +-100 %: attack and release time factors, knee widening in dB.
constexpr double attackStretch = 2.0;
constexpr double releaseStretch = 2.5;
constexpr double kneeWideningDb = 6.0;
constexpr double widestKneeDb = 30.0;
} // namespace

DynamicsCoefficients computeDynamicsCoefficients(const CompressorParameters& p, double sampleRate)
{
    const double c = p.contour / 100.0;
    DynamicsCoefficients out;
    out.slope = 1.0 - 1.0 / p.ratio;
    // Contour scales the time by stretch^c: a 10 ms attack at +100 % becomes 20 ms, which gives
    // exp(-1/960) at 48 kHz.
    out.attackCoefficient = std::exp(-1.0 / (std::pow(attackStretch, c) * p.attack * 0.001 * sampleRate));
    out.releaseCoefficient = std::exp(-1.0 / (std::pow(releaseStretch, c) * p.release * 0.001 * sampleRate));
    // With a 6 dB knee, +100 % gives min(12, 30) = 12 dB and -100 % gives 3 dB.
    out.effectiveKneeDb = c >= 0.0 ? std::min(p.knee + kneeWideningDb * c, widestKneeDb) : p.knee * (1.0 + 0.5 * c);
    out.contourAmount = std::max(c, 0.0);
    return out;
}
