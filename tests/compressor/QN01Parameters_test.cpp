/*
 * These tests check QN-01's parameter layer without an editor. They cover the value texts a host
 * reads through each parameter, the formatter and text parser behind them, the order, names,
 * version hints, defaults and skews of the 23 host parameters, and the snapshot and sanitising
 * steps that produce CompressorEngine::Parameters. Most cases are gtest value-parameterised
 * tables, and each fixture holds a fresh QN01Processor wherever a parameter object is needed.
 * specById finds a spec across parameterSpecs and the two specs kept outside that array.
 */
#include "compressor/QN01Processor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// The spec array is searched first, then "inputTrim" gets inputTrimSpec. Any other id, not only
// "link", falls through to linkSpec.
const QN01Processor::ParameterSpec& specById(const char* id)
{
    for (const auto& spec : QN01Processor::parameterSpecs)
        if (std::strcmp(spec.id, id) == 0)
            return spec;
    if (std::strcmp(id, "inputTrim") == 0)
        return QN01Processor::inputTrimSpec;
    return QN01Processor::linkSpec;
}

struct TextCase
{
    const char* id;
    float value;
    const char* text;
};

// Each case gets its own processor, so every parameter starts at its default.
class ValueTexts : public testing::TestWithParam<TextCase>
{
protected:
    QN01Processor processor;
};

// The text the host shows goes through the parameter itself, so this covers the layout's
// text functions and the formatter together.
TEST_P(ValueTexts, HostTextMatches)
{
    const auto& c = GetParam();
    auto* parameter = processor.parameters.getParameter(c.id);
    ASSERT_NE(parameter, nullptr);
    // The plain value is turned into the normalised form the host stores, and back into text by
    // getText. A text mismatch can therefore come from the range as well as from the formatter.
    const float normalised = parameter->convertTo0to1(c.value);
    EXPECT_EQ(parameter->getText(normalised, 64), juce::String(juce::CharPointer_UTF8(c.text)))
        << c.id << " " << c.value;
}

// The sign of contour picks the word: below zero reads Tight, above zero Smooth, and zero Neutral.
// Ratio and attack switch from two decimals to one at larger values (1.50:1 but 4.0:1), release
// shows whole milliseconds, and an HPF of 0 reads Off.
INSTANTIATE_TEST_SUITE_P(
    Table, ValueTexts,
    testing::Values(TextCase { "threshold", -18.0f, "-18.0 dB" }, TextCase { "ratio", 1.5f, "1.50:1" },
                    TextCase { "ratio", 4.0f, "4.0:1" }, TextCase { "ratio", 20.0f, "20.0:1" },
                    TextCase { "attack", 0.5f, "0.50 ms" }, TextCase { "attack", 10.0f, "10.0 ms" },
                    TextCase { "release", 100.0f, "100 ms" }, TextCase { "release", 2000.0f, "2000 ms" },
                    TextCase { "sidechainHPF", 0.0f, "Off" }, TextCase { "sidechainHPF", 120.0f, "120 Hz" },
                    TextCase { "contour", 0.0f, "Neutral" }, TextCase { "contour", -25.0f, "Tight 25 %" },
                    TextCase { "contour", 12.5f, "Smooth 12.5 %" }, TextCase { "inputTrim", -3.0f, "-3.0 dB" },
                    TextCase { "link", 100.0f, "100 %" }, TextCase { "drive", 33.3f, "33.3 %" },
                    TextCase { "output", -24.0f, "-24.0 dB" }, TextCase { "mix", 50.0f, "50.0 %" }));

TEST(ParameterFormatter, ReadsValuesBetweenSteps)
{
    // The formatter sees the exact value, not only the snapped values the host stores.
    EXPECT_EQ(QN01Processor::formatParameterValue(specById("contour"), 0.04), "Neutral");
    EXPECT_EQ(QN01Processor::formatParameterValue(specById("contour"), -0.05), "Tight 0.05 %");
    // Off likewise covers values just above zero: 0.49 reads Off, and 0.5 is shown as a frequency.
    EXPECT_EQ(QN01Processor::formatParameterValue(specById("sidechainHPF"), 0.49), "Off");
    EXPECT_EQ(QN01Processor::formatParameterValue(specById("sidechainHPF"), 0.5), "0.5 Hz");
    // The number of decimals is chosen from the value before rounding. 1.999 takes the two-decimal
    // form of 1.5 and then rounds to 2.00, where 4.0 shows one decimal, and attack at 0.999
    // likewise gives 1.00 ms rather than 1.0 ms.
    EXPECT_EQ(QN01Processor::formatParameterValue(specById("ratio"), 1.999), "2.00:1");
    EXPECT_EQ(QN01Processor::formatParameterValue(specById("attack"), 0.999), "1.00 ms");

    QN01Processor processor;
    auto* link = processor.parameters.getParameter("link");
    // 99.6 is off the step; the text rounds what it is given.
    EXPECT_EQ(link->getText(0.996f, 64), "100 %");
    EXPECT_EQ(link->getText(0.994f, 64), "99 %");
}

