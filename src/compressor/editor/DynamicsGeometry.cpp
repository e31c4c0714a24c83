/*
 * Maps between dB levels, attack and release times, and pixels of the transfer-curve view, and
 * evaluates the curve and envelope through the engine's coefficient and gain-reduction functions.
 * Both plot axes cover -72..12 dB. The strip under the plot gives 40% of its width to a log attack
 * axis and 60% to a log release axis. Handle positions are built from these maps, and dragValue
 * inverts them so a dragged handle follows the pointer. Every call reads only parameters, width
 * and height, so one copy gives consistent answers across a paint or a drag.
 */
#include "compressor/editor/DynamicsGeometry.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double shortestAttackAxisMs = 0.05;
// The span is the longest-to-shortest ratio, used as a log base so that u runs 0..1 along the
// axis; 0.05 ms times 8000 is 400 ms.
constexpr double attackAxisSpan = 8000.0; // 0.05 ms .. 400 ms
constexpr double shortestReleaseAxisMs = 5.0;
constexpr double releaseAxisSpan = 2000.0; // 5 ms .. 10 s
constexpr float attackShare = 0.4f;
constexpr float releaseShare = 0.6f;
// The envelope's release starts from where a 400 ms attack has got to.
constexpr double heldAttackMs = 400.0;
// The drawn release holds at its starting height for this long before decaying.
constexpr double releaseDelayMs = 5.0;

// Contour in percent as a fraction, for example 50 gives 0.5; negative contour gives a negative
// fraction.
double contourAmount(const CompressorParameters& p)
{
    return p.contour / 100.0;
}
} // namespace

float DynamicsGeometry::xOfLevel(double db) const
{
    // Linear over 84 dB: -72 dB lands at plotLeft and 12 dB at plotLeft + plotWidth.
    return plotLeft + static_cast<float>((db - lowestLevelDb) / levelSpanDb) * plotWidth();
}

float DynamicsGeometry::yOfLevel(double db) const
{
    const float g = plotHeight();
    // Inverted so louder sits higher: -72 dB lands at the plot's bottom and 12 dB at plotTop.
    return plotTop + g - static_cast<float>((db - lowestLevelDb) / levelSpanDb) * g;
}

double DynamicsGeometry::levelOfX(float x) const
{
    return static_cast<double>((x - plotLeft) / plotWidth()) * levelSpanDb + lowestLevelDb;
}

double DynamicsGeometry::levelOfY(float y) const
{
    const float g = plotHeight();
    return static_cast<double>((g + plotTop - y) / g) * levelSpanDb + lowestLevelDb;
}

float DynamicsGeometry::attackAxisX(double ms) const
{
    // For example, 1 ms gives log(20)/log(8000), about 0.333, which is a third of the attack
    // share. Times outside 0.05..400 ms are not clamped and fall off the axis.
    const double u = std::log(ms / shortestAttackAxisMs) / std::log(attackAxisSpan);
    return plotLeft + attackShare * plotWidth() * static_cast<float>(u);
}

float DynamicsGeometry::releaseAxisX(double ms) const
{
    // The release axis starts where the attack share ends. For example, 100 ms gives
    // log(20)/log(2000), about 0.394 of the release share.
    const double u = std::log(ms / shortestReleaseAxisMs) / std::log(releaseAxisSpan);
    return plotLeft + attackShare * plotWidth() + releaseShare * plotWidth() * static_cast<float>(u);
}

double DynamicsGeometry::attackFromX(float x) const
{
    // u is clamped, so points left or right of the axis give 0.05 ms or 400 ms.
    const double u = std::clamp(static_cast<double>((x - plotLeft) / (attackShare * plotWidth())), 0.0, 1.0);
    return shortestAttackAxisMs * std::pow(attackAxisSpan, u);
}

double DynamicsGeometry::releaseFromX(float x) const
{
    const float left = plotLeft + attackShare * plotWidth();
    const double u = std::clamp(static_cast<double>((x - left) / (releaseShare * plotWidth())), 0.0, 1.0);
    return shortestReleaseAxisMs * std::pow(releaseAxisSpan, u);
}

DynamicsCoefficients DynamicsGeometry::coefficients() const
{
    return computeDynamicsCoefficients(parameters, curveSampleRate);
}

double DynamicsGeometry::curveOutput(double inputDb) const
{
    const auto c = coefficients();
    return inputDb - computeGainReduction(inputDb, parameters.threshold, c.slope, c.effectiveKneeDb);
}

double DynamicsGeometry::effectiveAttackMs() const
{
    // A contour of 100% doubles the attack and -100% halves it.
    return parameters.attack * std::pow(2.0, contourAmount(parameters));
}

double DynamicsGeometry::effectiveReleaseMs() const
{
    // Same as the attack but with base 2.5: a contour of 100% multiplies the release by 2.5.
    return parameters.release * std::pow(2.5, contourAmount(parameters));
}

bool DynamicsGeometry::isCompressing() const
{
    // For example, a threshold of -20 dB probes at -2 dB.
    const double probe = parameters.threshold + 18.0;
    return probe - curveOutput(probe) >= 0.05;
}

float DynamicsGeometry::attackEnvelopeY(double ms) const
{
    if (! isCompressing())
        return stripTop();
    // One-pole rise that reaches 1 - e^-1, about 63% of full scale, after one effective attack
    // time. Without compression the trace lies flat on the strip's top.
    return stripTop() + stripFullScale * static_cast<float>(1.0 - std::exp(-ms / effectiveAttackMs()));
}

