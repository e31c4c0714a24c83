#include "KitTestSupport.h"

#include "ui/controls/PowerButton.h"
#include "ui/controls/ThumbSwitch.h"
#include "ui/kit/RackPalette.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
// (Mouse clicks need the real pointer over the switch: they are checked in the display suite.)

// A switch of the default style bound to a bool parameter as the editors bind theirs.
struct BoundSwitch
{
    explicit BoundSwitch(bool upIsOn) : thumb("Adaptive recovery", "ON", "OFF", upIsOn)
    {
        thumb.setSize(60, 72);
        attachment = std::make_unique<juce::ButtonParameterAttachment>(processor.parameter("adaptive"), thumb);
        thumb.onClick = [this] { ++clicks; };
    }

    bool parameterOn() { return processor.plainValue("adaptive") > 0.5f; }

    void settle()
    {
        for (int tick = 0; tick < 100 && thumb.isAnimating(); ++tick)
            thumb.advanceAnimation();
    }

    kittest::ControlsProcessor processor; // "adaptive" starts on
    qn01::ThumbSwitch thumb;
    std::unique_ptr<juce::ButtonParameterAttachment> attachment;
    int clicks = 0;
};

// Lamp centres of the default style: the plate's middle is 28.475, each lamp half a lever
// travel (5.425) above or below it.
const juce::Point<float> lowerLamp { 2.0f + 54.25f / 2.0f, 28.475f + 5.425f };
const juce::Point<float> upperLamp { 2.0f + 54.25f / 2.0f, 28.475f - 5.425f };
// A glowing lamp's hot core is its colour 60 % of the way to white, under the faint edge of
// the lever's shadow: bright, and of the lamp's hue.
::testing::AssertionResult glowsBlue(juce::Colour c)
{
    if (c.getBlue() > 190 && c.getBlue() > c.getRed() + 40)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << c.toDisplayString(true) << " is not a lit blue lamp";
}

::testing::AssertionResult glowsRed(juce::Colour c)
{
    if (c.getRed() > 190 && c.getRed() > c.getBlue() + 40)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << c.toDisplayString(true) << " is not a lit red lamp";
}
} // namespace

