#include "KitTestSupport.h"
#include "KnobTestSupport.h"

#include "ui/controls/RackSlider.h"
#include "ui/kit/RackLookAndFeel.h"
#include "ui/kit/RackPalette.h"
#include "ui/knobs/RotaryKnobDrawing.h"

namespace
{
constexpr float piF = juce::MathConstants<float>::pi;
constexpr float startAngle = -0.75f * piF;
constexpr float endAngle = 0.75f * piF;

enum class Kind
{
    plain,
    primary,
    gain
};

// A 120 x 120 knob as the editors set one up, drawn by the rack look-and-feel.
struct KnobView
{
    explicit KnobView(Kind kind)
    {
        knob.setLookAndFeel(&lookAndFeel);
        knob.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
        knob.setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
        knob.setRotaryParameters(startAngle, endAngle, true);
        knob.setRange(0.0, 1.0);
        if (kind == Kind::primary)
            knob.getProperties().set("qnPrimary", true);
        if (kind == Kind::gain)
        {
            knob.getProperties().set("qnGainKnob", true);
            knob.getProperties().set("qnPrimary", true);
        }
        knob.setSize(120, 120);
    }
    ~KnobView() { knob.setLookAndFeel(nullptr); }

    juce::Image render(double value, float scale)
    {
        knob.setValue(value, juce::dontSendNotification);
        return kittest::snapshot(knob, scale);
    }

    RackLookAndFeel lookAndFeel;
    qn01::RackSlider knob;
};

// Alpha summed across a horizontal run of pixels of one row, per unit of component space.
float inkAcross(const juce::Image& image, float scale, float y, float x0, float x1)
{
    float sum = 0.0f;
    const int row = static_cast<int>(std::floor(y * scale));
    for (int x = static_cast<int>(std::floor(x0 * scale)); x < static_cast<int>(std::ceil(x1 * scale)); ++x)
        sum += image.getPixelAt(x, row).getFloatAlpha();
    return sum / scale;
}

float maxAlphaAround(const juce::Image& image, float scale, juce::Point<float> p)
{
    float most = 0.0f;
    const int cx = static_cast<int>(std::floor(p.x * scale)), cy = static_cast<int>(std::floor(p.y * scale));
    for (int y = cy - 1; y <= cy + 1; ++y)
        for (int x = cx - 1; x <= cx + 1; ++x)
            most = std::max(most, image.getPixelAt(x, y).getFloatAlpha());
    return most;
}

juce::Point<float> polar(juce::Point<float> centre, float radius, float angle)
{
    return { centre.x + radius * std::sin(angle), centre.y - radius * std::cos(angle) };
}

const juce::Point<float> knobCentre { 60.0f, 60.0f };
} // namespace

TEST(KnobGeometry, StrokeUnitBodySizeAndFlutePhase)
{
    EXPECT_FLOAT_EQ(qn01::knob::strokeUnit(12.0f), 0.8f);
    EXPECT_FLOAT_EQ(qn01::knob::strokeUnit(48.0f), 2.0f);
    EXPECT_FLOAT_EQ(qn01::knob::strokeUnit(200.0f), 4.0f);

    EXPECT_EQ(qn01::knob::bodyPixelSize(5.0f, 1.0f), 32);
    EXPECT_EQ(qn01::knob::bodyPixelSize(33.0f, 1.0f), 132);
    EXPECT_EQ(qn01::knob::bodyPixelSize(33.0f, 2.0f), 264);
    EXPECT_EQ(qn01::knob::bodyPixelSize(33.0f, 1.5f), 198);
    EXPECT_EQ(qn01::knob::bodyPixelSize(300.0f, 2.0f), 2048);

    const float period = 2.0f * piF / 10.0f;
    for (int k = -3; k <= 3; ++k)
        EXPECT_EQ(qn01::knob::flutePhaseIndex(piF / 2.0f + static_cast<float>(k) * period), 0) << "k = " << k;
    EXPECT_EQ(qn01::knob::flutePhaseIndex(piF / 2.0f - 0.001f), 0) << "89.86 rounds to 90, which is phase 0";
    EXPECT_EQ(qn01::knob::flutePhaseIndex(piF / 2.0f + period / 2.0f), 45);
    EXPECT_EQ(qn01::knob::flutePhaseIndex(piF / 2.0f + period * 0.1f), 9);
    EXPECT_EQ(qn01::knob::flutePhaseIndex(piF / 2.0f - period * 0.1f), 81);
}

