/*
 * Checks the LED meter three ways: how many of its 18 segments a linear level lights, how a
 * channel's bar, held peak and clip time move when it is advanced in 1/30 s steps, and what
 * drawLedMeter paints at scales 1 and 2. Levels are built from dB with gain(). Pixels are sampled
 * at segment middles and at the clip lamp, then sorted by colour.
 */
#include "KitTestSupport.h"

#include "ui/screen/LedMeter.h"

#include <cmath>

namespace
{
// Turns dB into linear amplitude: -6 dB gives about 0.501, and 0 dB gives 1.
float gain(float db)
{
    return std::pow(10.0f, db / 20.0f);
}

TEST(LedSegments, CountsTheThresholdsALevelReaches)
{
    struct Case
    {
        float level;
        int lit;
    };
    // The first threshold lies between 0.000999 and 0.0010001, about -60 dB, and 18 is the cap, so
    // 1.0 and 4.0 both read 18. Negative and NaN levels light nothing. -5.5 dB lights the same 13
    // segments as -6 dB.
    const Case cases[] = {
        { 0.0f, 0 },         { 0.000999f, 0 },    { 0.0010001f, 1 },    { gain(-48.0f), 2 }, { gain(-30.0f), 4 },
        { gain(-6.0f), 13 }, { gain(-5.5f), 13 }, { gain(-1.01f), 17 }, { gain(-1.0f), 18 }, { 1.0f, 18 },
        { 4.0f, 18 },        { -1.0f, 0 },        { std::nanf(""), 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(qn01::ledSegmentsLit(c.level), c.lit) << c.level;
}

// Steps of 1/30 s like the editors' meter pass.
void run(LedMeterChannel& m, float seconds, float peak = 0.0f)
{
    // For example, 1.6 s gives 48 steps. The default peak of 0 lets the meter decay with no new
    // input.
    const auto steps = juce::roundToInt(seconds * 30.0f);
    for (int i = 0; i < steps; ++i)
        m.advance(peak, 1.0f / 30.0f);
}

TEST(LedMeterBallistics, BarFallsAt24DbHoldStaysOneSecondThenFallsAt12DbClipLasts1point5)
{
    struct Case
    {
        float after;   // seconds after one full-scale peak
        float levelDb; // -inf: at rest
        float holdDb;
        bool clipLit;
    };
    const auto rest = -std::numeric_limits<float>::infinity();
    // Each case starts from one full-scale step. The bar loses 24 dB a second, so 0.5 s gives -12
    // dB. The hold stays at 0 dB for 1 s and then loses 12 dB a second, so 1.6 s gives -7.2 dB.
    // The clip lamp goes out between 1.0 s and 1.6 s. By 3 s the bar is exactly 0, and by 7 s the
    // hold is too.
    const Case cases[] = {
        { 0.0f, 0.0f, 0.0f, true },     { 0.5f, -12.0f, 0.0f, true },    { 1.0f, -24.0f, 0.0f, true },
        { 1.6f, -38.4f, -7.2f, false }, { 2.0f, -48.0f, -12.0f, false }, { 3.0f, rest, -24.0f, false },
        { 7.0f, rest, rest, false },
    };
    for (const auto& c : cases)
    {
        // Each case gets a fresh channel, so no case inherits decay from the one before it.
        LedMeterChannel m;
        m.advance(1.0f, 1.0f / 30.0f);
        run(m, c.after);
        // Zero or less maps to -infinity, which is why the at-rest cases compare the raw value
        // with 0 instead.
        const auto db = [](float v) {
            return v > 0.0f ? 20.0f * std::log10(v) : -std::numeric_limits<float>::infinity();
        };
        if (std::isinf(c.levelDb))
            EXPECT_EQ(m.level, 0.0f) << c.after;
        else
            EXPECT_NEAR(db(m.level), c.levelDb, 0.05f) << c.after;
        if (std::isinf(c.holdDb))
            EXPECT_EQ(m.peakHold, 0.0f) << c.after;
        else
            EXPECT_NEAR(db(m.peakHold), c.holdDb, 0.05f) << c.after;
        EXPECT_EQ(m.clipSeconds > 0.0f, c.clipLit) << c.after;
    }
}

TEST(LedMeterBallistics, HostileInputsAndIntervals)
{
    struct Case
    {
        float peak, dt;
        float level, hold, clip; // after one pass from a meter at level 0.5, hold 0.5 (0.2 s left), clip 1
    };
    const auto inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        { std::nanf(""), 0.0f, 0.5f, 0.5f, 1.0f }, // NaN reads as silence
        { inf, 0.0f, 0.5f, 0.5f, 1.0f },           // so does infinity
        { -2.0f, 0.0f, 0.5f, 0.5f, 1.0f },         // and a negative peak
        { 0.0f, -1.0f, 0.5f, 0.5f, 1.0f },         // a negative interval moves nothing
        { 0.0f, std::nanf(""), 0.5f, 0.5f, 1.0f }, // nor does a NaN one
        { 0.0f, 1.0e6f, 0.0f, 0.0f, 0.0f },        // a long one counts as 60 s: all at rest
        { 0.7f, 0.0f, 0.7f, 0.7f, 1.0f },          // a new peak above the hold takes it
        { 1.0f, 0.0f, 1.0f, 1.0f, 1.5f },          // full scale lights the clip lamp
    };
    for (const auto& c : cases)
    {
        // Fields in order: level, held peak, seconds of hold left, clip seconds.
        LedMeterChannel m { 0.5f, 0.5f, 0.2f, 1.0f };
        m.advance(c.peak, c.dt);
        EXPECT_FLOAT_EQ(m.level, c.level) << c.peak << " " << c.dt;
        EXPECT_FLOAT_EQ(m.peakHold, c.hold) << c.peak << " " << c.dt;
        EXPECT_FLOAT_EQ(m.clipSeconds, c.clip) << c.peak << " " << c.dt;
    }
}

// The meter drawn in a 16.8 x 59 box at (10, 13.4), so its clip lamp starts on a pixel edge.
struct MeterImage
{
    MeterImage(const LedMeterChannel (&channels)[2], float s) : scale(s)
    {
        // The canvas is 40 x 80 meter units, rounded to pixels at scale s and cleared to
        // transparent. The scale transform lets the drawing keep unscaled coordinates.
        image = juce::Image(juce::Image::ARGB, juce::roundToInt(40 * s), juce::roundToInt(80 * s), true);
        juce::Graphics g(image);
        g.addTransform(juce::AffineTransform::scale(s));
        qn01::drawLedMeter(g, box, true, juce::Font(10.0f), channels, juce::Colour(0xff42b9ff));
    }

    // Middle of segment j of channel k.
    juce::Colour segment(int k, int j) const
    {
        // The formula is 6.45k - 5.9 + 2.675, so channel 0's segment middles lie 3.225 units left
        // of the box centre and channel 1's lie 3.225 units right.
        const auto x = 6.45f * static_cast<float>(k) - 5.9f + 5.35f / 2.0f;
        // 18 segments share 54.4 units upward from y 57.64, about 3.02 units each. Segment j = 0
        // is sampled near y 55.69 and j = 17 near y 4.31.
        const auto y = 57.64f - static_cast<float>(j + 1) * 54.4f / 18.0f + 1.07f;
        return kittest::pixelAt(image, scale, { box.getCentreX() + x, box.getY() + y });
    }

    // The lamp is sampled 3 units above the box, centred between the two channels.
    juce::Colour clipLamp() const { return kittest::pixelAt(image, scale, { box.getCentreX(), box.getY() - 3.0f }); }

    juce::Rectangle<float> box { 10.0f, 13.4f, 16.8f, 59.0f };
    float scale;
    juce::Image image;
};

bool isBlue(juce::Colour c)
{
    return c.getBlue() > 200 && c.getRed() < 150;
}
bool isAmber(juce::Colour c)
{
    return c.getRed() > 220 && c.getGreen() > 150 && c.getGreen() - c.getBlue() > 40;
}
bool isRed(juce::Colour c)
{
    // Red, or red lightened: green and blue stay together well below red (amber has green
    // far above blue).
    return c.getRed() > 200 && c.getRed() - c.getGreen() > 70 && std::abs(c.getGreen() - c.getBlue()) < 30;
}

TEST(LedMeterDrawing, SegmentsLitByLevelAndHoldWithTheirColours)
{
    const juce::Colour unlitLow(0xff1b2a30);
    const auto unlitTop = juce::Colour(0xffff5a4e).interpolatedWith(juce::Colour(0xff121618), 0.82f);
    for (float scale : { 1.0f, 2.0f })
    {
        // Left: -30 dB held at -5.5 dB; right: full scale.
        const LedMeterChannel channels[2] = { { gain(-30.0f), gain(-5.5f), 0.5f, 0.0f }, { 1.0f, 1.0f, 1.0f, 0.0f } };
        const MeterImage m(channels, scale);
        for (int j = 0; j < 18; ++j)
        {
            const auto c = m.segment(0, j);
            if (j < 4)
                EXPECT_TRUE(isBlue(c)) << "lit low segment " << j << " " << c.toDisplayString(true) << " at " << scale;
            else if (j == 12)
                EXPECT_TRUE(isAmber(c)) << "held -6 dB segment " << c.toDisplayString(true) << " at " << scale;
            else
                EXPECT_LT(kittest::brightness(c), 0.2f) << "dark segment " << j << " " << c.toDisplayString(true);
        }
        // Samples the left channel's segment 4, the lowest unlit one, and expects the unlit low
        // colour within a tolerance of 4.
        EXPECT_TRUE(kittest::pixelNear(m.image, juce::roundToInt((m.box.getCentreX() - 3.225f) * scale),
                                       juce::roundToInt((m.box.getY() + 57.64f - 5.0f * 54.4f / 18.0f + 1.07f) * scale),
                                       unlitLow, 4));
        // Full scale lights all 18 segments: the top is red, segment 14 is amber and the bottom is
        // blue.
        EXPECT_TRUE(isRed(m.segment(1, 17))) << m.segment(1, 17).toDisplayString(true);
        EXPECT_TRUE(isAmber(m.segment(1, 14)));
        EXPECT_TRUE(isBlue(m.segment(1, 0)));

        // Value-initialised, so every field is zero and nothing is lit or held.
        const LedMeterChannel silent[2] = {};
        const MeterImage quiet(silent, scale);
        EXPECT_LT(kittest::colourDistance(quiet.segment(0, 17), unlitTop), 8)
            << quiet.segment(0, 17).toDisplayString(true);
        EXPECT_LT(kittest::brightness(quiet.segment(1, 0)), 0.2f);
    }
}

TEST(LedMeterDrawing, OneClipLampForBothChannels)
{
    for (float scale : { 1.0f, 2.0f })
    {
        const LedMeterChannel off[2] = {};
        // x 18.4 is the box centre. With an all-zero pair the lamp shows its dark colour.
        EXPECT_TRUE(kittest::pixelNear(MeterImage(off, scale).image, juce::roundToInt(18.4f * scale),
                                       juce::roundToInt(10.2f * scale), juce::Colour(0xff321c1b), 4));
        for (int k = 0; k < 2; ++k)
        {
            LedMeterChannel clipped[2] = {};
            // Clip time on either channel alone lights the one shared lamp.
            clipped[k].clipSeconds = 0.1f;
            const MeterImage m(clipped, scale);
            EXPECT_TRUE(kittest::pixelNear(m.image, juce::roundToInt(18.4f * scale), juce::roundToInt(10.2f * scale),
                                           juce::Colour(0xffff8b7e), 4))
                << "channel " << k << " at " << scale;
        }
    }
}
} // namespace