float DynamicsGeometry::releaseEnvelopeY(double ms) const
{
    if (! isCompressing())
        return stripTop();
    const double release = effectiveReleaseMs();
    // The release starts from the height a 400 ms attack has reached, holds for releaseDelayMs,
    // then decays with the effective release time.
    const double held = 1.0 - std::exp(-heldAttackMs / effectiveAttackMs());
    return stripTop()
           + stripFullScale * static_cast<float>(std::exp(-std::max(ms - releaseDelayMs, 0.0) / release) * held);
}

double DynamicsGeometry::ratioHandleInput() const
{
    const double t = parameters.threshold;
    const double k = coefficients().effectiveKneeDb;
    // The handle sits 65% of the way from threshold to 12 dB, but at least half the knee plus 6 dB
    // past threshold, and never above 12 dB. For example, a threshold of -20 with a 6 dB knee
    // gives max(20.8, 9), so the handle sits at 0.8 dB.
    return std::min(t + std::max(0.65 * (12.0 - t), k / 2.0 + 6.0), 12.0);
}

double DynamicsGeometry::kneeHandleInput() const
{
    const double t = parameters.threshold;
    const double reach = coefficients().effectiveKneeDb / 2.0 + 5.0;
    // Half the knee plus 5 dB above threshold, or the same distance below it when above would pass
    // 12 dB. For example, a threshold of 0 with a 24 dB knee gives a reach of 17, so the handle
    // sits at -17 dB.
    return t + reach <= 12.0 ? t + reach : t - reach;
}

juce::Point<float> DynamicsGeometry::handlePosition(int handle) const
{
    const double t = parameters.threshold;
    switch (handle)
    {
        case threshold:
            return { xOfLevel(t), yOfLevel(curveOutput(t)) };
        case ratio:
            return { xOfLevel(ratioHandleInput()), yOfLevel(curveOutput(ratioHandleInput())) };
        case knee:
            return { xOfLevel(kneeHandleInput()), yOfLevel(curveOutput(kneeHandleInput())) };
        case makeup:
        {
            // The handle rides the right-hand track at the height of the curve's 12 dB output plus
            // makeup, limited to between 22 px from the top and 46 px from the bottom. The outer
            // max keeps the limits ordered in a view shorter than 68 px.
            const float y = yOfLevel(parameters.makeup + curveOutput(12.0));
            return { width - 11.0f, std::clamp(y, 22.0f, std::max(22.0f, height - 46.0f)) };
        }
        case attack:
            // Sits at the effective attack time, at the 63% height attackEnvelopeY gives there
            // while compressing.
            return { attackAxisX(effectiveAttackMs()),
                     stripTop() + static_cast<float>(1.0 - std::exp(-1.0)) * stripFullScale };
        case release:
        {
            const double r = effectiveReleaseMs();
            const double a = effectiveAttackMs();
            // The same expression as releaseEnvelopeY, evaluated at the effective release time.
            const double y = std::exp(-std::max(r - releaseDelayMs, 0.0) / r) * (1.0 - std::exp(-heldAttackMs / a));
            return { releaseAxisX(r), stripTop() + stripFullScale * static_cast<float>(y) };
        }
        default:
            return {};
    }
}

int DynamicsGeometry::hitTestHandle(juce::Point<float> p) const
{
    int nearest = -1;
    float nearestDistance = handleReach;
    for (int h = 0; h < handleCount; ++h)
    {
        const float distance = handlePosition(h).getDistanceFrom(p);
        if (distance < nearestDistance)
        {
            nearest = h;
            nearestDistance = distance;
        }
    }
    return nearest;
}

double DynamicsGeometry::dragValue(int handle, juce::Point<float> p) const
{
    const double c = contourAmount(parameters);
    const double t = parameters.threshold;
    switch (handle)
    {
        case threshold:
            // The threshold follows the pointer's level on the input axis, limited to -60..0 dB.
            return std::clamp(levelOfX(p.x), -60.0, 0.0);
        case ratio:
        {
            // How much of the overshoot at the ratio handle's input the pointer
            // removes.
            const double r = ratioHandleInput();
            // overshoot is the reduction at the handle's input with a slope of 1.0, and removed is
            // the fraction of it the pointer sits below that input. The ratio is 1/(1 - removed):
            // half removed gives 2, and the 0.95 clamp caps it at 20. A pointer above the input
            // gives ratio 1.
            const double overshoot = computeGainReduction(r, t, 1.0, coefficients().effectiveKneeDb);
            const double removed = overshoot > 1.0e-9 ? (r - levelOfY(p.y)) / overshoot : 0.0;
            return 1.0 / (1.0 - std::clamp(removed, 0.0, 0.95));
        }
        case knee:
        {
            // Undo the contour's widening so the handle lands where the pointer is.
            const double d = std::max(std::abs(levelOfX(p.x) - t) - 5.0, 0.0);
            const double knee = c >= 0.0 ? 2.0 * d - 6.0 * c : 2.0 * d / (1.0 + c / 2.0);
            return std::clamp(knee, 0.0, 24.0);
        }
        case makeup:
            // Inverts the makeup handle's height, but not the pixel clamp that handlePosition
            // applies.
            return std::clamp(levelOfY(p.y) - curveOutput(12.0), -12.0, 24.0);
        case attack:
            // The time under the pointer includes the contour's factor; dividing by it gives the
            // knob value the engine will scale back up.
            return std::clamp(attackFromX(p.x) / std::pow(2.0, c), 0.1, 100.0);
        case release:
            return std::clamp(releaseFromX(p.x) / std::pow(2.5, c), 10.0, 2000.0);
        default:
            return 0.0;
    }
}

double snapToParameterRange(const juce::NormalisableRange<float>& range, double v)
{
    // Snapping is done in float, the range's own type, and the result is widened back to double.
    return static_cast<double>(range.snapToLegalValue(static_cast<float>(v)));
}
