#include "transient-shaper/HitAnalysis.h"
#include "transient-shaper/TransientCurves.h"
#include "transient-shaper/TransientEngine.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double inputLimit = 1.0e6;          // larger input samples are clamped
constexpr double envelopeFloor = 1.0e-20;     // followers below this are silence
constexpr double gainFloorDb = 1.0e-12;       // gain stages below this have settled at 0 dB
constexpr double riseFloor = 1.0e-9;          // keeps the rise measure finite in silence
constexpr double reArmRise = 0.1;             // the rise must drop below this between hits
constexpr double hitFloor = 1.0e-5;           // no hits below -100 dBFS
constexpr double hitEndFollower = 1.0e-7;     // a hit ends when the input falls below this
constexpr double gateFloorDb = -80.0;         // no shaping below this input level ...
constexpr double gateRangeDb = 18.0;          // ... full shaping from this much above it
constexpr double clipThreshold = 0.8912509381337456;  // safety clip: -1 dBFS ...
constexpr double clipKnee = 0.10874906186625444;      // ... and the headroom above it

double sanitiseInput(double x)
{
    return std::isfinite(x) ? std::clamp(x, -inputLimit, inputLimit) : 0.0;
}

// y follows x, faster upwards (attack) than downwards (release), and rests at 0 in silence.
double follow(double y, double x, double attack, double release)
{
    y = (y - x) * (x > y ? attack : release) + x;
    return y < envelopeFloor ? 0.0 : y;
}

double softClip(double y)
{
    const double magnitude = std::abs(y);
    if (magnitude <= clipThreshold)
        return y;
    const double clipped = clipThreshold + clipKnee * std::tanh((magnitude - clipThreshold) / clipKnee);
    return y < 0.0 ? -clipped : clipped;
}
} // namespace

void TransientEngine::process(float* const* channels, int channelCount, int numSamples,
                              const float* const* triggerChannels, int triggerChannelCount)
{
    processBlock(channels, channelCount, numSamples, triggerChannels, triggerChannelCount);
}

void TransientEngine::process(double* const* channels, int channelCount, int numSamples,
                              const double* const* triggerChannels, int triggerChannelCount)
{
    processBlock(channels, channelCount, numSamples, triggerChannels, triggerChannelCount);
}

