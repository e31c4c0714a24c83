#pragma once

// The transient engine's sample loop, written once for every run shape (TransientEngine::
// LoopShape) and inlined into the plain and AVX2 builds of TransientEngineProcess.cpp.

#include "shared/SafetyClip.h"
#include "shared/SaturatorIdleRun.h"
#include "shared/WideVectors.h"
#include "transient-shaper/HitAnalysis.h"
#include "transient-shaper/TransientCurves.h"
#include "transient-shaper/TransientEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace transient_loop
{
constexpr double envelopeFloor = 1.0e-20;   // followers below this are silence
constexpr double gainFloorDb = 1.0e-12;     // gain stages below this have settled at 0 dB
constexpr double riseFloor = 1.0e-9;        // keeps the rise measure finite in silence
constexpr double reArmRise = 0.1;           // the rise must drop below this between hits
constexpr double hitFloor = 1.0e-5;         // no hits below -100 dBFS
constexpr double hitEndFollower = 1.0e-7;   // a hit ends when the input falls below this
constexpr double gateFloorDb = -80.0;       // no shaping below this input level ...
constexpr double gateRangeDb = 18.0;        // ... full shaping from this much above it
constexpr double gateClosedLevel = 0.99e-4; // just under -80 dBFS: the gate is surely shut ...
constexpr double gateOpenLevel = 7.95e-4;   // ... and just over -62 dBFS surely wide open

using Lanes = korvale::StereoLanes;
using LaneMask = korvale::StereoLaneBits;

// Per lane: where mask is set, a, else b.
inline Lanes select(LaneMask mask, Lanes a, Lanes b) noexcept
{
    LaneMask bitsA, bitsB;
    std::memcpy(&bitsA, &a, sizeof(a));
    std::memcpy(&bitsB, &b, sizeof(b));
    const LaneMask bits = (bitsA & mask) | (bitsB & ~mask);
    Lanes v;
    std::memcpy(&v, &bits, sizeof(v));
    return v;
}

// Channel ch's sample i widened, or 0 for a channel the block does not have.
template <int Channels, int ch, typename Sample>
inline double sampleOf(Sample* const* channels, int i) noexcept
{
    if constexpr (ch < Channels)
        return static_cast<double>(channels[ch][i]);
    else
        return 0.0;
}

// Lane ch of out as a Sample buffer stores it, widened back; 0 for a channel the block does
// not have.
template <int Channels, int ch, typename Sample>
inline double sampleOf(Lanes out) noexcept
{
    if constexpr (ch < Channels)
        return static_cast<double>(static_cast<Sample>(out[ch]));
    else
        return 0.0;
}

// korvale::sanitisedInput on both lanes.
inline Lanes sanitisedInputs(Lanes x) noexcept
{
    using korvale::bothLanes;
    const Lanes limit = bothLanes(korvale::inputSampleLimit);
    x = select(korvale::magnitude(x) <= bothLanes(std::numeric_limits<double>::max()), x, Lanes {});
    return select(x < -limit, -limit, select(limit < x, limit, x));
}

// Lanes that are not finite become 0.
inline Lanes finiteOrZero(Lanes x) noexcept
{
    return select(korvale::magnitude(x) <= korvale::bothLanes(std::numeric_limits<double>::max()), x, Lanes {});
}

// y follows x, faster upwards (attack) than downwards (release), and rests at 0 in silence.
inline double follow(double y, double x, double attack, double release)
{
    y = (y - x) * (x > y ? attack : release) + x;
    return y < envelopeFloor ? 0.0 : y;
}
} // namespace transient_loop

