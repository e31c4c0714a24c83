#pragma once

// The compressor's sample loop, written once for every run shape (CompressorEngine::LoopShape)
// and inlined into the plain and AVX2 builds of CompressorEngineProcess.cpp.

#include "compressor/CompressorEngine.h"
#include "compressor/CompressorEngineLanes.h"
#include "shared/SaturatorIdleRun.h"
#include "shared/WideVectors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace compressor_loop
{
using namespace compressor_lanes;

// The envelope is flushed below this (filter and detector states below flushLevel).
constexpr double envelopeFloor = 1e-12;
// Levels below this read as -240 dB.
constexpr double levelFloor = 1e-12;
// Adaptive recovery reaches its full three-fold slower release at 12 dB average reduction.
constexpr double adaptiveFullReductionDb = 12.0;

inline double decibels(double x) noexcept
{
    return 20.0 * std::log10(std::max(x, levelFloor));
}

using korvale::sanitisedInput;

// Pushes both lanes into a 32-sample line and returns the pair stored 32 calls earlier.
inline Lanes push(CompressorEngine::StereoDelayLine& line, Lanes value) noexcept
{
    auto& slot = line.samples[static_cast<size_t>(line.index)];
    const Lanes out { slot[0], slot[1] };
    slot = { value[0], value[1] };
    line.index = line.index + 1 == CompressorEngine::latencySamples ? 0 : line.index + 1;
    return out;
}
} // namespace compressor_loop

