/*
 * Checks the rack look-and-feel through its outputs. These are the colour ids it sets, the fonts
 * it returns for buttons, alert windows and popup menus, and the frame bank and body cache shared
 * by every instance. It also checks pixels of a text button's background and of a tooltip drawn
 * through it. The pixel tests render with kittest::snapshot at scales 1 and 2 and multiply
 * component coordinates by the scale before comparing colours with pixelNear.
 */
#include "KitTestSupport.h"

#include "ui/kit/RackLookAndFeel.h"
#include "ui/kit/RackPalette.h"

using kittest::pixelNear;

// Each pair is a colour id and the colour the look-and-feel must return for it; a failure prints
// the id in hex.
TEST(RackLookAndFeel, SetsTheRackColourIds)
{
    RackLookAndFeel lookAndFeel;
    const std::pair<int, juce::Colour> expected[] = {
        { juce::Slider::textBoxTextColourId, RackPalette::engraving },
        { juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack },
        { juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack },
        { juce::Label::textColourId, juce::Colour(0xff262b2e) },
        { juce::ToggleButton::textColourId, juce::Colour(0xff262b2e) },
        { juce::TextButton::textColourOffId, juce::Colour(0xffdbe1e4) },
        { juce::TextButton::textColourOnId, juce::Colour(0xff71cee9) },
        { juce::ComboBox::backgroundColourId, juce::Colour(0xff24292b) },
        { juce::ComboBox::textColourId, juce::Colour(0xffe2e5e7) },
        { juce::ComboBox::outlineColourId, juce::Colour(0xff111517) },
    };
    for (const auto& [id, colour] : expected)
        EXPECT_EQ(lookAndFeel.findColour(id), colour) << "colour id " << std::hex << id;
}

// A button height of 21 gives a 9.5 font and 22 gives 12, so the switch lies between them. The
// popup menu font must use the same typeface as monoFont.
TEST(RackLookAndFeel, FontSizesOfButtonsAlertsAndMenus)
{
    RackLookAndFeel lookAndFeel;
    juce::TextButton button;
    // 21 pixels is still a small button.
    EXPECT_FLOAT_EQ(lookAndFeel.getTextButtonFont(button, 21).getHeight(), 9.5f);
    EXPECT_FLOAT_EQ(lookAndFeel.getTextButtonFont(button, 22).getHeight(), 12.0f);
    EXPECT_FLOAT_EQ(lookAndFeel.getAlertWindowTitleFont().getHeight(), 14.0f);
    EXPECT_FLOAT_EQ(lookAndFeel.getAlertWindowMessageFont().getHeight(), 12.0f);
    EXPECT_FLOAT_EQ(lookAndFeel.getAlertWindowFont().getHeight(), 11.0f);
    EXPECT_FLOAT_EQ(lookAndFeel.getPopupMenuFont().getHeight(), 12.0f);
    EXPECT_EQ(lookAndFeel.getPopupMenuFont().getTypefaceName(), lookAndFeel.monoFont(12.0f).getTypefaceName());
}

// Other holders may already share the frame bank, so use_count is compared with its value for one
// instance. It rises by one while a second instance lives and falls back when that instance is
// destroyed.
TEST(RackLookAndFeel, EveryLookAndFeelSharesTheModulesFrameBankAndBodyCache)
{
    RackLookAndFeel first;
    const auto usersWithOne = first.getFrameBank().use_count();
    {
        RackLookAndFeel second;
        EXPECT_EQ(second.getFrameBank(), first.getFrameBank());
        EXPECT_EQ(first.getFrameBank().use_count(), usersWithOne + 1);
        EXPECT_EQ(&second.getBodyCache(), &first.getBodyCache());
    }
    EXPECT_EQ(first.getFrameBank().use_count(), usersWithOne);
    ASSERT_NE(first.getFrameBank(), nullptr);
}

