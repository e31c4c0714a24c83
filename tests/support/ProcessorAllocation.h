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

// processBlock allocates nothing, the same rule for both plug-ins: a typed suite each plug-in's
// test suite instantiates with traits naming its Processor and three steps, setUp(processor)
// after preparing (display taps, editor flags), beforeBlock<Sample>(processor, block, buffer)
// (audio in and parameter moves, outside the count) and check(processor) after the blocks
// (the taps really ran).
template <typename Traits>
class ProcessBlockAllocation : public testing::Test
{
protected:
    // Allocations inside 200 blocks in one precision.
    template <typename Sample>
    static long allocationsOverBlocks(bool doublePrecision)
    {
        typename Traits::Processor processor;
        prepareWithSecondInput(processor, doublePrecision);
        Traits::setUp(processor);
        const long allocations = allocationsInProcessBlock<Sample>(
            processor, 200, [&processor](int block, juce::AudioBuffer<Sample>& buffer) {
                Traits::template beforeBlock<Sample>(processor, block, buffer);
            });
        Traits::check(processor);
        return allocations;
    }
};

TYPED_TEST_SUITE_P(ProcessBlockAllocation);

TYPED_TEST_P(ProcessBlockAllocation, AllocatesNothingInFloatOrDouble)
{
    if (! allocationCountingAvailable())
        GTEST_SKIP() << "the sanitizer's allocator is not replaced";
    EXPECT_EQ(this->template allocationsOverBlocks<float>(false), 0);
    EXPECT_EQ(this->template allocationsOverBlocks<double>(true), 0);
}

REGISTER_TYPED_TEST_SUITE_P(ProcessBlockAllocation, AllocatesNothingInFloatOrDouble);
} // namespace korvale::test