template <typename Sample>
void TransientEngine::processBlock(Sample* const* channels, int channelCount, int numSamples,
                                   const Sample* const* triggerChannels, int triggerChannelCount)
{
    blockInputPeak.fill(0.0);
    if (! prepared || channels == nullptr)
        return;

    const bool collect = analysis != nullptr && analysis->collecting;
    const int n = std::min({ channelCount, numChannels, 2 });
    const int k = triggerChannels == nullptr ? 0 : std::clamp(triggerChannelCount, 0, 2);
    const int source = params.externalTrigger ? 1 : 0;

    for (int i = 0; i < numSamples; ++i)
    {
        // 1. Parameters: the ramps step, and what they decide is worked out again while any moves.
        if (rampSamplesLeft > 0)
        {
            for (auto& ramp : ramps)
                ramp.next();
            updateControls();
            --rampSamplesLeft;
        }
        const auto& c = controls;
        const auto& v = c.value;

        // 2. Input, and its lookahead delay.
        double dryL[2] = { 0.0, 0.0 };
        double trimmed[2] = { 0.0, 0.0 };
        double m = 0.0;
        for (int ch = 0; ch < n; ++ch)
        {
            const double x = sanitiseInput(static_cast<double>(channels[ch][i]));
            dryL[ch] = lookaheadDelay[static_cast<size_t>(ch)].exchange(x);
            trimmed[ch] = x * c.inGain;
            const double magnitude = std::abs(trimmed[ch]);
            m = std::max(m, magnitude);
            blockInputPeak[static_cast<size_t>(ch)] = std::max(blockInputPeak[static_cast<size_t>(ch)], magnitude);
        }

        // 3. Detector level. Both sources keep their filters running, so switching the source
        // or the focus needs no warm-up.
        double level = 0.0;
        for (int s = 0; s < 2; ++s)
        {
            for (int j = 0; j < 2; ++j)
            {
                double x = 0.0;
                if (s == 0)
                    x = trimmed[j];
                else if (j < k)
                    x = sanitiseInput(static_cast<double>(triggerChannels[j][i]));

                const auto bands = focusFilters[static_cast<size_t>(s * 2 + j)].process(x);
                if (s == source)
                {
                    const double focused = x * v[rampFocusFull] + bands.low * v[rampFocusLow]
                                           + bands.mid * v[rampFocusMid] + bands.high * v[rampFocusHigh];
                    level = std::max(level, std::abs(focused));
                }
            }
        }

        // 4. Followers.
        inputFollower = follow(inputFollower, m, fastAttack, fastRelease);
        fastEnvelope = follow(fastEnvelope, level, fastAttack, fastRelease);
        slowEnvelope = follow(slowEnvelope, level, slowAttack, slowRelease);

        // 5. Rise over the lookahead time.
        const double earlier = riseHistory.exchange(fastEnvelope);
        const double rise = (fastEnvelope - earlier) / std::max(riseFloor, fastEnvelope);
        if (rise < reArmRise)
            armed = true;

        // 6. Hit test.
        bool hit = false;
        if (armed && fastEnvelope > hitFloor && rise > c.riseThreshold
            && fastEnvelope > c.slowEnvelopeScale * slowEnvelope * c.sensitivityScale
            && preRoll + timeSinceHit > c.holdOff)
        {
            ++hitCount;
            heldGainDb = targetGainDb;
            heldDriveWeight = driveWeight;
            armed = false;
            active = true;
            timeSinceHit = -preRoll;
            hit = true;
        }

        // 7. Segment weights, level gate and the fade-in of the pre-roll.
        double h = 1.0;
        SegmentWeights w { 0.0, 0.0, 0.0 };
        if (active)
        {
            // With no segment gain and no segment drive the weights are multiplied away.
            if (c.shapesOrDrivesSegments)
            {
                w = segmentWeights(std::max(0.0, timeSinceHit), v[rampStrikeTime], v[rampBodyTime],
                                   v[rampTailTime], c.contourPosition);
                const double g = std::clamp(
                    (20.0 * std::log10(std::max(1.0e-12, inputFollower)) - gateFloorDb) / gateRangeDb, 0.0, 1.0);
                const double gate = g * g * (3.0 - 2.0 * g);
                w.strike *= gate;
                w.body *= gate;
                w.tail *= gate;
            }

            if (timeSinceHit < 0.0)
                h = transient::smootherStep((timeSinceHit + preRoll) / preRoll);

            if (timeSinceHit > (v[rampStrikeTime] + v[rampBodyTime] + v[rampTailTime]) * 0.001
                || inputFollower < hitEndFollower)
                active = false;
        }

        // 8. Shaping gain, smoothed in two stages.
        timeSinceHit += samplePeriod;
        targetGainDb = ((w.strike * v[rampStrike] + w.body * v[rampBody] + w.tail * v[rampTail]) * v[rampAmount] / 100.0
                        - heldGainDb) * h + heldGainDb;
        if (! active)
            heldGainDb = 0.0;
        gainStage1 = (gainStage1 - targetGainDb) * gainSmoothing + targetGainDb;
        gainStage2 = (gainStage2 - gainStage1) * gainSmoothing + gainStage1;
        if (std::abs(gainStage1) < gainFloorDb && std::abs(gainStage2) < gainFloorDb)
            gainStage1 = gainStage2 = 0.0;
        if (gainStage2 != lastGainDb)
        {
            lastGainDb = gainStage2;
            lastGain = transient::decibelsToGain(gainStage2);
        }
        const double gain = lastGain;

        // 9. Drive weight, delayed to line up with the drive stage.
        driveWeight = ((v[rampTargetAll] + v[rampTargetStrike] * w.strike + v[rampTargetBody] * w.body
                        + v[rampTargetTail] * w.tail) - heldDriveWeight) * h + heldDriveWeight;
        const double dw = driveWeightDelay.exchange(std::clamp(driveWeight, 0.0, 1.0));

        // 10. Per channel: drive, mix, output, safety clip, delta and the bypass crossfade.
        double maxDry = 0.0, maxOut = 0.0;
        for (int ch = 0; ch < n; ++ch)
        {
            const auto index = static_cast<size_t>(ch);
            const double dryRaw = dryL[ch];
            const double dry32 = dryDelay[index].exchange(dryRaw);
            const double t = dryRaw * c.inGain;
            const double dry32t = trimmedDryDelay[index].exchange(t);

            // No warmth here: the symmetric curve alone, so the biased curve's DC tracking is skipped.
            saturator.processSampleSymmetric(t * gain, ch, c.driveAmount, c.preGain);
            const auto& drive = saturator.channels[index];
            const double clean = drive.lastClean;
            const double residue = drive.lastResidue;

            const double wet = (clean + dw * residue) * ((c.compensation - 1.0) * dw + 1.0);
            double y = ((wet - dry32t) * c.mixPercent / 100.0 + dry32t) * c.outGain;

            const double safety = v[rampSafetyClip];
            if (safety != 0.0)
                y = y + (softClip(y) - y) * safety;

            double out = (y - dry32 - dry32t * v[rampDelta]) * v[rampEngage] + dry32;
            if (! std::isfinite(out))
                out = 0.0;
            channels[ch][i] = static_cast<Sample>(out);

            if (std::abs(dry32) > std::abs(maxDry))
                maxDry = dry32;
            if (std::abs(out) > std::abs(maxOut))
                maxOut = out;
        }

        // 11. The hit display.
        if (collect && n > 0)
            analysis->pushSample(i, maxDry, maxOut, gainStage2, level, hit, dw);
    }
}

TransientEngine::SegmentWeights TransientEngine::segmentWeights(double t, double strikeTimeMs, double bodyTimeMs,
                                                                double tailTimeMs, double c)
{
    const double s = strikeTimeMs * 0.001;
    const double b = bodyTimeMs * 0.001;
    const double tl = tailTimeMs * 0.001;

    const double f = std::min(std::max(1.5 * s, 0.004), 0.004 + 0.016 * c); // strike and body handover width
    const double g = std::min(0.04 + 0.11 * c, tl / 2.0);                    // tail fade

    const double w0 = 1.0 - transient::smootherStep((t - (s - f / 2.0)) / f);
    const double w1 = (1.0 - transient::smootherStep((t - (s + b - f / 2.0)) / f)) * (1.0 - w0);
    const double w2 = (1.0 - transient::smootherStep((t - (s + b + tl - g)) / g)) * (1.0 - w0 - w1);
    return { w0, w1, w2 };
}