// The plain button background: a vertical gradient from a state colour to ff171b1e inside
// a dark one-pixel outline, both inset by half a pixel.
TEST(RackLookAndFeel, ButtonBackgroundPerState)
{
    RackLookAndFeel lookAndFeel;
    juce::TextButton button;
    // The button draws through this look-and-feel until the pointer is cleared at the end, which
    // happens before the look-and-feel goes out of scope.
    button.setLookAndFeel(&lookAndFeel);
    // A height of 41 puts the inner bottom edge, after the half-pixel inset, at 40.5.
    button.setSize(80, 41);

    const juce::Colour bottom(0xff171b1e);
    const struct
    {
        juce::Button::ButtonState state;
        juce::Colour top;
    } cases[] = { { juce::Button::buttonNormal, juce::Colour(0xff30373b) },
                  { juce::Button::buttonOver, juce::Colour(0xff3b4348) },
                  { juce::Button::buttonDown, juce::Colour(0xff161c1f) } };

    for (const auto& c : cases)
    {
        button.setState(c.state);
        for (float scale : { 1.0f, 2.0f })
        {
            SCOPED_TRACE(testing::Message() << "state " << c.state << " scale " << scale);
            const auto image = kittest::snapshot(button, scale);
            const int s = static_cast<int>(scale);
            // The gradient runs from y = 0 to the inner bottom (40.5): sample near both ends.
            const float nearTop = 2.5f, nearBottom = 38.5f;
            // The expected colour mixes the state colour towards the bottom colour by y / 40.5.
            // That is about 0.062 at y = 2.5 and 0.951 at y = 38.5; at scale 2 those rows are
            // pixels 5 and 77.
            EXPECT_TRUE(pixelNear(image, 40 * s, static_cast<int>(nearTop * scale),
                                  c.top.interpolatedWith(bottom, nearTop / 40.5f)));
            EXPECT_TRUE(pixelNear(image, 40 * s, static_cast<int>(nearBottom * scale),
                                  c.top.interpolatedWith(bottom, nearBottom / 40.5f)));
            // Outline along the top edge; nothing outside the rounded corner.
            EXPECT_TRUE(pixelNear(image, 40 * s, 0, juce::Colour(0xff101416), 12));
            // The top-left corner pixel lies outside the rounded outline, so it stays mostly
            // transparent.
            EXPECT_LT(image.getPixelAt(0, 0).getAlpha(), 100);
        }
    }
    button.setLookAndFeel(nullptr);
}

// The tooltip is a dark box with a darker one-pixel frame.
TEST(RackLookAndFeel, TooltipBoxAndFrame)
{
    RackLookAndFeel lookAndFeel;
    // A component whose paint() draws the tooltip at its full size, so a snapshot of it captures
    // the tooltip alone.
    struct TooltipView : juce::Component
    {
        explicit TooltipView(RackLookAndFeel& l) : lf(l) {}
        void paint(juce::Graphics& g) override { lf.drawTooltip(g, "Threshold", getWidth(), getHeight()); }
        RackLookAndFeel& lf;
    } view(lookAndFeel);
    view.setSize(120, 30);

    for (float scale : { 1.0f, 2.0f })
    {
        const auto image = kittest::snapshot(view, scale);
        const int s = static_cast<int>(scale);
        // The left and right frame columns at mid height: x = 0, and x = 119 at scale 1 or 238 at
        // scale 2.
        EXPECT_TRUE(pixelNear(image, 0, 15 * s, juce::Colour(0xff0f1316), 2));
        EXPECT_TRUE(pixelNear(image, 119 * s, 15 * s, juce::Colour(0xff0f1316), 2));
        // Away from the text (which starts at x = 8, about 5 pixels high above and below the middle).
        EXPECT_TRUE(pixelNear(image, 115 * s, 3 * s, juce::Colour(0xff1d2225), 2));
        EXPECT_TRUE(pixelNear(image, 115 * s, 26 * s, juce::Colour(0xff1d2225), 2));
    }
}
