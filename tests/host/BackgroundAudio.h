#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <thread>

namespace korvale::test
{
// A host's audio thread: from construction until destruction it runs blocks of quiet noise
// through a prepared processor, one block per block duration, under the processor's callback
// lock as a host does. For tests that open and close editors while audio runs; they wait for
// blocks to advance (an observable effect), never for a fixed time.
class BackgroundAudio
{
public:
    BackgroundAudio(juce::AudioProcessor& processor, double sampleRate, int blockSize);
    // Runs signal instead of the noise: the sample of every channel at a frame counted from
    // the first block. Called on the audio thread.
    using Signal = std::function<float(long long frame)>;
    BackgroundAudio(juce::AudioProcessor& processor, double sampleRate, int blockSize, Signal signal);
    ~BackgroundAudio();

    long long blocks() const { return processed.load(); }

    // Sees every block on the audio thread, right before and right after the processor runs
    // it (inside the callback lock): what the processor itself does on that thread.
    class BlockWatch
    {
    public:
        virtual ~BlockWatch() = default;
        virtual void beforeBlock() noexcept = 0;
        virtual void afterBlock() noexcept = 0;
    };
    // Watches the blocks from the next one on until watch(nullptr); the watch outlives that.
    void watch(BlockWatch* watch) { watcher.store(watch); }

    // Runs the message loop until at least count more blocks have run since the call.
    bool waitForMoreBlocks(long long count, int timeoutMs = 10000) const;

private:
    void run(double sampleRate, int blockSize);

    juce::AudioProcessor& processor;
    Signal signal;
    std::atomic<long long> processed { 0 };
    std::atomic<BlockWatch*> watcher { nullptr };
    juce::WaitableEvent stop;
    std::atomic<bool> stopping { false };
    std::thread thread;

    JUCE_DECLARE_NON_COPYABLE(BackgroundAudio)
};
} // namespace korvale::test
