/*
 * Runs one audio block through the compressor. The controls are derived from the ramps, then the
 * sample loop runs in stretches. Each stretch picks a compile-time loop shape from three things:
 * whether ramps move, whether display taps are wanted, and which settled path the controls allow.
 * It then dispatches on channel count and AVX2 support, and display runs pass their taps to
 * takeDisplayTaps. The block's key, detector and gain-reduction read-outs are set from the totals
 * the runs leave.
 */
#include "compressor/CompressorEngine.h"

#include "compressor/CompressorEngineLanes.h"
#include "compressor/CompressorEngineSampleLoop.h"
#include "shared/WideVectors.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace compressor_lanes;
using compressor_loop::decibels;

namespace
{
// A detector level this far (as a factor) under the knee's lower edge certainly reduces
// nothing, whatever the rounding of its logarithm.
constexpr double quietMargin = 1.0 - 1e-9;
} // namespace

// Copies every ramp's current value into c.ramp, then recomputes only the values whose inputs have
// a bit set in changed (one bit per RampId; ~0u recomputes all). Values not recomputed keep what c
// held, so c must come from an earlier derivation.
void CompressorEngine::deriveControls(Controls& c, std::uint32_t changed) const
{
    const auto moved = [changed](RampId id) { return (changed & (1u << id)) != 0; };
    for (int i = 0; i < rampCount; ++i)
        c.ramp[static_cast<size_t>(i)] = ramps[static_cast<size_t>(i)].current;
    const auto& r = c.ramp;

    if (moved(sidechainGainRamp))
        c.sidechainGain = gainOf(r[sidechainGainRamp]);
    if (moved(inputTrimRamp))
        c.trimGain = gainOf(r[inputTrimRamp]);
    if (moved(outputRamp))
        c.outputGain = gainOf(r[outputRamp]);
    if (moved(makeupRamp))
        c.makeupGain = gainOf(r[makeupRamp]);
    if (moved(driveRamp))
        c.driveGain = OversampledSaturator::driveGain(std::clamp(r[driveRamp], 0.0, 1.0));
    // Blended by driveCompRamp: 0 gives exactly 1, 1 the saturator's full compensation; at 0.5 a
    // compensation of 0.8 becomes 0.9.
    if (moved(driveRamp) || moved(driveCompRamp))
        c.compensation = r[driveCompRamp] == 0.0
                             ? 1.0
                             : 1.0 + (saturator.loudnessCompensation(r[driveRamp]) - 1.0) * r[driveCompRamp];
    if (moved(keyFilterRamp))
        c.keyFilterShare = r[keyFilterRamp] > 0.0 ? r[keyFilterRamp] / (1.0 + r[keyFilterRamp]) : 0.0;
    if (moved(releaseRamp))
        c.logRelease = std::log(r[releaseRamp]);
    // Fades out as the key source moves to external: at source 1 the amount is 0.
    if (moved(adaptiveRamp) || moved(sourceRamp))
        c.adaptiveAmount = r[adaptiveRamp] * (1.0 - r[sourceRamp]);
    if (moved(thresholdRamp) || moved(kneeRamp) || moved(slopeRamp))
    {
        // With no slope no finite level exceeds HUGE_VAL, so the gain computer is never called.
        if (r[slopeRamp] == 0.0)
            c.quietLevel = HUGE_VAL;
        else
        {
            // The knee's lower edge: threshold -20 dB and knee 6 dB give -23 dB. quietMargin sets
            // the level a hair under it.
            const double edgeDb = r[kneeRamp] > 0.0 ? r[thresholdRamp] - r[kneeRamp] / 2.0 : r[thresholdRamp];
            c.quietLevel = gainOf(edgeDb) * quietMargin;
        }
    }
}

