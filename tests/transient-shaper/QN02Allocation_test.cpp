#include "support/AllocationCounter.h"
#include "support/ProcessorAllocation.h"
#include "transient-shaper/QN02Processor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// processBlock with an open editor's analysis, a trigger bus, the trigger source, focus and
// drive target switching, bypass changes and parameter moves: not one heap allocation, in
// float or in double.
template <typename Sample>
long allocationsOverBlocks(bool doublePrecision)
{
    QN02Processor processor;
    korvale::test::prepareWithSecondInput(processor, doublePrecision);
    processor.analysis.editorCount.store(1);
    processor.analysis.active.store(true);

    const long allocations = korvale::test::allocationsInProcessBlock<Sample>(
        processor, 200, [&processor](int block, juce::AudioBuffer<Sample>& buffer) {
            for (int c = 0; c < 4; ++c)
                for (int n = 0; n < 512; ++n)
                {
                    const int i = block * 512 + n;
                    const double burst = std::exp(-(i % 9600) / 600.0);
                    buffer.setSample(c, n, static_cast<Sample>(burst * std::sin(i * 0.03 * (c + 1))));
                }
            auto raw = [&processor](const char* id) { return processor.parameters.getRawParameterValue(id); };
            *raw("strike") = block % 3 == 0 ? 9.0f : -6.0f;
            *raw("drive") = block % 4 == 0 ? 80.0f : 20.0f;
            *raw("externalTrigger") = block % 7 == 0 ? 1.0f : 0.0f;
            *raw("focus") = static_cast<float>(block % 4);
            *raw("driveTarget") = static_cast<float>((block / 2) % 4);
            *raw("safetyClip") = block % 2 == 0 ? 1.0f : 0.0f;
            *raw("delta") = block % 11 == 0 ? 1.0f : 0.0f;
            processor.analysis.active.store(block % 50 != 49); // the editor closes and reopens
        });
    EXPECT_GT(processor.hitCounter.load(), 0);
    EXPECT_GT(processor.analysis.framesOpened.load(), 0);
    return allocations;
}

TEST(QN02Allocation, ProcessBlockAllocatesNothing)
{
    if (! korvale::test::allocationCountingAvailable())
        GTEST_SKIP() << "the sanitizer's allocator is not replaced";
    EXPECT_EQ(allocationsOverBlocks<float>(false), 0);
    EXPECT_EQ(allocationsOverBlocks<double>(true), 0);
}
} // namespace
