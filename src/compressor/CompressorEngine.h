#pragma once

#include "compressor/CompressorParameters.h"

#include <array>

// The compressor's signal processor. For now it only delays the main input by the reported
// latency; the dynamics and character stages replace this body.
struct CompressorEngine
{
    using Parameters = CompressorParameters;

    // Samples every path is delayed by (the character stage's oversampling filters).
    static constexpr int latencySamples = 32;

    void prepare(double sampleRate, int numChannels, const Parameters& snapshot);
    void reset();
    void updateParameters(const Parameters& snapshot, bool hostBypassed);

    void process(float* const* channels, int numChannels, int numSamples,
                 const float* const* key, int numKeyChannels);
    void process(double* const* channels, int numChannels, int numSamples,
                 const double* const* key, int numKeyChannels);

    double sampleRate = 48000.0;
    double gainReductionDisplayDb = 0.0;
    int channelCount = 2;
    double keyLevelDb = -240.0;
    double detectorLevelDb = -240.0;
    std::array<double, 2> inputPeak {};

private:
    template <typename Sample>
    void processBlock(Sample* const* channels, int numChannels, int numSamples);

    std::array<std::array<double, latencySamples>, 2> dryDelay {};
    std::array<int, 2> dryWriteIndex {};
};