// 21 ticks over the travel, 5.2 .. 7.2 pixels outside the tick radius: the body radius for
// primary knobs, 0.86 of it for plain ones; the gain knob has none.
TEST(RotaryKnob, TicksSitOnTheirRadiusAtEveryScale)
{
    KnobView plain(Kind::plain), primary(Kind::primary), gain(Kind::gain);
    const float bodyRadius = 60.0f - 7.0f;
    const float plainTick = bodyRadius * 0.86f;
    const float tickWidthInk = 0.55f * 0.8f; // alpha 0.55 over a 0.8-pixel line

    for (float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        const auto plainImage = plain.render(0.5, scale);
        const auto primaryImage = primary.render(0.5, scale);
        const auto gainImage = gain.render(0.5, scale);

        // The middle tick points straight up.
        const float plainMiddle = 60.0f - (plainTick + 6.2f);
        EXPECT_NEAR(inkAcross(plainImage, scale, plainMiddle, 58.0f, 62.0f), tickWidthInk, 0.08f);
        EXPECT_NEAR(inkAcross(plainImage, scale, 60.0f - (plainTick + 8.0f), 58.0f, 62.0f), 0.0f, 0.02f);
        // Primary ticks run from 0.2 pixels beyond the top edge to 1.8 below it.
        EXPECT_NEAR(inkAcross(primaryImage, scale, 0.5f, 58.0f, 62.0f), tickWidthInk, 0.08f);
        EXPECT_NEAR(inkAcross(plainImage, scale, 0.5f, 58.0f, 62.0f), 0.0f, 0.02f);

        // The first tick at the start angle, and nothing half way to the second.
        const float halfStep = (endAngle - startAngle) / 40.0f;
        EXPECT_GT(maxAlphaAround(plainImage, scale, polar(knobCentre, plainTick + 6.2f, startAngle)), 0.3f);
        EXPECT_LT(maxAlphaAround(plainImage, scale, polar(knobCentre, plainTick + 6.2f, startAngle + halfStep)), 0.05f);
        EXPECT_GT(maxAlphaAround(primaryImage, scale, polar(knobCentre, bodyRadius + 6.2f, endAngle)), 0.3f);

        // Tick colour: the engraving at 55 %.
        const auto tick = kittest::pixelAt(plainImage, scale, polar(knobCentre, plainTick + 6.2f, 0.0f));
        ASSERT_GT(tick.getAlpha(), 0);
        EXPECT_LT(kittest::colourDistance(tick.withAlpha(1.0f), RackPalette::engraving), 12)
            << tick.toDisplayString(true);

        // The gain knob: none of those ticks, and its frame from the top-left corner.
        EXPECT_NEAR(inkAcross(gainImage, scale, 0.5f, 58.0f, 62.0f), 0.0f, 0.01f);
        EXPECT_LT(maxAlphaAround(gainImage, scale, polar(knobCentre, plainTick + 6.2f, startAngle)), 0.01f);
        EXPECT_EQ(kittest::pixelAt(gainImage, scale, { 29.67f, 29.67f }).getAlpha(), 255);
        EXPECT_EQ(kittest::pixelAt(gainImage, scale, { 62.0f, 62.0f }).getAlpha(), 0) << "43 x 1.38 = 59.34 pixels";
    }
}

// At each end of the range the pointer points at the end's angle: the bright pointer mark
// is there, and not at the other end.
TEST(RotaryKnob, PointerAtTheEndsOfTheRange)
{
    struct Case
    {
        Kind kind;
        const char* name;
        juce::Point<float> centre; // the turning centre
        float markRadius;          // a radius on the pointer's bright mark
        float litAtLeast;          // brightness of the mark
    };
    const float r = 53.0f;
    const float u = r / 24.0f;
    const float gainRadius = 17.7f * 1.38f;
    const Case cases[] = {
        { Kind::plain, "plain", knobCentre, 0.794f * r, 0.55f },
        { Kind::primary, "primary", { 60.0f, 60.0f - 0.6f * u }, 0.9025f * r, 0.55f },
        // The gain knob's painted index mark on its skirt, in the frame bank's light.
        { Kind::gain, "gain", { 29.67f, 29.67f }, 0.885f * gainRadius, 0.28f },
    };

    for (const auto& c : cases)
    {
        KnobView view(c.kind);
        for (float scale : { 1.0f, 2.0f })
        {
            SCOPED_TRACE(testing::Message() << c.name << " at scale " << scale);
            const auto atStart = view.render(0.0, scale);
            const auto atEnd = view.render(1.0, scale);
            const auto startMark = polar(c.centre, c.markRadius, startAngle);
            const auto endMark = polar(c.centre, c.markRadius, endAngle);

            const float startLit = kittest::brightness(kittest::pixelAt(atStart, scale, startMark));
            const float startUnlit = kittest::brightness(kittest::pixelAt(atEnd, scale, startMark));
            const float endLit = kittest::brightness(kittest::pixelAt(atEnd, scale, endMark));
            const float endUnlit = kittest::brightness(kittest::pixelAt(atStart, scale, endMark));
            EXPECT_GT(startLit, c.litAtLeast);
            EXPECT_GT(endLit, c.litAtLeast);
            EXPECT_GT(startLit - startUnlit, 0.25f) << startLit << " vs " << startUnlit;
            EXPECT_GT(endLit - endUnlit, 0.25f) << endLit << " vs " << endUnlit;
        }
    }
}

