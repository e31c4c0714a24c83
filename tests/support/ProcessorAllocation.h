#pragma once

#include "support/AllocationCounter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

namespace korvale::test
{
// Sample rate and block size the processor-level allocation checks run at.
constexpr double allocationCheckRate = 48000.0;
constexpr int allocationCheckBlockSize = 512;

// Lays the processor out with a stereo main input, a stereo second input (sidechain or
// trigger) and a stereo output, in single or double precision, and prepares it.
inline void prepareWithSecondInput(juce::AudioProcessor& processor, bool doublePrecision)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(juce::AudioChannelSet::stereo());
    layout.inputBuses.add(juce::AudioChannelSet::stereo());
    layout.outputBuses.add(juce::AudioChannelSet::stereo());
    EXPECT_TRUE(processor.setBusesLayout(layout));
    processor.setProcessingPrecision(doublePrecision ? juce::AudioProcessor::doublePrecision
                                                     : juce::AudioProcessor::singlePrecision);
    processor.prepareToPlay(allocationCheckRate, allocationCheckBlockSize);
}

// Heap allocations made inside processBlock (every fifth block processBlockBypassed) over
// blocks four-channel blocks; beforeBlock(block, buffer) fills each block and moves
// parameters first, outside the count.
template <typename Sample, typename BeforeBlock>
long allocationsInProcessBlock(juce::AudioProcessor& processor, int blocks, BeforeBlock&& beforeBlock)
{
    juce::AudioBuffer<Sample> buffer(4, allocationCheckBlockSize);
    juce::MidiBuffer midi;
    long allocations = 0;
    for (int block = 0; block < blocks; ++block)
    {
        beforeBlock(block, buffer);

        ScopedAllocationCount count;
        if (block % 5 == 4)
            processor.processBlockBypassed(buffer, midi);
        else
            processor.processBlock(buffer, midi);
        allocations += count.count();
    }
    return allocations;
}
} // namespace korvale::test
