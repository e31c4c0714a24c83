#include "CaptureStress.h"

#include <gtest/gtest.h>

TEST(CaptureHandOver, TwoThreadsSeeOnlyWholeRecordsAndCaptures)
{
    // 3 s of audio at 48 kHz in 64-sample blocks, as fast as the engine runs.
    const auto result = capture_stress::runHandOver(2250);
    EXPECT_EQ(result.failure, "");
    EXPECT_GT(result.records, 50);
    EXPECT_GT(result.captures, 5);
}