TEST(KnobShadow, DarkUnderTheKnobFadingOutwardsAndDropped)
{
    for (int kind : { 0, 1, 2 })
    {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        const int size = 200;
        const auto image = qn01::knob::renderKnobShadow(kind, size);
        ASSERT_EQ(image.getWidth(), size);
        // Image coordinates: 2.5 knob radii each way from the middle.
        const auto alphaAt = [&](float x, float y) {
            const int px = static_cast<int>((x / 2.5f + 1.0f) * 0.5f * size);
            const int py = static_cast<int>((y / 2.5f + 1.0f) * 0.5f * size);
            const auto c = image.getPixelAt(px, py);
            EXPECT_LT(std::max({ c.getRed(), c.getGreen(), c.getBlue() }), 1) << "shadows are black";
            return c.getFloatAlpha();
        };
        EXPECT_GT(alphaAt(0.0f, 0.0f), 0.45f);
        EXPECT_LT(alphaAt(2.45f, 2.45f), 0.02f);
        EXPECT_GT(alphaAt(0.0f, 1.1f), alphaAt(0.0f, -1.1f)) << "the shadow falls downwards";
        EXPECT_GT(alphaAt(0.0f, 0.5f), alphaAt(0.0f, 1.8f));
    }

    // The contact ring hugs the knob's edge except for the plain knob.
    const auto fluted = qn01::knob::renderKnobShadow(0, 500);
    const auto plain = qn01::knob::renderKnobShadow(2, 500);
    const int edge = static_cast<int>((-1.02f / 2.5f + 1.0f) * 250.0f);
    EXPECT_GT(fluted.getPixelAt(edge, 250).getFloatAlpha(), plain.getPixelAt(edge, 250).getFloatAlpha() + 0.2f);
}

TEST(KnobShadow, SamePixelsForAnyThreadCount)
{
    for (int kind : { 0, 1, 2 })
    {
        const auto single = knobtest::pixelBytes(qn01::knob::renderKnobShadow(kind, 301, 1));
        EXPECT_EQ(knobtest::pixelBytes(qn01::knob::renderKnobShadow(kind, 301, 5)), single) << "kind " << kind;
    }
}

// A faster shadow renderer must reproduce the images byte for byte: 64-bit FNV-1a of the
// pixels of every kind at a small, an odd and a large size.
TEST(KnobShadow, PixelsAreBitIdenticalToTheKnownImages)
{
    struct Known
    {
        int kind;
        int size;
        juce::uint64 fingerprint;
    };
    const Known known[] = { { 0, 128, 0xde6ebcdf8af98355ull }, { 1, 128, 0xf806fc8db48bc555ull },
                            { 2, 128, 0x6836d906e248d775ull }, { 0, 301, 0xe674dada5306efe0ull },
                            { 1, 301, 0x0e951ced8f7d896aull }, { 2, 301, 0x26b190037e34dd58ull },
                            { 0, 700, 0xc091c1d9cf90ea05ull }, { 1, 700, 0x64089b9bf3e5a485ull },
                            { 2, 700, 0xb250e6df26298dc5ull } };

    for (const auto& k : known)
    {
        juce::uint64 hash = 14695981039346656037ull;
        for (const auto byte : knobtest::pixelBytes(qn01::knob::renderKnobShadow(k.kind, k.size, 4)))
            hash = (hash ^ byte) * 1099511628211ull;
        EXPECT_EQ(hash, k.fingerprint) << "kind " << k.kind << ", size " << k.size;
    }
}

TEST(KnobShadow, RenderedOncePerKindAndSize)
{
    qn01::knob::ShadowCache cache;
    juce::Image canvas(juce::Image::ARGB, 100, 100, true);
    {
        juce::Graphics g(canvas);
        qn01::knob::drawKnobShadow(cache, g, { 50.0f, 50.0f }, 5.0f, qn01::knob::plainKnobShadow);
        qn01::knob::drawKnobShadow(cache, g, { 50.0f, 50.0f }, 5.0f, qn01::knob::plainKnobShadow);
        qn01::knob::drawKnobShadow(cache, g, { 50.0f, 50.0f }, 20.0f, qn01::knob::gainKnobShadow);
    }
    ASSERT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.count({ qn01::knob::plainKnobShadow, 128 }), 1u) << "radius 5 at scale 1 uses 128 pixels";
    EXPECT_EQ(cache.count({ qn01::knob::gainKnobShadow, 200 }), 1u);
    EXPECT_GT(canvas.getPixelAt(50, 50).getAlpha(), 100);
    EXPECT_EQ(canvas.getPixelAt(5, 5).getAlpha(), 0) << "a 20-pixel knob's shadow reaches 50 pixels out";
}