struct ParseCase
{
    const char* id;
    const char* text;
    bool accepted;
    double expected;
};

// Parsing goes through the spec alone, so no processor is built.
class TypedTexts : public testing::TestWithParam<ParseCase>
{
};

TEST_P(TypedTexts, ValueFromText)
{
    const auto& c = GetParam();
    // The sentinel shows whether valueFromText writes its output on failure. Rejected text must
    // leave it at -999.
    double value = -999.0;
    EXPECT_EQ(specById(c.id).valueFromText(juce::String(juce::CharPointer_UTF8(c.text)), value), c.accepted)
        << c.id << " '" << c.text << "'";
    if (c.accepted)
        EXPECT_DOUBLE_EQ(value, c.expected) << c.id << " '" << c.text << "'";
    else
        EXPECT_EQ(value, -999.0);
}

// Words and units match without regard to case or surrounding spaces, and a comma serves as the
// decimal point. For contour, "tight" forces a negative value whatever sign follows it, while
// "smooth" keeps the typed sign. Exponents, a second point, trailing letters, an empty text, a
// lone point, and a word that belongs to another parameter are all refused.
INSTANTIATE_TEST_SUITE_P(
    Table, TypedTexts,
    testing::Values(ParseCase { "sidechainHPF", "off", true, 0.0 }, ParseCase { "sidechainHPF", " OFF ", true, 0.0 },
                    ParseCase { "sidechainHPF", "120 hz", true, 120.0 }, ParseCase { "ratio", "4:1", true, 4.0 },
                    ParseCase { "ratio", "2,5", true, 2.5 }, ParseCase { "contour", "neutral", true, 0.0 },
                    ParseCase { "contour", "tight 30", true, -30.0 },
                    ParseCase { "contour", "Tight 30 %", true, -30.0 },
                    ParseCase { "contour", "tight -30", true, -30.0 }, ParseCase { "contour", "smooth 10", true, 10.0 },
                    ParseCase { "contour", "smooth -10", true, -10.0 }, ParseCase { "contour", "-40 %", true, -40.0 },
                    ParseCase { "threshold",
                                "\xE2\x88\x92"
                                "6 dB",
                                true, -6.0 },
                    ParseCase { "threshold", "-6dB", true, -6.0 }, ParseCase { "threshold", "1,5", true, 1.5 },
                    ParseCase { "threshold", "5.", true, 5.0 }, ParseCase { "threshold", ".5", true, 0.5 },
                    ParseCase { "attack", "12 MS", true, 12.0 }, ParseCase { "threshold", "1e3", false, 0.0 },
                    ParseCase { "threshold", "1.2.3", false, 0.0 }, ParseCase { "threshold", "12abc", false, 0.0 },
                    ParseCase { "threshold", "", false, 0.0 }, ParseCase { "threshold", ".", false, 0.0 },
                    ParseCase { "threshold", "off", false, 0.0 }, ParseCase { "ratio", "neutral", false, 0.0 }));

struct FailedParseCase
{
    const char* id;
    float expected;
};

class FailedHostTexts : public testing::TestWithParam<FailedParseCase>
{
protected:
    QN01Processor processor;
};

