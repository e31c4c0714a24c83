/*
 * Checks QN02Processor's static text helpers and its parameter layout, how
 * parameterPointers.snapshot turns raw atomic values into engine parameters, and how
 * TransientEngine::Parameters::sanitised repairs out-of-range or non-finite fields. Most cases sit
 * in local tables run in a loop, and each failure streams its id and input so the failing row
 * names itself.
 */
#include "transient-shaper/QN02Processor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// Returns the spec whose id matches by strcmp. Any id missing from parameterSpecs, a misspelt one
// included, yields sensitivityRow, so a typo in a case silently tests sensitivity's handling
// instead of failing.
const QN02Processor::ParameterSpec& row(const char* id)
{
    for (const auto& s : QN02Processor::parameterSpecs)
        if (std::strcmp(s.id, id) == 0)
            return s;
    return QN02Processor::sensitivityRow;
}

TEST(QN02Parameters, TextsRoundWholeNumberLengthsAndKeepOneDecimalElsewhere)
{
    struct Case
    {
        const char* id;
        double value;
        const char* text;
    };
    // strikeTime keeps one decimal (12.34 gives 12.3, 20 gives 20.0), while bodyTime and tailTime
    // round to whole milliseconds (299.6 gives 300, 20.4 gives 20); the dB and % rows keep one
    // decimal.
    const Case cases[] = {
        { "strikeTime", 12.34, "12.3 ms" }, { "strikeTime", 20.0, "20.0 ms" }, { "bodyTime", 90.0, "90 ms" },
        { "tailTime", 299.6, "300 ms" },    { "bodyTime", 20.4, "20 ms" },     { "body", -3.5, "-3.5 dB" },
        { "amount", 100.0, "100.0 %" },     { "output", -24.0, "-24.0 dB" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(QN02Processor::formatParameterValue(row(c.id), c.value), c.text) << c.id << " " << c.value;
}

TEST(QN02Parameters, TypedTextsDropTheirUnitInAnyCase)
{
    struct Case
    {
        const char* id;
        const char* text;
        bool parses;
        double value;
    };
    // The unit is matched in any case ("MS", "db"), surrounding spaces are trimmed and a comma
    // reads as the decimal point (1,5 gives 1.5); a bare unit, letters or exponent form such as
    // 1e3 are refused.
    const Case cases[] = {
        { "strikeTime", "12 MS", true, 12.0 }, { "strikeTime", "abc", false, 0.0 },
        { "body", "-6db", true, -6.0 },        { "body", " 1,5 dB ", true, 1.5 },
        { "sensitivity", "80", true, 80.0 },   { "sensitivity", "80 %", true, 80.0 },
        { "sensitivity", "x", false, 0.0 },    { "mix", "%", false, 0.0 },
        { "tailTime", "1e3", false, 0.0 },
    };
    for (const auto& c : cases)
    {
        double value = -1.0;
        EXPECT_EQ(QN02Processor::parseParameterText(row(c.id), c.text, value), c.parses) << c.id << " " << c.text;
        if (c.parses)
        {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
    }
}

TEST(QN02Parameters, LayoutPutsDefaultsOrZeroDecibelsAtMidTravelAndMarksVersions)
{
    QN02Processor processor;
    struct Case
    {
        const char* id;
        float skew;
        int version;
    };
    // A skew of 1.0 is a linear range, the dB knobs share 1.7095 and each time knob has its own
    // skew; sensitivity is the only one here with version hint 2.
    const Case cases[] = {
        { "strike", 1.0f, 1 },        { "body", 1.7095f, 1 },     { "tail", 1.7095f, 1 },
        { "strikeTime", 0.4307f, 1 }, { "bodyTime", 0.5827f, 1 }, { "tailTime", 0.4542f, 1 },
        { "output", 1.7095f, 1 },     { "mix", 1.0f, 1 },         { "sensitivity", 1.0f, 2 },
    };
    for (const auto& c : cases)
    {
        auto* p = dynamic_cast<juce::AudioParameterFloat*>(processor.parameters.getParameter(c.id));
        ASSERT_NE(p, nullptr) << c.id;
        EXPECT_NEAR(p->getNormalisableRange().skew, c.skew, 1.0e-4f) << c.id;
        EXPECT_EQ(p->getVersionHint(), c.version) << c.id;
    }

    // The switches and choices are not AudioParameterFloat, so their hint is read through the
    // common parameter base.
    const auto versionOf = [&processor](const char* id) {
        return dynamic_cast<juce::AudioProcessorParameterWithID*>(processor.parameters.getParameter(id))
            ->getVersionHint();
    };
    for (const char* id : { "safetyClip", "driveComp" })
        EXPECT_EQ(versionOf(id), 2) << id;
    for (const char* id : { "bypass", "focus", "driveTarget", "externalTrigger", "delta" })
        EXPECT_EQ(versionOf(id), 1) << id;
}

TEST(QN02Parameters, SnapshotTruncatesChoicesAndReadsFlagsFromHalfUp)
{
    QN02Processor processor;
    // A choice stored as 2.9 reads as 2, truncated rather than rounded, and a flag stored as
    // exactly 0.5 already reads true; driveComp and sensitivity are not stored here, so they show
    // the tree's defaults.
    processor.parameters.getRawParameterValue("focus")->store(2.9f);
    processor.parameters.getRawParameterValue("driveTarget")->store(1.0f);
    processor.parameters.getRawParameterValue("delta")->store(0.5f);
    processor.parameters.getRawParameterValue("tailTime")->store(640.0f);

    const auto p = processor.parameterPointers.snapshot();
    EXPECT_EQ(p.focus, 2);
    EXPECT_EQ(p.driveTarget, 1);
    EXPECT_TRUE(p.delta);
    EXPECT_TRUE(p.driveComp); // on by default
    EXPECT_FALSE(p.bypass);
    EXPECT_DOUBLE_EQ(p.tailTime, 640.0);
    EXPECT_DOUBLE_EQ(p.sensitivity, 50.0);
}

TEST(QN02Parameters, SanitisingReplacesBrokenValuesAndClampsTheRest)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    TransientEngine::Parameters p;
    p.drive = nan;
    p.tailTime = 5000.0;
    p.strike = -inf;
    p.mix = nan;
    p.sensitivity = inf;
    p.focus = 7;
    p.driveTarget = -1;
    p.delta = true;

    // Non-finite fields fall back (drive and strike to 0, mix to 100, sensitivity to 50) and
    // finite ones are clamped (tailTime 5000 gives 1200). Out-of-range choices such as focus 7 or
    // driveTarget -1 become 0, not their nearest valid index.
    const auto s = p.sanitised();
    EXPECT_EQ(s.drive, 0.0);
    EXPECT_EQ(s.tailTime, 1200.0);
    EXPECT_EQ(s.strike, 0.0);
    EXPECT_EQ(s.mix, 100.0);
    EXPECT_EQ(s.sensitivity, 50.0);
    EXPECT_EQ(s.focus, 0);
    EXPECT_EQ(s.driveTarget, 0);
    EXPECT_TRUE(s.delta);

    // A default-constructed Parameters has driveComp off, whereas the processor's parameter reads
    // on by default in the snapshot test above.
    const TransientEngine::Parameters defaults;
    EXPECT_EQ(defaults.strikeTime, 20.0);
    EXPECT_EQ(defaults.amount, 100.0);
    EXPECT_FALSE(defaults.driveComp);
}
} // namespace
