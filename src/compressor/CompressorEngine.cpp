/*
 * Runs the engine's blocks as a plain delay: each channel's samples leave latencySamples later
 * through a ring, and the block's per-channel input peak is kept.
 */
#include "compressor/CompressorEngine.h"

#include <algorithm>
#include <cmath>

void CompressorEngine::prepare(double newSampleRate, int numChannels, const Parameters& snapshot)
{
    // A non-finite, zero or negative rate falls back to 48000 Hz; channel counts clamp to 1..2, so
    // 0 becomes 1 and 6 becomes 2.
    sampleRate = (std::isfinite(newSampleRate) && newSampleRate > 0.0) ? newSampleRate : 48000.0;
    channelCount = std::clamp(numChannels, 1, 2);
    updateParameters(snapshot, false);
    // After the parameters, so the delay lines start silent and each channel's first
    // latencySamples outputs are zeros.
    reset();
}

void CompressorEngine::reset()
{
    for (auto& line : dryDelay)
        line.fill(0.0);
    dryWriteIndex.fill(0);
    inputPeak.fill(0.0);
    gainReductionDisplayDb = 0.0;
}

void CompressorEngine::updateParameters(const Parameters&, bool) {}

template <typename Sample>
void CompressorEngine::processBlock(Sample* const* channels, int numChannels, int numSamples)
{
    // Channels past the second pass through unchanged.
    const int channelsToRun = std::min(numChannels, 2);

    for (int c = 0; c < channelsToRun; ++c)
    {
        auto& line = dryDelay[static_cast<size_t>(c)];
        auto& index = dryWriteIndex[static_cast<size_t>(c)];
        double peak = 0.0;

        for (int i = 0; i < numSamples; ++i)
        {
            const double in = static_cast<double>(channels[c][i]);
            peak = std::max(peak, std::abs(in));
            // Reads the slot before overwriting it, so with 32 samples of latency an input at
            // sample 0 leaves at sample 32; the index carries across blocks.
            const double out = line[static_cast<size_t>(index)];
            line[static_cast<size_t>(index)] = in;
            index = (index + 1) % latencySamples;
            channels[c][i] = static_cast<Sample>(out);
        }

        // This block's largest absolute input only; an empty block stores 0.
        inputPeak[static_cast<size_t>(c)] = peak;
    }
}

void CompressorEngine::process(float* const* channels, int numChannels, int numSamples,
                               const float* const*, int)
{
    processBlock(channels, numChannels, numSamples);
}

void CompressorEngine::process(double* const* channels, int numChannels, int numSamples,
                               const double* const*, int)
{
    processBlock(channels, numChannels, numSamples);
}