TEST_P(FailedHostTexts, FallBackToTheirValue)
{
    auto* parameter = processor.parameters.getParameter(GetParam().id);
    ASSERT_NE(parameter, nullptr);
    // getValueForText returns a normalised value, which is converted back to plain units for
    // comparison. On a fresh processor each expected number is also that parameter's default in
    // the layout table below.
    const float normalised = parameter->getValueForText("nonsense");
    EXPECT_FLOAT_EQ(parameter->convertFrom0to1(normalised), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, FailedHostTexts,
                         testing::Values(FailedParseCase { "threshold", 0.0f }, FailedParseCase { "ratio", 4.0f },
                                         FailedParseCase { "attack", 10.0f }, FailedParseCase { "release", 100.0f },
                                         FailedParseCase { "knee", 6.0f }, FailedParseCase { "mix", 100.0f },
                                         FailedParseCase { "inputTrim", 0.0f }, FailedParseCase { "link", 100.0f }));

TEST(ParameterLayout, HostOrderNamesVersionsAndDefaults)
{
    struct Expected
    {
        const char* id;
        const char* name;
        int version;
        float defaultPlain;
    };
    const Expected expected[] = {
        { "threshold", "Threshold", 1, 0.0f },
        { "ratio", "Ratio", 1, 4.0f },
        { "attack", "Attack", 1, 10.0f },
        { "release", "Release", 1, 100.0f },
        { "knee", "Knee", 1, 6.0f },
        { "makeup", "Makeup", 1, 0.0f },
        { "sidechainHPF", "SC HPF", 1, 0.0f },
        { "bypass", "Bypass", 1, 0.0f },
        { "drive", "Drive", 2, 0.0f },
        { "contour", "Contour", 2, 0.0f },
        { "air", "Air", 2, 0.0f },
        { "sidechainGain", "SC Gain", 3, 0.0f },
        { "sidechainSource", "Sidechain Source", 3, 0.0f },
        { "warmth", "Warmth", 4, 0.0f },
        { "output", "Output", 4, 0.0f },
        { "adaptiveRecovery", "Adaptive Recovery", 4, 0.0f },
        { "inputTrim", "Input Trim", 5, 0.0f },
        { "mix", "Mix", 6, 100.0f },
        { "link", "Stereo Link", 7, 100.0f },
        { "safetyClip", "Safety Clip", 7, 0.0f },
        { "smoothPeak", "Smooth Peak", 8, 1.0f },
        { "driveComp", "Drive Comp", 9, 1.0f },
        { "sidechainSlope", "SC HPF Slope", 10, 0.0f },
    };

    QN01Processor processor;
    const auto& parameters = processor.getParameters();
    // Hosts address parameters by index, so the count and the order below are fixed exactly.
    ASSERT_EQ(parameters.size(), 23);

    for (int i = 0; i < 23; ++i)
    {
        auto* withId = dynamic_cast<juce::RangedAudioParameter*>(parameters[i]);
        ASSERT_NE(withId, nullptr);
        EXPECT_EQ(withId->getParameterID(), expected[i].id) << i;
        EXPECT_EQ(withId->getName(64), expected[i].name) << i;
        // The version hints never decrease down the list, running from 1 to 10.
        EXPECT_EQ(withId->getVersionHint(), expected[i].version) << i;
        // No parameter has a unit label. Units appear only inside the value texts checked above.
        EXPECT_EQ(withId->getLabel(), "") << i;
        // getDefaultValue is normalised, so it is converted to plain units before comparing with
        // the table.
        EXPECT_FLOAT_EQ(withId->convertFrom0to1(withId->getDefaultValue()), expected[i].defaultPlain) << i;
    }
    // The host bypass is the eighth parameter, "bypass", at index 7.
    EXPECT_EQ(processor.getBypassParameter(), parameters[7]);
}

TEST(ParameterLayout, SkewFactorsPutTheCentreMidway)
{
    QN01Processor processor;
    const struct
    {
        const char* id;
        float skew;
    } expected[] = {
        { "threshold", 1.0f },     { "ratio", 0.3755213f },  { "attack", 0.2998515f },
        { "release", 0.2950987f }, { "sidechainHPF", 0.5f }, { "output", 1.7095115f },
        { "mix", 1.0f },           { "inputTrim", 1.0f },    { "link", 1.0f },
    };

    for (const auto& e : expected)
    {
        auto* parameter = dynamic_cast<juce::AudioParameterFloat*>(processor.parameters.getParameter(e.id));
        ASSERT_NE(parameter, nullptr);
        // A skew of 1.0 is linear. Otherwise JUCE raises the normalised proportion to 1/skew, so
        // with sidechainHPF's 0.5, normalised 0.5 lands a quarter of the way along the range.
        EXPECT_NEAR(parameter->range.skew, e.skew, 1e-6f) << e.id;
    }

    for (int i = 0; i < 13; ++i)
    {
        const auto& spec = QN01Processor::parameterSpecs[static_cast<size_t>(i)];
        auto* parameter = processor.parameters.getParameter(spec.id);
        // The first 13 specs each name the plain value that normalised 0.5 must give. The
        // tolerance is a ten-thousandth of the span, for example 0.01 on a range of 0 to 100.
        EXPECT_NEAR(parameter->convertFrom0to1(0.5f), spec.skewCentre, (spec.max - spec.min) * 1e-4f) << spec.id;
    }
}

TEST(ParameterSnapshot, ReadsPlainValuesAndFlagsAtHalf)
{
    QN01Processor processor;
    auto set = [&](const char* id, float plain) {
        auto* parameter = processor.parameters.getParameter(id);
        // Values are set through the parameter object, in normalised form, the way a host would
        // set them.
        parameter->setValueNotifyingHost(parameter->convertTo0to1(plain));
    };
    set("threshold", -24.0f);
    set("release", 350.0f);
    set("link", 40.0f);
    set("inputTrim", -6.0f);
    set("smoothPeak", 0.0f);
    // A raw value of exactly 0.5 reads as on.
    processor.parameters.getRawParameterValue("sidechainSource")->store(0.5f);
    // Storing into the raw atomic skips the parameter object. The 0.5 shows that the snapshot's
    // threshold for reading a switch as on includes exactly half.
    processor.parameters.getRawParameterValue("sidechainSlope")->store(0.5f);
    processor.sidechainListen = true;

    // Parameters not set above read their defaults: ratio 4, mix 100, and driveComp on.
    const auto p = processor.parameterPointers.snapshot();
    EXPECT_DOUBLE_EQ(p.threshold, -24.0);
    EXPECT_DOUBLE_EQ(p.release, 350.0);
    EXPECT_DOUBLE_EQ(p.link, 40.0);
    EXPECT_DOUBLE_EQ(p.inputTrim, -6.0);
    EXPECT_DOUBLE_EQ(p.ratio, 4.0);
    EXPECT_DOUBLE_EQ(p.mix, 100.0);
    EXPECT_FALSE(p.smoothPeak);
    EXPECT_TRUE(p.driveComp);
    EXPECT_TRUE(p.sidechainSource);
    EXPECT_TRUE(p.sidechainSlope);
    EXPECT_FALSE(p.sidechainListen); // the block driver sets it, not the snapshot
}

TEST(ParameterSnapshot, SanitisedReplacesNonFiniteByFallbacksThenClamps)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    CompressorEngine::Parameters broken;
    double* numbers[] = { &broken.threshold, &broken.ratio,     &broken.attack,        &broken.release,
                          &broken.knee,      &broken.makeup,    &broken.sidechainHPF,  &broken.drive,
                          &broken.contour,   &broken.air,       &broken.sidechainGain, &broken.warmth,
                          &broken.output,    &broken.inputTrim, &broken.mix,           &broken.link };
    for (auto* n : numbers)
        *n = nan;
    // Infinities count as non-finite and take the fallback: ratio becomes 4, not its upper limit,
    // and mix becomes 100, not its lower limit.
    broken.ratio = inf;
    broken.mix = -inf;
    broken.bypass = true;

    const auto p = broken.sanitised();
    EXPECT_EQ(p.threshold, -18.0);
    EXPECT_EQ(p.ratio, 4.0);
    EXPECT_EQ(p.attack, 10.0);
    EXPECT_EQ(p.release, 100.0);
    EXPECT_EQ(p.knee, 6.0);
    EXPECT_EQ(p.mix, 100.0);
    EXPECT_EQ(p.link, 100.0);
    for (auto value :
         { p.makeup, p.sidechainHPF, p.drive, p.contour, p.air, p.sidechainGain, p.warmth, p.output, p.inputTrim })
        EXPECT_EQ(value, 0.0);
    // bypass is a bool and passes through sanitising unchanged.
    EXPECT_TRUE(p.bypass);

    // Finite values outside a range are clamped to its nearest end, and these rows show the ends.
    // Threshold tops out at 0, ratio starts at 1, attack at 0.1, release tops out at 2000, contour
    // stops at -100, output at 12 and inputTrim at -24.
    CompressorEngine::Parameters wild;
    wild.threshold = 10.0;
    wild.ratio = 0.5;
    wild.attack = 0.0;
    wild.release = 1e9;
    wild.contour = -500.0;
    wild.output = 30.0;
    wild.inputTrim = -100.0;
    const auto q = wild.sanitised();
    EXPECT_EQ(q.threshold, 0.0);
    EXPECT_EQ(q.ratio, 1.0);
    EXPECT_EQ(q.attack, 0.1);
    EXPECT_EQ(q.release, 2000.0);
    EXPECT_EQ(q.contour, -100.0);
    EXPECT_EQ(q.output, 12.0);
    EXPECT_EQ(q.inputTrim, -24.0);
}
} // namespace
