#include "shared/OversampledSaturator.h"
#include "shared/SaturatorIdleRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
double signal(int channel, int n)
{
    return 0.6 * std::sin(0.031 * n + channel) + (n % 7 == 0 ? -0.0 : 0.1 * std::cos(1.7 * n));
}

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

// Idle stretches of every length around the ring sizes, each followed by a driven stretch
// long enough for the residue to die away again: one stage steps sample by sample, the other
// takes the idle stretches as stereo runs. Outputs and the stages' whole states must match
// bit for bit, so drive that starts after a run sees exactly the history it would have seen.
TEST(SaturatorIdleRun, LeavesTheStageAsItsOwnIdleCallsWould)
{
    for (int numChannels : { 1, 2 })
    {
        OversampledSaturator stepped, run;
        stepped.prepare(48000.0);
        run.prepare(48000.0);
        const auto expectSameState = [&] {
            for (int ch = 0; ch < numChannels; ++ch)
            {
                const auto& a = run.channels[static_cast<size_t>(ch)];
                const auto& b = stepped.channels[static_cast<size_t>(ch)];
                EXPECT_EQ(std::memcmp(a.input.data(), b.input.data(), sizeof(a.input)), 0);
                EXPECT_EQ(std::memcmp(a.residue.data(), b.residue.data(), sizeof(a.residue)), 0);
                EXPECT_EQ(a.inputIndex, b.inputIndex);
                EXPECT_EQ(a.residueIndex, b.residueIndex);
                EXPECT_EQ(a.zeroRun, b.zeroRun);
                EXPECT_TRUE(sameBits(a.dc, b.dc));
                EXPECT_TRUE(sameBits(a.lastClean, b.lastClean));
                EXPECT_TRUE(sameBits(a.lastResidue, b.lastResidue));
            }
        };
        int n = 0;
        int runsTaken = 0;
        for (int idleLength : { 0, 1, 3, 4, 5, 31, 32, 33, 35, 36, 37, 63, 64, 65, 100, 129 })
        {
            SCOPED_TRACE(testing::Message() << numChannels << " channels, idle length " << idleLength);
            ASSERT_EQ(SaturatorIdleRun::holds(run, numChannels, 0.0),
                      SaturatorIdleRun::holds(stepped, numChannels, 0.0));
            if (SaturatorIdleRun::holds(run, numChannels, 0.0))
            {
                ++runsTaken;
                SaturatorIdleRun idle;
                idle.begin(run, numChannels);
                for (int i = 0; i < idleLength; ++i, ++n)
                {
                    const korvale::StereoLanes x { signal(0, n), numChannels == 2 ? signal(1, n) : 0.0 };
                    const auto y = idle.delay(x);
                    for (int ch = 0; ch < numChannels; ++ch)
                        ASSERT_TRUE(sameBits(y[ch], stepped.processSample(x[ch], ch, 0.0, 1.0, 0.5))) << n;
                }
                idle.end(run, numChannels);
                expectSameState();
            }
            // Driven, with warmth, then without drive until both stages are idle again.
            const double gain = OversampledSaturator::driveGain(0.7);
            for (int i = 0; i < 300; ++i, ++n)
            {
                const double amount = i < 40 ? 0.7 : 0.0;
                for (int ch = 0; ch < numChannels; ++ch)
                {
                    const double x = signal(ch, n);
                    ASSERT_TRUE(sameBits(run.processSample(x, ch, amount, gain, 0.5),
                                         stepped.processSample(x, ch, amount, gain, 0.5)))
                        << n;
                }
            }
            // The warmth's DC keeps decaying for a while: let it reach zero.
            for (int i = 0; i < 200000 && ! SaturatorIdleRun::holds(stepped, numChannels, 0.0); ++i, ++n)
                for (int ch = 0; ch < numChannels; ++ch)
                    ASSERT_TRUE(sameBits(run.processSample(signal(ch, n), ch, 0.0, 1.0, 0.5),
                                         stepped.processSample(signal(ch, n), ch, 0.0, 1.0, 0.5)));
            expectSameState();
        }
        EXPECT_GE(runsTaken, 15) << "the idle runs must actually be taken";
    }
}

// Drive or a channel with residue left keeps the stage out of an idle run.
TEST(SaturatorIdleRun, HoldsOnlyWithoutDriveAndWithEveryChannelSilent)
{
    OversampledSaturator stage;
    stage.prepare(48000.0);
    // A fresh stage counts its residue's zeros first: a run of them makes it idle.
    EXPECT_FALSE(SaturatorIdleRun::holds(stage, 1, 0.0));
    for (int i = 0; i < OversampledSaturator::latencySamples + 1; ++i)
        for (int ch = 0; ch < 2; ++ch)
            stage.processSample(0.25, ch, 0.0, 1.0, 0.0);
    EXPECT_TRUE(SaturatorIdleRun::holds(stage, 2, 0.0));
    EXPECT_FALSE(SaturatorIdleRun::holds(stage, 2, 0.01));
    EXPECT_FALSE(SaturatorIdleRun::holds(stage, 2, std::nan("")));
    stage.processSample(0.5, 1, 0.5, OversampledSaturator::driveGain(0.5), 0.0);
    EXPECT_TRUE(SaturatorIdleRun::holds(stage, 1, 0.0));
    EXPECT_FALSE(SaturatorIdleRun::holds(stage, 2, 0.0));
}
} // namespace
