/*
 * Checks that a settings file saved under a temporary home lands in the product's folder under
 * .config, that a value written through one opened file is read by the next, and how
 * snapWindowScale treats scales.
 */
#include "shared/SettingsFile.h"

#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
TEST(SettingsFile, LivesInTheProductFolderUnderDotConfig)
{
    korvale::test::TemporaryHome home;
    {
        // The inner scope ends the settings object before the file is checked, because saving
        // happens when it is deleted.
        auto settings = korvale::openSettingsFile("QN-01");
        settings->setValue(korvale::windowSizeKey, 1.5);
    } // deleting it saves

    const auto expected = home.path().getChildFile(".config/Korvale Audio/QN-01/QN-01.settings");
    ASSERT_TRUE(expected.existsAsFile());
    EXPECT_FALSE(home.path().getChildFile("Korvale Audio").exists());
    EXPECT_EQ(korvale::openSettingsFile("QN-01")->getDoubleValue(korvale::windowSizeKey), 1.5);
}

TEST(SettingsFile, WindowScalesSnapToTheAllowedSizes)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Only values very near an allowed size snap to it: 1.2505 gives 1.25, but 1.2489 and 1.3 give
    // 1.0, as do zero, negatives and NaN.
    const std::pair<double, float> cases[] = { { 0.75, 0.75f }, { 1.0, 1.0f },     { 1.25, 1.25f },  { 1.5, 1.5f },
                                               { 2.0, 2.0f },   { 1.2505, 1.25f }, { 1.2489, 1.0f }, { 1.3, 1.0f },
                                               { 0.0, 1.0f },   { -2.0, 1.0f },    { nan, 1.0f },    { 1.9991, 2.0f } };
    for (const auto& [scale, expected] : cases)
        EXPECT_EQ(korvale::snapWindowScale(scale), expected) << scale;
}
} // namespace