template <typename Sample, int numChannels, typename Shape>
KORVALE_LOOP_INLINE int CompressorEngine::processSamples(Sample* const* channels, int start, int end,
                                                         const Sample* const* key, int numKeyChannels, Controls& live,
                                                         BlockTotals& totals)
{
    using namespace compressor_loop;
    constexpr bool rampsMove = Shape::rampsMove;
    constexpr bool internalOnly = Shape::path != SettledPath::general;
    constexpr bool plain = Shape::path == SettledPath::plain;
    static_assert(! (rampsMove && internalOnly), "only settled runs know their path in advance");

    // Settled, the controls are constants of the run: a private copy that no store in the
    // loop can reach, so they stay in registers.
    Controls fixed = live;
    Controls& c = rampsMove ? live : fixed;
    const auto& r = c.ramp;
    double keyBlockMax = totals.keyMax;
    double detectorBlockMax = totals.detectorMax;
    double delayedReduction = totals.delayedReduction;

    // Channel state in lanes for the run; a mono run carries a silent second lane that is
    // never written back.
    Lanes peak = load(inputPeak);
    Lanes internalFirst { internalKey[0].first, internalKey[1].first };
    Lanes internalSecond { internalKey[0].second, internalKey[1].second };
    Lanes externalFirst { externalKey[0].first, externalKey[1].first };
    Lanes externalSecond { externalKey[0].second, externalKey[1].second };
    Lanes ms = load(meanSquare);
    Lanes held = load(heldLevel);
    Lanes counter = load(holdCounter);
    Lanes average = load(slowAverage);
    Lanes env = load(envelope);
    Lanes air1 = load(airState1);
    Lanes air2 = load(airState2);
    const Lanes zero {};

    // Without drive and with nothing left of earlier residue the drive stage is a plain delay
    // for the whole run (the drive cannot start within it), so it runs as one stereo line;
    // otherwise the stage runs itself, with its history back from the line.
    const bool stageIdle =
        ramps[driveRamp].isSettled() && SaturatorIdleRun::holds(saturator, numChannels, r[driveRamp]);
    if (stageIdle)
        idleRun.open(saturator, numChannels);
    else
        idleRun.close(saturator);

    int n = start;
    for (; n < end; ++n)
    {
        // A. Ramps: only moving ones advance, and only what depends on them is recomputed.
        bool settled = false;
        if constexpr (rampsMove)
        {
            std::uint32_t changed = 0;
            bool moving = false;
            for (int i = 0; i < rampCount; ++i)
            {
                auto& ramp = ramps[static_cast<size_t>(i)];
                if (ramp.remaining > 0)
                {
                    ramp.next();
                    changed |= 1u << i;
                    moving = moving || ramp.remaining > 0;
                }
            }
            deriveControls(c, changed);
            settled = ! moving;
        }

        // On the narrower paths these weights are known: blends with them pass one side through.
        const double source = internalOnly ? 0.0 : r[sourceRamp];
        const double active = internalOnly ? 1.0 : r[activeRamp];
        const double listen = internalOnly ? 0.0 : r[listenRamp];
        const double mix = plain ? 1.0 : r[mixRamp];
        const double air = plain ? 0.0 : r[airRamp];
        const double clip = plain ? 0.0 : r[safetyClipRamp];

        // B. Input and internal key.
        const Lanes x { sanitisedInput(static_cast<double>(channels[0][n])),
                        numChannels == 2 ? sanitisedInput(static_cast<double>(channels[numChannels - 1][n])) : 0.0 };
        const Lanes xt = x * c.trimGain;
        peak = maxOf(peak, magnitude(xt));
        const Lanes y = keyHighPass(xt, internalFirst, internalSecond, c.keyFilterShare, r[keySlopeRamp]);
        const Lanes keyLevel = magnitude(y);
        const double internalMax = std::max(0.0, largest<numChannels>(keyLevel));

        // C. External key, always treated as linked. A silent key on settled filters stays
        // exactly zero, so its filter work is skipped (the narrower paths have neither).
        Lanes e {};
        double externalMax = 0.0;
        if constexpr (! internalOnly)
        {
            const Lanes keyIn { numKeyChannels >= 1 ? sanitisedInput(static_cast<double>(key[0][n])) : 0.0,
                                numKeyChannels >= 2 ? sanitisedInput(static_cast<double>(key[1][n])) : 0.0 };
            if (keyIn[0] != 0.0 || keyIn[1] != 0.0 || externalFirst[0] != 0.0 || externalFirst[1] != 0.0
                || externalSecond[0] != 0.0 || externalSecond[1] != 0.0)
                e = keyHighPass(keyIn, externalFirst, externalSecond, c.keyFilterShare, r[keySlopeRamp]);
            externalMax = std::max(std::abs(e[0]), std::abs(e[1]));
        }

        // D. Key level.
        keyBlockMax = std::max(keyBlockMax, blend(internalMax, externalMax, source) * c.sidechainGain);

        // E. Mean-square detector.
        const Lanes k = blend(keyLevel, bothLanes(externalMax), source) * c.sidechainGain;
        const Lanes k2 = k * k;
        ms = flushedBelow(k2 + (ms - k2) * meanSquareCoefficient, flushLevel);
        const double meanSquareMax = std::max(0.0, largest<numChannels>(ms));

        // F. Detector and gain computer.
        Lanes d = blend(keyLevel, bothLanes(internalMax), r[linkRamp]);
        d = blend(d, bothLanes(externalMax), source) * c.sidechainGain;

        // Peak hold: a new peak holds for 10 ms, then releases over 2 ms.
        const auto rising = d >= held;
        const auto holding = counter > 0.0;
        const Lanes released = d + (held - d) * peakReleaseCoefficient;
        held = rising ? d : (holding ? held : released);
        counter = rising ? bothLanes(static_cast<double>(holdLength)) : (holding ? counter - 1.0 : counter);
        held = flushedBelow(held, flushLevel);

        const Lanes peakLevel = blend(d, held, r[smoothPeakRamp]);
        Lanes level = peakLevel;
        if (r[contourRamp] != 0.0)
        {
            const Lanes linked = maxOf(blend(ms, bothLanes(meanSquareMax), r[linkRamp]), zero);
            level = blend(peakLevel, Lanes { std::sqrt(linked[0]), std::sqrt(linked[1]) }, r[contourRamp]);
        }
        detectorBlockMax = std::max(detectorBlockMax, largest<numChannels>(level));

        // Lanes are built from scalars, not written one by one: a vector load right after
        // two scalar stores would stall on store forwarding.
        const auto reductionOf = [&](double channelLevel) {
            return channelLevel > c.quietLevel
                       ? computeGainReduction(decibels(channelLevel), r[thresholdRamp], r[slopeRamp], r[kneeRamp])
                       : 0.0;
        };
        const Lanes gr { reductionOf(level[0]), numChannels == 2 ? reductionOf(level[1]) : 0.0 };

        average = flushedBelow(gr + (average - gr) * slowAverageCoefficient, flushLevel);

        Lanes release = bothLanes(r[releaseRamp]);
        if (c.adaptiveAmount != 0.0)
        {
            // The release coefficient to the power 1 / (1 + 2 amount a), both channels in one
            // exp of the power times its logarithm; a = 0 keeps the coefficient exactly.
            const Lanes share = average / adaptiveFullReductionDb;
            const Lanes a = share < 0.0 ? zero : (1.0 < share ? bothLanes(1.0) : share);
            const Lanes power = 1.0 / (1.0 + 2.0 * c.adaptiveAmount * a);
            const Lanes raised = a == 0.0 ? release : korvale::fastmath::expLanes(power * c.logRelease);
            release = raised < adaptiveCapCoefficient ? raised : bothLanes(adaptiveCapCoefficient);
        }

        env = gr + (env - gr) * (gr > env ? bothLanes(r[attackRamp]) : release);
        env = flushedBelow(env, envelopeFloor);
        const double reductionMax = std::max(0.0, largest<numChannels>(env));

        // A channel at rest takes the makeup gain worked out once.
        Lanes channelGain = bothLanes(c.makeupGain);
        if (env[0] != 0.0 || (numChannels == 2 && env[1] != 0.0))
            channelGain = env == 0.0 ? channelGain : gainsOf(r[makeupRamp] - env);

        // G. Audio path.
        const Lanes driven = xt * channelGain;
        Lanes sat, delayedInput;
        if (stageIdle)
        {
            sat = idleRun.delay(driven);
            if constexpr (numChannels == 1)
                sat[1] = 0.0;
            delayedInput = sat;
        }
        else
        {
            const double sat0 = saturator.processSample(driven[0], 0, r[driveRamp], c.driveGain, r[warmthRamp]);
            const double sat1 = numChannels == 2
                                    ? saturator.processSample(driven[1], 1, r[driveRamp], c.driveGain, r[warmthRamp])
                                    : 0.0;
            sat = Lanes { sat0, sat1 };
            delayedInput =
                Lanes { saturator.channels[0].lastClean, numChannels == 2 ? saturator.channels[1].lastClean : 0.0 };
        }
        const Lanes wet = sat * c.compensation;

        const Lanes shelved = airB0 * wet + air1;
        air1 = flushedBelow(airB1 * wet - airA1 * shelved + air2, flushLevel);
        air2 = flushedBelow(airB2 * wet - airA2 * shelved, flushLevel);
        const Lanes coloured = blend(wet, shelved, air);

        const Lanes raw = push(rawDry, x);
        const Lanes trimmed = push(trimmedDry, xt);

        Lanes out = blend(trimmed, coloured, mix) * c.outputGain;
        if (clip != 0.0)
            out = blend(out, safetyClip(out), clip);
        out = blend(raw, out, active);

        if (listen != 0.0)
        {
            // A mono key feeds both channels; a missing one is silence.
            const Lanes external { numKeyChannels >= 1 ? e[0] : 0.0,
                                   numKeyChannels >= 2 ? e[1] : (numKeyChannels == 1 ? e[0] : 0.0) };
            Lanes listened = blend(y, external, source) * c.sidechainGain;
            if (clip != 0.0)
                listened = blend(listened, safetyClip(listened), clip);
            out = blend(out, listened, listen);
        }

        for (int ch = 0; ch < numChannels; ++ch)
            channels[ch][n] = static_cast<Sample>(out[ch]);

        // H. Display taps, for the history and the capture to take after the run, and the
        // delayed gain-reduction read-out.
        if constexpr (Shape::display)
        {
            auto& taps = displayTaps[static_cast<size_t>(n - start)];
            taps.clean = delayedInput * active;
            taps.difference = (coloured - delayedInput) * mix * active;
            if constexpr (rampsMove)
                displayActive[static_cast<size_t>(n - start)] = active;
        }
        delayedReduction = gainReductionDelay.push(reductionMax);

        if (rampsMove && settled)
        {
            ++n;
            break;
        }
    }

    store<numChannels>(inputPeak, peak);
    for (int ch = 0; ch < numChannels; ++ch)
    {
        internalKey[static_cast<size_t>(ch)] = { internalFirst[ch], internalSecond[ch] };
        externalKey[static_cast<size_t>(ch)] = { externalFirst[ch], externalSecond[ch] };
    }
    externalKey[1] = { externalFirst[1], externalSecond[1] }; // filtered in mono blocks too
    store<numChannels>(meanSquare, ms);
    store<numChannels>(heldLevel, held);
    store<numChannels>(holdCounter, counter);
    store<numChannels>(slowAverage, average);
    store<numChannels>(envelope, env);
    store<numChannels>(airState1, air1);
    store<numChannels>(airState2, air2);
    totals.keyMax = keyBlockMax;
    totals.detectorMax = detectorBlockMax;
    totals.delayedReduction = delayedReduction;
    return n;
}
