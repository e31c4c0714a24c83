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

// An engine keeps the line open from block to block while the stage stays idle, opening it
// again at each block's start (which then changes nothing), and closes it only when the drive
// comes on: in blocks of every length, and through a change from one channel to two while it
// is open, outputs and states must match a stage stepped sample by sample.
TEST(SaturatorIdleRun, StaysOpenFromBlockToBlockUntilClosed)
{
    for (int blockLength : { 1, 7, 16, 33, 100 })
    {
        SCOPED_TRACE(testing::Message() << "blocks of " << blockLength);
        OversampledSaturator stepped, run;
        stepped.prepare(48000.0);
        run.prepare(48000.0);
        SaturatorIdleRun line;
        int n = 0;
        // Both stages idle first: a stretch without drive.
        for (; n < 300; ++n)
            for (int ch = 0; ch < 2; ++ch)
                ASSERT_TRUE(sameBits(run.processSample(signal(ch, n), ch, 0.0, 1.0, 0.0),
                                     stepped.processSample(signal(ch, n), ch, 0.0, 1.0, 0.0)));
        for (int round = 0; round < 3; ++round)
        {
            // One channel for a while, then two, each in blocks that open the line first.
            for (int numChannels : { 1, 2 })
            {
                ASSERT_TRUE(SaturatorIdleRun::holds(run, numChannels, 0.0));
                for (int block = 0; block < 5; ++block)
                {
                    line.open(run, numChannels);
                    ASSERT_TRUE(line.isOpen());
                    for (int i = 0; i < blockLength; ++i, ++n)
                    {
                        const korvale::StereoLanes x { signal(0, n), numChannels == 2 ? signal(1, n) : 0.0 };
                        const auto y = line.delay(x);
                        for (int ch = 0; ch < numChannels; ++ch)
                            ASSERT_TRUE(sameBits(y[ch], stepped.processSample(x[ch], ch, 0.0, 1.0, 0.0))) << n;
                    }
                }
            }
            // The drive comes on: the stage runs itself again from the history handed back.
            line.close(run);
            ASSERT_FALSE(line.isOpen());
            const double gain = OversampledSaturator::driveGain(0.5);
            for (int i = 0; i < 200000 && (i < 30 || ! SaturatorIdleRun::holds(stepped, 2, 0.0)); ++i, ++n)
            {
                const double amount = i < 30 ? 0.5 : 0.0;
                for (int ch = 0; ch < 2; ++ch)
                    ASSERT_TRUE(sameBits(run.processSample(signal(ch, n), ch, amount, gain, 0.0),
                                         stepped.processSample(signal(ch, n), ch, amount, gain, 0.0)))
                        << n;
            }
        }
        for (int ch = 0; ch < 2; ++ch)
        {
            const auto& a = run.channels[static_cast<size_t>(ch)];
            const auto& b = stepped.channels[static_cast<size_t>(ch)];
            EXPECT_EQ(std::memcmp(a.input.data(), b.input.data(), sizeof(a.input)), 0);
            EXPECT_EQ(a.inputIndex, b.inputIndex);
            EXPECT_TRUE(sameBits(a.lastClean, b.lastClean));
        }
    }
}

// A stage reset while the line is open starts from silence: the line lets its history go.
TEST(SaturatorIdleRun, LetsGoOfTheHistoryOfAStageThatWasReset)
{
    OversampledSaturator stage, fresh;
    stage.prepare(48000.0);
    fresh.prepare(48000.0);
    for (int n = 0; n < 300; ++n)
        stage.processSample(signal(0, n), 0, 0.0, 1.0, 0.0);
    SaturatorIdleRun line;
    line.open(stage, 1);
    for (int n = 0; n < 50; ++n)
        line.delay(korvale::StereoLanes { signal(0, n), 0.0 });
    stage.reset();
    line.discard();
    EXPECT_FALSE(line.isOpen());
    line.close(stage);
    for (int n = 0; n < 100; ++n)
        ASSERT_TRUE(sameBits(stage.processSample(signal(0, n), 0, 0.0, 1.0, 0.0),
                             fresh.processSample(signal(0, n), 0, 0.0, 1.0, 0.0)))
            << n;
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