// True when every ramp's current value has the bits of c.ramp, so the values derived in c still
// hold.
bool CompressorEngine::rampsStandAt(const Controls& c) const noexcept
{
    // Bit for bit: a value the controls were worked out from is the same only if all its bits
    // are. One pass without branches, as most blocks find every value unchanged.
    std::uint64_t difference = 0;
    for (size_t i = 0; i < ramps.size(); ++i)
    {
        std::uint64_t now, then;
        std::memcpy(&now, &ramps[i].current, sizeof(now));
        std::memcpy(&then, &c.ramp[i], sizeof(then));
        difference |= now ^ then;
    }
    return difference == 0;
}

bool CompressorEngine::anyRampMoves() const noexcept
{
    int remaining = 0;
    for (const auto& ramp : ramps)
        remaining |= ramp.remaining;
    return remaining != 0;
}

void CompressorEngine::process(float* const* channels, int numChannels, int numSamples, const float* const* key,
                               int numKeyChannels)
{
    processBlock(channels, numChannels, numSamples, key, numKeyChannels);
}

void CompressorEngine::process(double* const* channels, int numChannels, int numSamples, const double* const* key,
                               int numKeyChannels)
{
    processBlock(channels, numChannels, numSamples, key, numKeyChannels);
}

template <typename Sample>
void CompressorEngine::processBlock(Sample* const* channels, int numChannels, int numSamples, const Sample* const* key,
                                    int numKeyChannels)
{
    // An empty block leaves all state and read-outs as they were.
    if (numChannels < 1 || numSamples < 1)
        return;

    // Channels past channelCount are left untouched; a null key means no key channels, and key
    // channels beyond maxChannels are ignored.
    const int activeChannels = std::min(numChannels, channelCount);
    const int keyChannels = key == nullptr ? 0 : std::clamp(numKeyChannels, 0, maxChannels);

    BlockTotals totals;
    totals.historyRuns = syncAnalysisEnable();
    totals.captureRuns = capture.captureEnabled.load(std::memory_order_relaxed);
    // A toggled capture restarts before this block writes into it, as syncAnalysisEnable does for
    // the history.
    if (totals.captureRuns != capture.lastSeenEnabled)
    {
        capture.restart();
        capture.lastSeenEnabled = totals.captureRuns;
    }
    const bool display = totals.historyRuns || totals.captureRuns;

    inputPeak.fill(0.0);

    // Full rederivation only when some ramp has moved since blockStartControls was worked out.
    if (! blockStartControlsKnown || ! rampsStandAt(blockStartControls))
    {
        deriveControls(blockStartControls, ~0u);
        blockStartControlsKnown = true;
    }
    // The runs change this copy as ramps glide; blockStartControls keeps the values the next block
    // compares the ramps with.
    Controls controls = blockStartControls;

    // While ramps glide the loop steps them every sample; from the sample where the last one
    // settles on, the rest of the block runs with the controls as constants.
    for (int n = 0; n < numSamples;)
    {
        // Checked per run: a moving run stops after the sample where the last ramp settles, and
        // the loop goes on with a settled shape.
        const bool moving = anyRampMoves();
        const auto run = [&](auto shape) {
            return runSamples<Sample, decltype(shape)>(channels, activeChannels, n, numSamples, key, keyChannels,
                                                       controls, totals);
        };
        if (moving)
        {
            n = display ? run(LoopShape<true, true> {}) : run(LoopShape<true, false> {});
            continue;
        }
        // Settled runs take the narrowest path the controls allow, so weights fixed at compile
        // time drop their blends.
        switch (settledPath(controls, keyChannels))
        {
            case SettledPath::plain:
                n = display ? run(LoopShape<false, true, SettledPath::plain> {})
                            : run(LoopShape<false, false, SettledPath::plain> {});
                break;
            case SettledPath::internalKey:
                n = display ? run(LoopShape<false, true, SettledPath::internalKey> {})
                            : run(LoopShape<false, false, SettledPath::internalKey> {});
                break;
            case SettledPath::general:
                n = display ? run(LoopShape<false, true> {}) : run(LoopShape<false, false> {});
                break;
        }
    }

    // Block maxima in decibels; silence reads as -240 dB through levelFloor.
    keyLevelDb = decibels(totals.keyMax);
    detectorLevelDb = decibels(totals.detectorMax);

    // Only the last sample's read-out survives the block, so it is worked out once here:
    // the gain reduction of the crossfaded gain while the bypass fades.
    const double active = controls.ramp[activeRamp];
    // Example: at active 0.5 with 6 dB of reduction, the gain is 0.5 + 0.5 × 0.501 = 0.751, which
    // reads as about 2.5 dB.
    if (active == 0.0)
        gainReductionDisplayDb = 0.0;
    else if (active == 1.0)
        gainReductionDisplayDb = totals.delayedReduction;
    else
        gainReductionDisplayDb = -decibels((1.0 - active) + active * gainOf(-totals.delayedReduction));
}

