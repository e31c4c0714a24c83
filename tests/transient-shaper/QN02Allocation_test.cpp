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
struct QN02AllocationTraits
{
    using Processor = QN02Processor;

    static void setUp(QN02Processor& processor)
    {
        processor.analysis.editorCount.store(1);
        processor.analysis.active.store(true);
    }

    template <typename Sample>
    static void beforeBlock(QN02Processor& processor, int block, juce::AudioBuffer<Sample>& buffer)
    {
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
    }

    static void check(QN02Processor& processor)
    {
        EXPECT_GT(processor.hitCounter.load(), 0);
        EXPECT_GT(processor.analysis.framesOpened.load(), 0);
    }
};
} // namespace

namespace korvale::test
{
INSTANTIATE_TYPED_TEST_SUITE_P(QN02, ProcessBlockAllocation, QN02AllocationTraits);
} // namespace korvale::test
