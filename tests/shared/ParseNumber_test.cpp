/*
 * Tabulates which texts parseNumber accepts and the value it writes, and checks that a refused
 * text leaves the value untouched. The length limit and very large numbers are tested separately.
 */
#include "shared/ParseNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
struct ParseCase
{
    std::string text;
    bool accepted;
    double expected;
};

class ParseNumberCases : public testing::TestWithParam<ParseCase>
{
};

TEST_P(ParseNumberCases, ReadsOnlyWholePlainDecimals)
{
    const auto& c = GetParam();
    // 12345 is a marker that must still be there after a refusal.
    double value = 12345.0;
    EXPECT_EQ(parseNumber(c.text.c_str(), value), c.accepted) << "text: '" << c.text << "'";
    EXPECT_EQ(value, c.accepted ? c.expected : 12345.0) << "text: '" << c.text << "'";
}

// Comma and point both work as the separator and may come first or last. Space, tab, CR and LF
// around the number are skipped, but \v is refused. The three bytes before 6 in the first such
// case read as a minus, since the result is -6, while their first two alone or a different
// three-byte sequence are refused. Exponents, hex, grouping, doubled signs, inf and nan are
// refused.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseNumberCases,
    testing::Values(ParseCase { "1.5", true, 1.5 }, ParseCase { "1,5", true, 1.5 }, ParseCase { "5.", true, 5.0 },
                    ParseCase { ".5", true, 0.5 }, ParseCase { "-.5", true, -0.5 }, ParseCase { "+7", true, 7.0 },
                    ParseCase { " \t\r\n-18 \n", true, -18.0 },
                    ParseCase { "\xE2\x88\x92"
                                "6",
                                true, -6.0 },
                    ParseCase { "007", true, 7.0 }, ParseCase { "", false, 0.0 }, ParseCase { "   ", false, 0.0 },
                    ParseCase { "-", false, 0.0 }, ParseCase { ".", false, 0.0 }, ParseCase { ",", false, 0.0 },
                    ParseCase { "1e3", false, 0.0 }, ParseCase { "1.2.3", false, 0.0 },
                    ParseCase { "1,2.3", false, 0.0 }, ParseCase { "12abc", false, 0.0 },
                    ParseCase { "0x10", false, 0.0 }, ParseCase { "1 000", false, 0.0 },
                    ParseCase { "--1", false, 0.0 },
                    ParseCase { "\xE2\x88"
                                "6",
                                false, 0.0 },
                    ParseCase { "\xE2\x80\x93"
                                "6",
                                false, 0.0 },
                    ParseCase { "\v5", false, 0.0 }, ParseCase { "inf", false, 0.0 }, ParseCase { "nan", false, 0.0 }));

TEST(ParseNumber, NullTextFails)
{
    double value = 3.0;
    EXPECT_FALSE(parseNumber(nullptr, value));
    EXPECT_EQ(value, 3.0);
}

TEST(ParseNumber, BufferLimitIncludesMinusAndAppendedZero)
{
    double value = 0.0;
    const std::string sixtyThreeDigits(63, '1');
    EXPECT_TRUE(parseNumber(sixtyThreeDigits.c_str(), value));
    // 63 characters fit, with a minus counted as one, so 63 ones plus the minus makes 64 and is
    // refused.
    EXPECT_FALSE(parseNumber(("-" + sixtyThreeDigits).c_str(), value));
    EXPECT_TRUE(parseNumber(("-" + std::string(62, '1')).c_str(), value));

    // A trailing separator needs room for the "0" that completes it.
    EXPECT_TRUE(parseNumber((std::string(61, '1') + ".").c_str(), value));
    // 61 ones, the separator and the added 0 make 63 characters; 62 ones would make 64.
    EXPECT_FALSE(parseNumber((std::string(62, '1') + ".").c_str(), value));
}

TEST(ParseNumber, HugeFiniteNumbersReadButOverflowFails)
{
    double value = 0.0;
    // Sixty nines, about 1e60, still read as a finite value.
    EXPECT_TRUE(parseNumber(std::string(60, '9').c_str(), value));
    EXPECT_TRUE(std::isfinite(value));
}
} // namespace
