#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace korvale::test
{
// A host's transport at 120 bpm in 4/4, playing or stopped. The instance asks for the position
// once per block it processes, so each question moves the position on by one block.
class BlockPlayHead : public juce::AudioPlayHead
{
public:
    BlockPlayHead(bool isPlaying, double rate, int samplesPerBlock)
        : playing(isPlaying),
          sampleRate(rate),
          blockSize(samplesPerBlock)
    {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        constexpr double bpm = 120.0;
        PositionInfo info;
        info.setBpm(bpm);
        info.setTimeSignature(TimeSignature { 4, 4 });
        info.setIsPlaying(playing);
        const auto frames = playing ? framesPlayed.fetch_add(blockSize) : framesPlayed.load();
        info.setTimeInSamples(frames);
        info.setPpqPosition(static_cast<double>(frames) / sampleRate * bpm / 60.0);
        return info;
    }

private:
    const bool playing;
    const double sampleRate;
    const int blockSize;
    mutable std::atomic<juce::int64> framesPlayed { 0 };
};
} // namespace korvale::test