// general whenever anything past the internal key counts. That covers key channels, external
// filter state not yet zero, and source, listen or bypass off their rest values. internalKey when
// only mix, air or clip differ from rest; plain otherwise.
CompressorEngine::SettledPath CompressorEngine::settledPath(const Controls& c, int numKeyChannels) const noexcept
{
    const auto& r = c.ramp;
    const auto silent = [](const KeyFilter& f) { return f.first == 0.0 && f.second == 0.0; };
    if (numKeyChannels != 0 || ! silent(externalKey[0]) || ! silent(externalKey[1]) || r[sourceRamp] != 0.0
        || r[listenRamp] != 0.0 || r[activeRamp] != 1.0)
        return SettledPath::general;
    if (r[mixRamp] != 1.0 || r[airRamp] != 0.0 || r[safetyClipRamp] != 0.0)
        return SettledPath::internalKey;
    return SettledPath::plain;
}

template <typename Sample, typename Shape>
int CompressorEngine::runSamples(Sample* const* channels, int numChannels, int start, int end, const Sample* const* key,
                                 int numKeyChannels, Controls& controls, BlockTotals& totals)
{
    // With display work a run takes at most one stretch of display taps.
    if constexpr (Shape::display)
        end = std::min(end, start + displayStretch);
    const bool wide = korvale::wideVectorsEnabled();
    int n;
    // A moving run may stop before end, so the returned n, not end, is where the next run starts.
    if (numChannels == 1)
        n = wide ? processSamplesWide<Sample, 1, Shape>(channels, start, end, key, numKeyChannels, controls, totals)
                 : processSamplesPlain<Sample, 1, Shape>(channels, start, end, key, numKeyChannels, controls, totals);
    else
        n = wide ? processSamplesWide<Sample, 2, Shape>(channels, start, end, key, numKeyChannels, controls, totals)
                 : processSamplesPlain<Sample, 2, Shape>(channels, start, end, key, numKeyChannels, controls, totals);
    // The run's taps sit in displayTaps from index 0 and are taken before the next run overwrites
    // them.
    if constexpr (Shape::display)
        takeDisplayTaps(numChannels, n - start, Shape::rampsMove, controls.ramp[activeRamp], totals);
    return n;
}

// The same loop compiled for AVX2: three-operand instructions and vector selects, the same
// operations in the same order (no fused multiply-adds), so the results are bit-identical.
template <typename Sample, int numChannels, typename Shape>
KORVALE_WIDE_TARGET int CompressorEngine::processSamplesWide(Sample* const* channels, int start, int end,
                                                             const Sample* const* key, int numKeyChannels,
                                                             Controls& controls, BlockTotals& totals)
{
    return processSamples<Sample, numChannels, Shape>(channels, start, end, key, numKeyChannels, controls, totals);
}

template <typename Sample, int numChannels, typename Shape>
int CompressorEngine::processSamplesPlain(Sample* const* channels, int start, int end, const Sample* const* key,
                                          int numKeyChannels, Controls& controls, BlockTotals& totals)
{
    return processSamples<Sample, numChannels, Shape>(channels, start, end, key, numKeyChannels, controls, totals);
}
