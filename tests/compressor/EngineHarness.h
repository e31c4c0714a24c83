/*
 * Helpers shared by the engine tests. makeAudio builds channel-major buffers from a per-sample
 * signal function. preparedEngine returns a CompressorEngine that has already been prepared. run
 * feeds audio through an engine in place, pushing the same parameters before every block.
 */
#pragma once

#include "compressor/CompressorEngine.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace engine_test
{
constexpr double pi = 3.14159265358979323846;

// Channel-major audio of one sample type.
template <typename Sample>
using Audio = std::vector<std::vector<Sample>>;

template <typename Sample>
Audio<Sample> makeAudio(int channels, int length, const std::function<double(int channel, int n)>& signal)
{
    // Every channel gets length samples, each computed in double and cast to Sample.
    Audio<Sample> audio(static_cast<size_t>(channels), std::vector<Sample>(static_cast<size_t>(length)));
    for (int c = 0; c < channels; ++c)
        for (int n = 0; n < length; ++n)
            audio[static_cast<size_t>(c)][static_cast<size_t>(n)] = static_cast<Sample>(signal(c, n));
    return audio;
}

inline std::unique_ptr<CompressorEngine> preparedEngine(double sampleRate, int channels, const CompressorParameters& p)
{
    auto engine = std::make_unique<CompressorEngine>();
    engine->prepare(sampleRate, channels, p);
    return engine;
}

// Runs audio through the engine in place, block by block; block sizes cycle through sizes.
template <typename Sample>
void run(CompressorEngine& engine, const CompressorParameters& p, Audio<Sample>& audio, const std::vector<int>& sizes,
         Audio<Sample>* key = nullptr, bool hostBypassed = false)
{
    // Length comes from channel 0, so audio must be non-empty and all channels the same length.
    const int length = static_cast<int>(audio[0].size());
    size_t which = 0;
    for (int start = 0; start < length;)
    {
        // Sizes cycle and the last block is cut to what is left. For example, with sizes {512, 77,
        // 1} and 1000 samples the blocks are 512, 77, 1 and then min(512, 410) = 410.
        const int count = std::min(sizes[which++ % sizes.size()], length - start);
        // Room for two pointers only, so audio and key may have at most two channels each; unused
        // slots stay null.
        Sample* channels[2] {};
        for (size_t c = 0; c < audio.size(); ++c)
            channels[c] = audio[c].data() + start;
        const Sample* keys[2] {};
        int keyChannels = 0;
        if (key != nullptr)
        {
            keyChannels = static_cast<int>(key->size());
            for (size_t c = 0; c < key->size(); ++c)
                keys[c] = (*key)[c].data() + start;
        }
        // Parameters are pushed before every block, so each block sees p and the bypass flag
        // afresh.
        engine.updateParameters(p, hostBypassed);
        // Without a key the engine gets a null key array and zero key channels.
        engine.process(channels, static_cast<int>(audio.size()), count, key != nullptr ? keys : nullptr, keyChannels);
        start += count;
    }
}
} // namespace engine_test
