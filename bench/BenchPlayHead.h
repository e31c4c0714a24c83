#pragma once

#include "BenchAudio.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace bench_audio
{
// A host's transport. The instance asks for the position once per block it processes, so
// each question moves the position on by one block.
class BlockPlayHead : public juce::AudioPlayHead
{
public:
    explicit BlockPlayHead(bool isPlaying) : playing(isPlaying) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        constexpr double bpm = 120.0;
        PositionInfo info;
        info.setBpm(bpm);
        info.setTimeSignature(TimeSignature { 4, 4 });
        info.setIsPlaying(playing);
        const auto frames = playing ? framesPlayed.fetch_add(bench_audio::blockSize) : framesPlayed.load();
        info.setTimeInSamples(frames);
        info.setPpqPosition(static_cast<double>(frames) / bench_audio::sampleRate * bpm / 60.0);
        return info;
    }

private:
    const bool playing;
    mutable std::atomic<juce::int64> framesPlayed { 0 };
};
} // namespace bench_audio
