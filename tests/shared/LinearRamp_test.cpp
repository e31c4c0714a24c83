/*
 * Pins down how LinearRamp steps. It covers where a new ramp starts, how a glide of length samples
 * lands on its target, when setTarget restarts the count, and that skip(n) ends where n calls to
 * next do.
 */
#include "shared/LinearRamp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
TEST(LinearRamp, NewRampStandsAtZeroWithLengthOne)
{
    LinearRamp ramp;
    EXPECT_EQ(ramp.length, 1);
    EXPECT_EQ(ramp.next(), 0.0);
    ramp.setTarget(2.0);
    EXPECT_EQ(ramp.next(), 2.0); // a one-sample glide lands at once
}

TEST(LinearRamp, GlidesLinearlyAndLandsExactlyOnTarget)
{
    LinearRamp ramp;
    ramp.jumpTo(0.1, 3);
    ramp.setTarget(0.7);
    // Steps of (0.7 - 0.1) / 3 = 0.2 give 0.3, then 0.5.
    EXPECT_DOUBLE_EQ(ramp.next(), 0.3);
    EXPECT_DOUBLE_EQ(ramp.next(), 0.5);
    EXPECT_EQ(ramp.next(), 0.7); // exactly, not 0.1 + 3 steps
    EXPECT_TRUE(ramp.isSettled());
    EXPECT_EQ(ramp.next(), 0.7);
}

TEST(LinearRamp, UnchangedTargetLetsARunningGlideGoOn)
{
    LinearRamp ramp;
    ramp.jumpTo(0.0, 4);
    ramp.setTarget(4.0);
    ramp.next();
    ramp.setTarget(4.0);
    // The same target of 4.0 leaves remaining at 3, so the step of 1 carries on to 2.
    EXPECT_EQ(ramp.remaining, 3);
    EXPECT_EQ(ramp.next(), 2.0);
}

TEST(LinearRamp, NewTargetRestartsFullLengthFromWhereItStands)
{
    LinearRamp ramp;
    ramp.jumpTo(0.0, 4);
    ramp.setTarget(4.0);
    ramp.next();
    ramp.next(); // at 2
    ramp.setTarget(0.0);
    // Going from 2 toward 0 over four samples gives a step of -0.5, so the first value is 1.5.
    EXPECT_EQ(ramp.remaining, 4);
    EXPECT_EQ(ramp.next(), 1.5);
}

TEST(LinearRamp, NanTargetAlwaysCountsAsAChange)
{
    LinearRamp ramp;
    ramp.jumpTo(1.0, 2);
    ramp.setTarget(std::numeric_limits<double>::quiet_NaN());
    // NaN never equals itself, so each NaN target counts as new and resets remaining to the length
    // of 2.
    EXPECT_EQ(ramp.remaining, 2);
    ramp.setTarget(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(ramp.remaining, 2);
    ramp.setTarget(1.0);
    ramp.next();
    EXPECT_EQ(ramp.next(), 1.0);
}

TEST(LinearRamp, SkipMatchesRepeatedNext)
{
    // 959 and 960 sit on either side of the glide's end, and 5000 lies far past it.
    for (const int count : { 0, 1, 5, 959, 960, 5000 })
    {
        LinearRamp stepped;
        stepped.jumpTo(-3.0, 960);
        stepped.setTarget(0.7);
        LinearRamp skipped = stepped;
        for (int i = 0; i < count; ++i)
            stepped.next();
        skipped.skip(count);
        EXPECT_EQ(skipped.current, stepped.current) << count;
        EXPECT_EQ(skipped.remaining, stepped.remaining) << count;
    }
}
} // namespace
