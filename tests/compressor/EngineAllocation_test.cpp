/*
 * Plugs QN01Processor into the typed ProcessBlockAllocation suite through a traits struct. setUp
 * turns on analysis, capture and sidechain listen. beforeBlock fills each block with sines and
 * moves two parameters. check confirms the history and capture were really written. A second test
 * makes sure the allocation counter itself sees each kind of allocation the engine could make.
 */
#include "compressor/QN01Processor.h"
#include "support/AllocationCounter.h"
#include "support/ProcessorAllocation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// processBlock with every display tap running, a sidechain, bypass changes and parameter
// moves: not one heap allocation, in float or in double.
struct QN01AllocationTraits
{
    using Processor = QN01Processor;

    static void setUp(QN01Processor& processor)
    {
        processor.engine.analysisEnabled = true;
        processor.engine.capture.captureEnabled = true;
        processor.sidechainListen = true;
    }

    template <typename Sample>
    static void beforeBlock(QN01Processor& processor, int block, juce::AudioBuffer<Sample>& buffer)
    {
        // Four channels of 512 samples, so the suite's buffer must be at least that large. Each
        // channel's frequency scales with c + 1, and the phase carries on across blocks through
        // block * 512.
        for (int c = 0; c < 4; ++c)
            for (int n = 0; n < 512; ++n)
                buffer.setSample(c, n, static_cast<Sample>(std::sin((block * 512 + n) * 0.03 * (c + 1))));
        *processor.parameters.getRawParameterValue("drive") = block % 3 == 0 ? 80.0f : 20.0f;
        *processor.parameters.getRawParameterValue("sidechainSource") = block % 7 == 0 ? 1.0f : 0.0f;
    }

    static void check(QN01Processor& processor)
    {
        // Proves the display taps actually ran, so a zero allocation count covers them and not an
        // idle path.
        EXPECT_GT(processor.engine.historyWriteCount.load(), 0u);
        EXPECT_TRUE(processor.engine.capture.ready.load());
    }
};
} // namespace

namespace korvale::test
{
INSTANTIATE_TYPED_TEST_SUITE_P(QN01, ProcessBlockAllocation, QN01AllocationTraits);
} // namespace korvale::test

namespace
{
TEST(EngineAllocation, CounterSeesEveryKindOfAllocation)
{
    if (! korvale::test::allocationCountingAvailable())
        GTEST_SKIP() << "the sanitizer's allocator is not replaced";
    // The volatile pointer keeps each allocation observable, so none can be dropped as unused.
    void* volatile sink = nullptr;
    long counted = 0;
    {
        korvale::test::ScopedAllocationCount count;
        sink = std::malloc(16);
        sink = std::realloc(sink, 64);
        std::free(sink);
        sink = std::calloc(4, 8);
        std::free(sink);
        sink = ::operator new(32);
        ::operator delete(sink);
        juce::HeapBlock<float> block(128);
        sink = block.get();
        counted = count.count();
    }
    // malloc, realloc, calloc, operator new and the HeapBlock make five counted allocations; more
    // are allowed.
    EXPECT_GE(counted, 5);
}
} // namespace
