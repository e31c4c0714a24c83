/*
 * Drives a processor from a thread that the constructor starts and the destructor joins. Each loop
 * fills a buffer from the signal or from seeded noise, runs processBlock under the callback lock
 * with the optional watch around it, counts the block, and then waits one block duration or until
 * stopped. Tests on the message thread wait on that count while pumping messages.
 */
#include "host/BackgroundAudio.h"

#include "support/MessagePump.h"

#include <cmath>
#include <pthread.h>

namespace korvale::test
{
BackgroundAudio::BackgroundAudio(juce::AudioProcessor& p, double sampleRate, int blockSize)
    : BackgroundAudio(p, sampleRate, blockSize, {})
{}

// The thread member is declared last, so it starts only after every member that run uses is
// constructed.
BackgroundAudio::BackgroundAudio(juce::AudioProcessor& p, double sampleRate, int blockSize, Signal source)
    : processor(p),
      signal(std::move(source)),
      thread([this, sampleRate, blockSize] { run(sampleRate, blockSize); })
{}

BackgroundAudio::~BackgroundAudio()
{
    // The flag is set before the event is signalled, so the woken loop sees it and exits. The join
    // completes before any member is destroyed.
    stopping.store(true);
    stop.signal();
    thread.join();
}

void BackgroundAudio::run(double sampleRate, int blockSize)
{
    // Named, so that tools tracing the process (perf, gdb) can pick the audio thread out.
    pthread_setname_np(pthread_self(), "test audio");
    const int channels = std::max(processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());
    // Takes at least one channel, so a processor without channels still gets a buffer.
    juce::AudioBuffer<float> buffer(std::max(channels, 1), blockSize);
    juce::MidiBuffer midi;
    // A fixed seed makes the noise the same on every run.
    juce::Random random(1);
    // One block per block duration, as an audio device paces a host.
    const int blockMs = std::max(1, juce::roundToInt(1000.0 * blockSize / sampleRate));

    long long frame = 0;
    while (! stopping.load())
    {
        if (signal)
        {
            for (int i = 0; i < blockSize; ++i, ++frame)
                for (int c = 0; c < buffer.getNumChannels(); ++c)
                    buffer.setSample(c, i, signal(frame));
        }
        else
        {
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample(c, i, (random.nextFloat() * 2.0f - 1.0f) * 0.1f);
        }
        {
            const juce::ScopedLock lock(processor.getCallbackLock());
            // A suspended processor gets a cleared buffer and no processBlock call, but the block
            // is still counted.
            if (processor.isSuspended())
            {
                buffer.clear();
            }
            else
            {
                auto* const watch = watcher.load();
                if (watch != nullptr)
                    watch->beforeBlock();
                processor.processBlock(buffer, midi);
                if (watch != nullptr)
                    watch->afterBlock();
            }
        }
        processed.fetch_add(1);
        // Waits on the stop event, so the destructor wakes the thread at once instead of after up
        // to a whole block duration.
        stop.wait(blockMs);
    }
}

bool BackgroundAudio::waitForMoreBlocks(long long count, int timeoutMs) const
{
    // The target is counted from blocks run so far, so earlier blocks do not count. The method
    // returns whatever pumpUntil returns.
    const auto target = blocks() + count;
    return pumpUntil([&] { return blocks() >= target; }, timeoutMs);
}
} // namespace korvale::test