template <typename Sample, int Channels, typename Shape>
KORVALE_LOOP_INLINE int TransientEngine::processSamples(Sample* const* channels, int start, int end,
                                                        const Sample* const* triggerChannels, int k)
{
    using namespace transient_loop;
    constexpr bool rampsMove = Shape::rampsMove;
    constexpr bool idleStage = Shape::idleStage;
    static_assert(! (rampsMove && idleStage) && (Channels > 0 || ! idleStage), "an idle stage is a settled run's");

    // The hit display never runs with an idle stage (its runs take the general body).
    const bool collect = ! idleStage && analysis != nullptr && analysis->collecting;
    const int source = params.externalTrigger ? 1 : 0;
    // Without trigger channels the trigger bank is fed silence; once its states have died
    // away it would only compute zeros, so it is left alone until a trigger arrives.
    const bool triggerAtRest = k == 0 && focusFilters[1].isAtRest();
    const Lanes fastAttackLanes = korvale::bothLanes(fastAttack);
    const Lanes fastReleaseLanes = korvale::bothLanes(fastRelease);

    // Settled, the controls are constants of the run: a private copy that no store in the
    // loop can reach, so they stay in registers.
    const Controls fixed = controls;
    const Controls& c = rampsMove ? controls : fixed;
    const auto& v = c.value;

    // The shaping gain in dB and the drive weight segment weights w ask for. Without weights
    // (all exactly 0) they are constants of a settled run, worked out once.
    const auto shapingOf = [&v](const SegmentWeights& w) {
        return (w.strike * v[rampStrike] + w.body * v[rampBody] + w.tail * v[rampTail]) * v[rampAmount] / 100.0;
    };
    const auto driveWeightOf = [&v](const SegmentWeights& w) {
        return v[rampTargetAll] + v[rampTargetStrike] * w.strike + v[rampTargetBody] * w.body
               + v[rampTargetTail] * w.tail;
    };
    const SegmentWeights unweighted { 0.0, 0.0, 0.0 };
    const double unweightedShaping = shapingOf(unweighted);
    const double unweightedDriveWeight = driveWeightOf(unweighted);

    // The detector and gain state lives in locals for the run: the compiler keeps them in
    // registers instead of reloading them after every sample store.
    double fast = fastEnvelope, slow = slowEnvelope, follower = inputFollower;
    double stage1 = gainStage1, stage2 = gainStage2, target = targetGainDb;
    double heldGain = heldGainDb, heldDrive = heldDriveWeight, weight = driveWeight;
    double sinceHit = timeSinceHit;
    bool isArmed = armed, isActive = active;
    Lanes inputPeak { blockInputPeak[0], blockInputPeak[1] };
    Lanes outputPeak { blockOutputPeak[0], blockOutputPeak[1] };

    // Without drive and with nothing left of earlier residue the drive stage is a plain delay
    // for the whole run, so both channels go through one stereo line; otherwise the stage runs
    // itself, with its history back from the line.
    if constexpr (idleStage)
        idleRun.open(saturator, Channels);
    else
        idleRun.close(saturator);

    int i = start;
    for (; i < end; ++i)
    {
        // 1. Parameters: the ramps step, and what they decide is worked out again while any moves.
        if constexpr (rampsMove)
        {
            for (auto& ramp : ramps)
                ramp.next();
            updateControls();
            --rampSamplesLeft;
        }

        // 2. Input, and its lookahead delay.
        // (Lanes are built whole from scalars: filled lane by lane they would take a trip
        // through memory that stalls the loop.)
        const Lanes input =
            sanitisedInputs(Lanes { sampleOf<Channels, 0>(channels, i), sampleOf<Channels, 1>(channels, i) });
        const Lanes dryL = lookaheadDelay.exchange(input);
        const Lanes trimmed = input * korvale::bothLanes(c.inGain);
        const Lanes magnitude = korvale::magnitude(trimmed);
        const double m = std::max(magnitude[0], magnitude[1]);
        inputPeak = select(inputPeak < magnitude, magnitude, inputPeak);

        // 3. Detector level. Both sources keep their filters running, so switching the source
        // or the focus needs no warm-up.
        const Lanes& mainInput = trimmed;
        const Lanes triggerInput { k > 0 ? korvale::sanitisedInput(static_cast<double>(triggerChannels[0][i])) : 0.0,
                                   k > 1 ? korvale::sanitisedInput(static_cast<double>(triggerChannels[1][i])) : 0.0 };

        const auto mainBands = focusFilters[0].process(mainInput);
        const auto triggerBands = triggerAtRest ? FocusFilterBanks::Bands {} : focusFilters[1].process(triggerInput);
        const Lanes& x = source == 0 ? mainInput : triggerInput;
        const auto& bands = source == 0 ? mainBands : triggerBands;
        // With one band weighing exactly 1 and the others 0 the weighted sum is that band up
        // to the sign of a zero, which the magnitude drops: the sum is skipped.
        Lanes focused;
        switch (c.focusBand)
        {
            case Parameters::focusFull:
                focused = x;
                break;
            case Parameters::focusLow:
                focused = bands.low;
                break;
            case Parameters::focusMid:
                focused = bands.mid;
                break;
            case Parameters::focusHigh:
                focused = bands.high;
                break;
            default:
                focused = x * c.focusFull + bands.low * c.focusLow + bands.mid * c.focusMid + bands.high * c.focusHigh;
                break;
        }
        const Lanes focusedMagnitude = korvale::magnitude(focused);
        const double level = std::max(focusedMagnitude[0], focusedMagnitude[1]);

        // 4. Followers: the input follower and the fast envelope share their timing, so they
        // run side by side.
        {
            const Lanes y { follower, fast };
            const Lanes xs { m, level };
            Lanes next = (y - xs) * select(xs > y, fastAttackLanes, fastReleaseLanes) + xs;
            next = select(next < korvale::bothLanes(envelopeFloor), Lanes {}, next);
            follower = next[0];
            fast = next[1];
        }
        slow = follow(slow, level, slowAttack, slowRelease);

        // 5. Rise over the lookahead time.
        const double earlier = riseHistory.exchange(fast);
        const double rise = (fast - earlier) / std::max(riseFloor, fast);
        if (rise < reArmRise)
            isArmed = true;

        // 6. Hit test.
        bool hit = false;
        if (isArmed && fast > hitFloor && rise > c.riseThreshold
            && fast > c.slowEnvelopeScale * slow * c.sensitivityScale && preRoll + sinceHit > c.holdOff)
        {
            ++hitCount;
            heldGain = target;
            heldDrive = weight;
            isArmed = false;
            isActive = true;
            sinceHit = -preRoll;
            hit = true;
        }

        // 7. Segment weights, level gate and the fade-in of the pre-roll.
        double h = 1.0;
        SegmentWeights w = unweighted;
        bool weighted = rampsMove; // the constants above only hold for settled controls
        if (isActive)
        {
            // With no segment gain and no segment drive the weights are multiplied away.
            if (c.shapesOrDrivesSegments)
            {
                const auto weights = c.segments.at(std::max(0.0, sinceHit));
                w = { weights.strike, weights.body, weights.tail };
                weighted = true;
                // The gate only needs its logarithm between its two ends.
                if (follower < gateOpenLevel)
                {
                    const double g =
                        follower <= gateClosedLevel
                            ? 0.0
                            : std::clamp((20.0 * std::log10(std::max(1.0e-12, follower)) - gateFloorDb) / gateRangeDb,
                                         0.0, 1.0);
                    const double gate = g * g * (3.0 - 2.0 * g);
                    w.strike *= gate;
                    w.body *= gate;
                    w.tail *= gate;
                }
            }

            if (sinceHit < 0.0)
                h = transient::smootherStep((sinceHit + preRoll) / preRoll);

            if (sinceHit > c.hitLength || follower < hitEndFollower)
                isActive = false;
        }

        // 8. Shaping gain, smoothed in two stages.
        sinceHit += samplePeriod;
        target = ((weighted ? shapingOf(w) : unweightedShaping) - heldGain) * h + heldGain;
        if (! isActive)
            heldGain = 0.0;
        stage1 = (stage1 - target) * gainSmoothing + target;
        stage2 = (stage2 - stage1) * gainSmoothing + stage1;
        if (std::abs(stage1) < gainFloorDb && std::abs(stage2) < gainFloorDb)
            stage1 = stage2 = 0.0;
        if (stage2 != lastGainDb)
        {
            lastGainDb = stage2;
            lastGain = transient::decibelsToGain(stage2);
        }
        const double gain = lastGain;

        // 9. Drive weight, delayed to line up with the drive stage.
        weight = ((weighted ? driveWeightOf(w) : unweightedDriveWeight) - heldDrive) * h + heldDrive;
        const double dw = driveWeightDelay.exchange(std::clamp(weight, 0.0, 1.0));

        // 10. Drive per channel; mix, output, safety clip, delta and the bypass crossfade on
        // both channels at once.
        using korvale::bothLanes;
        const Lanes t = dryL * bothLanes(c.inGain);
        Lanes dry32, dry32t;
        dryDelay.exchange(dryL, t, dry32, dry32t);
        Lanes clean {}, residue {};
        if constexpr (idleStage)
        {
            const Lanes delayed = idleRun.delay(t * bothLanes(gain));
            clean = Lanes { delayed[0], Channels == 2 ? delayed[1] : 0.0 };
        }
        else
        {
            double cleanOf[2] = {}, residueOf[2] = {};
            for (int ch = 0; ch < Channels; ++ch)
            {
                // No warmth here: the symmetric curve alone, so the biased curve's DC tracking
                // is skipped. Without drive the general entry point computes the same (its DC
                // state stays 0, as drive never reaches it) and passes an idle stage inline.
                if (c.driveAmount > 0.0)
                    saturator.processSampleSymmetric(t[ch] * gain, ch, c.driveAmount, c.preGain);
                else
                    saturator.processSample(t[ch] * gain, ch, 0.0, c.preGain, 0.0);
                const auto& drive = saturator.channels[static_cast<size_t>(ch)];
                cleanOf[ch] = drive.lastClean;
                residueOf[ch] = drive.lastResidue;
            }
            clean = Lanes { cleanOf[0], cleanOf[1] };
            residue = Lanes { residueOf[0], residueOf[1] };
        }

        const Lanes dwLanes = bothLanes(dw);
        const Lanes wet = (clean + dwLanes * residue) * ((bothLanes(c.compensation) - 1.0) * dwLanes + 1.0);
        Lanes y = ((wet - dry32t) * bothLanes(c.mixPercent) / 100.0 + dry32t) * bothLanes(c.outGain);

        const double safety = v[rampSafetyClip];
        if (safety != 0.0)
        {
            Lanes clipped = y;
            for (int lane = 0; lane < 2; ++lane)
                clipped[lane] = korvale::safetyClip(y[lane]);
            y = y + (clipped - y) * bothLanes(safety);
        }

        const Lanes out =
            finiteOrZero((y - dry32 - dry32t * bothLanes(v[rampDelta])) * bothLanes(v[rampEngage]) + dry32);
        double maxDry = 0.0, maxOut = 0.0;
        const Lanes written { sampleOf<Channels, 0, Sample>(out), sampleOf<Channels, 1, Sample>(out) };
        for (int ch = 0; ch < Channels; ++ch)
        {
            channels[ch][i] = static_cast<Sample>(out[ch]);

            if (collect)
            {
                if (std::abs(dry32[ch]) > std::abs(maxDry))
                    maxDry = dry32[ch];
                if (std::abs(out[ch]) > std::abs(maxOut))
                    maxOut = out[ch];
            }
        }
        const Lanes writtenMagnitude = korvale::magnitude(written);
        outputPeak = select(outputPeak < writtenMagnitude, writtenMagnitude, outputPeak);

        // 11. The hit display.
        if (collect && Channels > 0)
            analysis->pushSample(i, maxDry, maxOut, stage2, level, hit, dw);

        // From the sample where the last ramp settles on, a settled run takes over.
        if (rampsMove && rampSamplesLeft == 0)
        {
            ++i;
            break;
        }
    }

    fastEnvelope = fast;
    slowEnvelope = slow;
    inputFollower = follower;
    gainStage1 = stage1;
    gainStage2 = stage2;
    targetGainDb = target;
    heldGainDb = heldGain;
    heldDriveWeight = heldDrive;
    driveWeight = weight;
    timeSinceHit = sinceHit;
    armed = isArmed;
    active = isActive;
    blockInputPeak = { inputPeak[0], inputPeak[1] };
    blockOutputPeak = { outputPeak[0], outputPeak[1] };
    return i;
}