TEST(ThumbSwitch, KeysAndTheAccessibilityPressToggle)
{
    BoundSwitch bound(false); // up is off; the switch starts on, lever down
    auto& thumb = bound.thumb;
    ASSERT_TRUE(thumb.getToggleState());

    EXPECT_TRUE(thumb.keyPressed(juce::KeyPress(juce::KeyPress::spaceKey)));
    EXPECT_FALSE(thumb.getToggleState());
    EXPECT_TRUE(thumb.keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
    EXPECT_TRUE(thumb.getToggleState());
    EXPECT_TRUE(bound.parameterOn());

    EXPECT_TRUE(thumb.keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_FALSE(thumb.getToggleState()) << "up selects off when up is off";
    EXPECT_TRUE(thumb.keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_FALSE(thumb.getToggleState());
    EXPECT_TRUE(thumb.keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_TRUE(thumb.getToggleState());
    EXPECT_FALSE(thumb.keyPressed(juce::KeyPress('x')));

    // A programmatic click (what the accessibility press action does) toggles, once.
    const int clicksBefore = bound.clicks;
    thumb.triggerClick();
    ASSERT_TRUE(kittest::pumpUntil([&] { return bound.clicks > clicksBefore; }, 2000));
    EXPECT_FALSE(thumb.getToggleState());
    EXPECT_FALSE(bound.parameterOn());
    EXPECT_EQ(bound.clicks, clicksBefore + 1);

    // A state pushed by the host through the attachment is left alone.
    bound.processor.parameter("adaptive").setValueNotifyingHost(1.0f);
    EXPECT_TRUE(thumb.getToggleState());
    EXPECT_TRUE(bound.parameterOn());
}

TEST(ThumbSwitch, LeverSettlesAndItsTimerStops)
{
    BoundSwitch bound(true);
    auto& thumb = bound.thumb;
    bound.processor.parameter("adaptive").setValueNotifyingHost(0.0f);

    // The first paint shows the final position at once.
    kittest::snapshot(thumb, 1.0f);
    EXPECT_FLOAT_EQ(thumb.getLeverPosition(), 1.0f);
    EXPECT_FLOAT_EQ(thumb.getDownGlow(), 1.0f);
    EXPECT_FALSE(thumb.isAnimating());

    thumb.keyPressed(juce::KeyPress(juce::KeyPress::upKey));
    kittest::snapshot(thumb, 1.0f);
    EXPECT_TRUE(thumb.isAnimating());
    int ticks = 0;
    while (thumb.isAnimating() && ticks < 100)
    {
        thumb.advanceAnimation();
        ++ticks;
        EXPECT_NEAR(thumb.getUpGlow() + thumb.getDownGlow(), 1.0f, 1e-6f);
    }
    EXPECT_FALSE(thumb.isAnimating());
    EXPECT_GE(ticks, 15);
    EXPECT_LE(ticks, 20);
    EXPECT_EQ(thumb.getLeverPosition(), 0.0f);
    EXPECT_EQ(thumb.getUpGlow(), 1.0f);

    // Left to its real 60 Hz timer, a change settles by itself.
    thumb.keyPressed(juce::KeyPress(juce::KeyPress::downKey));
    kittest::snapshot(thumb, 1.0f);
    EXPECT_TRUE(kittest::pumpUntil([&] { return ! thumb.isAnimating(); }, 3000));
    EXPECT_EQ(thumb.getLeverPosition(), 1.0f);
}

// The lamp the lever uncovers glows: the lower (blue) one with the lever up, the upper
// (red) one with it down; a transparent lamp colour never glows.
TEST(ThumbSwitch, LampsShowThePosition)
{
    BoundSwitch bound(true);
    for (float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        bound.thumb.setToggleState(true, juce::dontSendNotification);
        bound.settle();
        auto image = kittest::snapshot(bound.thumb, scale);
        bound.settle();
        image = kittest::snapshot(bound.thumb, scale);
        EXPECT_TRUE(glowsBlue(kittest::pixelAt(image, scale, lowerLamp)));
        EXPECT_LT(kittest::brightness(kittest::pixelAt(image, scale, upperLamp)), 0.35f) << "covered by the lever";

        bound.thumb.setToggleState(false, juce::dontSendNotification);
        kittest::snapshot(bound.thumb, scale);
        bound.settle();
        image = kittest::snapshot(bound.thumb, scale);
        EXPECT_TRUE(glowsRed(kittest::pixelAt(image, scale, upperLamp)));
        EXPECT_LT(kittest::brightness(kittest::pixelAt(image, scale, lowerLamp)), 0.35f);

        // A lamp with no colour stays dark: only its housing and a faint reflection.
        bound.thumb.style.downLampColour = juce::Colours::transparentBlack;
        image = kittest::snapshot(bound.thumb, scale);
        const auto dark = kittest::pixelAt(image, scale, upperLamp + juce::Point<float>(0.0f, 0.8f));
        EXPECT_LT(kittest::brightness(dark), 0.1f) << dark.toDisplayString(true);
        bound.thumb.style.downLampColour = juce::Colour(0xffff3b3b);
    }
}

TEST(ThumbSwitch, NamesItselfForAccessibility)
{
    qn01::ThumbSwitch thumb("Sidechain source", "INT", "EXT", true);
    EXPECT_EQ(thumb.getTitle(), "Sidechain source");
    EXPECT_EQ(thumb.getDescription(), "Thumb switch. Up selects INT, down selects EXT.");
    EXPECT_TRUE(thumb.getWantsKeyboardFocus());
    EXPECT_FALSE(thumb.getClickingTogglesState());
}

// The power symbol: green with a glow when on, dark grey when off.
TEST(PowerButton, SymbolLightsWhenOn)
{
    pellic::bar::PowerButton power("On");
    EXPECT_EQ(power.getTitle(), "Power");
    power.roundLeft = true;
    power.setSize(48, 48);
    // Face 46.8 high: ring radius q = 5.85, stem from 6.9 to 1.05 above the centre (24, 24).
    const juce::Point<float> stem { 24.0f, 20.0f };
    const juce::Point<float> beside { 26.6f, 20.0f }; // outside the stroke, inside its glow

    for (float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        power.setToggleState(true, juce::dontSendNotification);
        const auto on = kittest::snapshot(power, scale);
        power.setToggleState(false, juce::dontSendNotification);
        const auto off = kittest::snapshot(power, scale);

        if (scale > 1.0f)
        {
            EXPECT_TRUE(kittest::pixelNear(on, 48, 40, RackPalette::powerGreen, 10));
            EXPECT_TRUE(kittest::pixelNear(off, 48, 40, RackPalette::shade2A, 10));
        }
        const auto lit = kittest::pixelAt(on, scale, stem);
        EXPECT_GT(lit.getGreen(), lit.getRed() + 60);
        const auto unlit = kittest::pixelAt(off, scale, stem);
        EXPECT_LT(std::abs(unlit.getGreen() - unlit.getRed()), 12);

        const auto glow = kittest::pixelAt(on, scale, beside);
        const auto plain = kittest::pixelAt(off, scale, beside);
        EXPECT_GT(glow.getGreen(), plain.getGreen() + 8) << "the glow stroke is three times as wide";

        // Rounded on both sides: the corners are cut; the middle of the face is the body.
        EXPECT_LT(on.getPixelAt(0, 0).getAlpha(), 120);
        EXPECT_LT(on.getPixelAt(on.getWidth() - 1, 0).getAlpha(), 120);
        EXPECT_EQ(kittest::pixelAt(on, scale, { 8.0f, 40.0f }).getAlpha(), 255);
    }

    // Square left corners when roundLeft is off.
    power.roundLeft = false;
    const auto square = kittest::snapshot(power, 1.0f);
    EXPECT_EQ(square.getPixelAt(0, 0).getAlpha(), 255);
    EXPECT_LT(square.getPixelAt(47, 0).getAlpha(), 120);
}

TEST(PowerButton, BodyGradientOfTheFace)
{
    // The face runs from shade20 at its top through shade19 to shade14 at its bottom.
    juce::Image image(juce::Image::ARGB, 60, 40, true);
    {
        juce::Graphics g(image);
        pellic::bar::PowerButton::drawBody(g, { 0.0f, 0.0f, 60.0f, 40.0f }, true);
    }
    const float top = 0.6f, height = 40.0f - 1.2f;
    EXPECT_TRUE(kittest::pixelNear(image, 30, static_cast<int>(top + height / 2.0f), RackPalette::shade19, 4));
    EXPECT_TRUE(kittest::pixelNear(
        image, 30, 4, RackPalette::shade20.interpolatedWith(RackPalette::shade19, (4.5f - top) / (height / 2.0f)), 4));
    EXPECT_TRUE(kittest::pixelNear(
        image, 30, 35,
        RackPalette::shade19.interpolatedWith(RackPalette::shade14, (35.5f - top - height / 2.0f) / (height / 2.0f)),
        4));
}
