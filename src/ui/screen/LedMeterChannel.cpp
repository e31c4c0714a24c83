/*
 * Converts dB to gain for the meters, and steps one channel's bar, held peak and clip lamp forward
 * by an interval of time.
 */
#include "ui/screen/LedMeter.h"

#include <cmath>

namespace
{
constexpr float barFallDbPerSecond = 24.0f;
constexpr float holdFallDbPerSecond = 12.0f;
constexpr float holdTime = 1.0f; // seconds a new peak is held
constexpr float clipTime = 1.5f; // seconds the clip lamp stays lit
constexpr float longestStep = 60.0f;
constexpr float silence = 0.001f; // -60 dB, the lowest segment: below it the meter rests at 0
} // namespace

float meterGain(float db)
{
    return db > -100.0f ? std::pow(10.0f, db / 20.0f) : 0.0f;
}

void LedMeterChannel::advance(float peak, float dt)
{
    const auto d = ! std::isfinite(dt) || dt < 0.0f ? 0.0f : std::min(dt, longestStep);
    const auto p = std::isfinite(peak) && peak > 0.0f ? peak : 0.0f;

    // The bar decays exponentially unless the new peak is higher: 1.0 after a 0.5 s step becomes
    // gain(-12) = 0.251.
    level = std::max(level * meterGain(-barFallDbPerSecond * d), p);
    if (p > 0.0f && p >= peakHold)
    {
        holdSeconds = holdTime;
        peakHold = p;
    }
    else
    {
        // Only the time past the hold makes the peak fall: with 0.3 s of hold left, a 0.5 s step
        // lowers it by 0.2 × 12 = 2.4 dB.
        const auto over = std::max(d - holdSeconds, 0.0f);
        holdSeconds = std::max(holdSeconds - d, 0.0f);
        peakHold = std::max(peakHold * meterGain(-holdFallDbPerSecond * over), p);
    }
    clipSeconds = p >= 1.0f ? clipTime : std::max(clipSeconds - d, 0.0f);

    if (level < silence)
        level = 0.0f;
    if (peakHold < silence)
    {
        peakHold = 0.0f;
        holdSeconds = 0.0f;
    }
}
