/*
 * Sends float and double buffers through one templated block routine, which resets the block
 * peaks, settles how many channels (at most two) to process and splits the block into runs of the
 * sample loop. Each run gets the narrowest LoopShape the engine's state allows, and processSamples
 * returns where it stopped, so the next run starts at that sample.
 */
#include "transient-shaper/TransientEngineSampleLoop.h"

#include <algorithm>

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
    // The peaks and blockChannels are cleared before the early return, so an unprepared engine or
    // a null buffer reports zero peaks and no processed channels.
    blockInputPeak.fill(0.0);
    blockOutputPeak.fill(0.0);
    blockChannels = 0;
    if (! prepared || channels == nullptr)
        return;

    // Example: a 6-channel buffer with numChannels 2 processes 2 channels, and a mono buffer
    // processes 1. A count of 0 or below takes the zero-channel loop, and blockChannels stays 0.
    const int n = std::min({ channelCount, numChannels, 2 });
    blockChannels = std::max(0, n);
    // A null trigger pointer means no trigger channels, and at most 2 are read.
    const int k = triggerChannels == nullptr ? 0 : std::clamp(triggerChannelCount, 0, 2);

    // Channels of the buffer from n on are left untouched.
    const bool wide = korvale::wideVectorsEnabled();
    if (n == 2)
        processRuns<Sample, 2>(channels, numSamples, triggerChannels, k, wide);
    else if (n == 1)
        processRuns<Sample, 1>(channels, numSamples, triggerChannels, k, wide);
    else
        processRuns<Sample, 0>(channels, numSamples, triggerChannels, k, wide);
}

template <typename Sample, int Channels>
void TransientEngine::processRuns(Sample* const* channels, int numSamples, const Sample* const* triggerChannels, int k,
                                  bool wide)
{
    // While ramps glide the loop steps them every sample; from the sample where the last one
    // settles on, the rest of the block runs with the controls as constants.
    for (int start = 0; start < numSamples;)
    {
        const auto run = [&](auto shape) {
            using Shape = decltype(shape);
            return wide ? processSamplesWide<Sample, Channels, Shape>(channels, start, numSamples, triggerChannels, k)
                        : processSamples<Sample, Channels, Shape>(channels, start, numSamples, triggerChannels, k);
        };
        // Gliding ramps need the general loop. It stops after the sample where rampSamplesLeft
        // reaches 0, and the next pass then picks a settled shape for the rest of the block.
        if (rampSamplesLeft > 0)
        {
            start = run(LoopShape<true, false> {});
            continue;
        }
        if constexpr (Channels > 0)
        {
            const bool collect = analysis != nullptr && analysis->collecting;
            // The idle shape needs at least one channel, no hit display collecting and
            // SaturatorIdleRun::holds to accept the drive amount; processSamples' static_assert
            // rejects any other idle combination.
            if (! collect && SaturatorIdleRun::holds(saturator, Channels, controls.driveAmount))
            {
                start = run(LoopShape<false, true> {});
                continue;
            }
        }
        start = run(LoopShape<false, false> {});
    }
}

// The same loop compiled for AVX2: the same operations in the same order (no fused
// multiply-adds), so the results are bit-identical.
template <typename Sample, int Channels, typename Shape>
KORVALE_WIDE_TARGET int TransientEngine::processSamplesWide(Sample* const* channels, int start, int end,
                                                            const Sample* const* triggerChannels, int k)
{
    return processSamples<Sample, Channels, Shape>(channels, start, end, triggerChannels, k);
}

TransientEngine::SegmentWeights TransientEngine::segmentWeights(double t, double strikeTimeMs, double bodyTimeMs,
                                                                double tailTimeMs, double c)
{
    // A SegmentShape is built from the lengths on every call, whereas the loop reuses
    // controls.segments.
    const auto w = transient::SegmentShape::of(strikeTimeMs, bodyTimeMs, tailTimeMs, c).at(t);
    return { w.strike, w.body, w.tail };
}
