/*
 * Tests the screen widgets mostly by rendering each one alone onto a transparent image and reading
 * pixel alpha as ink strength; the file also covers the file-name filter, the click shield's
 * deferred hide and the setting's drag range. render snapshots a widget at a chosen scale, and
 * alphaAt and maxAlphaIn read it back in component coordinates. Most rendering tests repeat at 1x
 * and 2x, so the same component coordinates must hold at both pixel densities.
 */
#include "KitTestSupport.h"
#include "ScreenArtworkFiles.h"

#include "shared/PresetPaths.h"
#include "ui/kit/RackPalette.h"
#include "ui/screen/ScreenButtons.h"
#include "ui/screen/ScreenControls.h"
#include "ui/screen/ScreenTextButtons.h"

namespace
{
using namespace qn01::screen;

// A widget alone on a transparent image: the pixel alpha is the ink strength.
juce::Image render(juce::Component& c, float scale)
{
    // The scale multiplies the image size, so a 14 x 30 arrow rendered at 2x becomes a 28 x 60
    // image.
    return c.createComponentSnapshot(c.getLocalBounds(), true, scale);
}

int alphaAt(const juce::Image& image, float scale, float x, float y)
{
    return kittest::pixelAt(image, scale, { x, y }).getAlpha();
}

// The strongest ink in a rectangle of component coordinates.
int maxAlphaIn(const juce::Image& image, float scale, juce::Rectangle<float> area)
{
    // Starting at 0 means an empty or fully clipped area reports no ink, which the "none outside"
    // checks rely on.
    int best = 0;
    // Scales the area to image pixels and clips it to the image: { 15.5, 0, 14.5, 17 } at 2x
    // covers columns 31 to 59 and rows 0 to 33.
    const auto r = (area * scale).toNearestInt().getIntersection(image.getBounds());
    for (int y = r.getY(); y < r.getBottom(); ++y)
        for (int x = r.getX(); x < r.getRight(); ++x)
            best = std::max(best, static_cast<int>(image.getPixelAt(x, y).getAlpha()));
    return best;
}

TEST(ScreenInk, StrengthFollowsEnabledLitOverAndDown)
{
    struct Case
    {
        bool enabled, lit, over, down;
        float alpha;
    };
    // Disabled wins over everything at 0.25; lit or down gives full ink; hover alone gives 0.9;
    // idle gives 0.68.
    const Case cases[] = {
        { false, true, true, true, 0.25f }, { true, true, false, false, 1.0f },   { true, false, false, true, 1.0f },
        { true, false, true, false, 0.9f }, { true, false, false, false, 0.68f },
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(inkAlpha(c.enabled, c.lit, c.over, c.down), c.alpha) << c.enabled << c.lit << c.over << c.down;
}

// The page arrow's middle is solid ink at the strength of the button's state, at 1x and 2x.
TEST(ScreenInk, ArrowDrawnAtStateStrength)
{
    struct Case
    {
        bool enabled, lit;
        juce::Button::ButtonState state;
        float alpha;
    };
    const Case cases[] = {
        { true, false, juce::Button::buttonNormal, 0.68f }, { true, false, juce::Button::buttonOver, 0.9f },
        { true, false, juce::Button::buttonDown, 1.0f },    { true, true, juce::Button::buttonNormal, 1.0f },
        { false, true, juce::Button::buttonNormal, 0.25f },
    };
    for (float scale : { 1.0f, 2.0f })
        for (const auto& c : cases)
        {
            ArrowButton arrow("Next page", true);
            arrow.setBounds(0, 0, 14, 30);
            arrow.setEnabled(c.enabled);
            arrow.lit = c.lit;
            arrow.setState(c.state);
            const auto image = render(arrow, scale);
            // An idle arrow expects 0.68 x 255 = 173.4 in its middle, within 3 levels.
            EXPECT_NEAR(alphaAt(image, scale, 6.5f, 15.0f), c.alpha * 255.0f, 3.0f) << "scale " << scale;
            EXPECT_EQ(alphaAt(image, scale, 1.0f, 2.0f), 0);
            // The alpha is forced to opaque first, so only the ink's hue is compared with
            // screenInk.
            EXPECT_TRUE(kittest::colourDistance(kittest::pixelAt(image, scale, { 6.5f, 15.0f }).withAlpha(1.0f),
                                                RackPalette::screenInk)
                        <= 6);
        }
}

TEST(ScreenInk, ABButtonShowsItsSlotFullAndTheOtherDimmed)
{
    for (float scale : { 1.0f, 2.0f })
    {
        ABButton ab;
        ab.setBounds(0, 0, 30, 20);
        ab.shownSlot = 1;
        const auto image = render(ab, scale);
        // "B" and its underline in full ink, "A" at 0.68 x 0.7 = 0.476.
        // Glyph edges are smoothed, so the strongest pixel of a letter is near its ink strength.
        EXPECT_GE(maxAlphaIn(image, scale, { 15.5f, 0.0f, 14.5f, 17.0f }), 235);
        // The dimmed "A" peaks near 0.476 x 255, about 121; the lower bound of 105 allows for
        // smoothing pulling the brightest pixel down.
        const auto a = maxAlphaIn(image, scale, { 0.0f, 0.0f, 14.0f, 20.0f });
        EXPECT_LE(a, 122);
        EXPECT_GE(a, 105);
        // Row 18.6 is the underline; it is solid only under the shown slot's half.
        EXPECT_EQ(alphaAt(image, scale, 22.5f, 18.6f), 255);
        EXPECT_EQ(alphaAt(image, scale, 7.5f, 18.6f), 0) << "no underline under the hidden slot";
    }
}

TEST(ScreenInk, DropDownChoiceWithoutTextDrawsArrowAndShortDashes)
{
    for (float scale : { 1.0f, 2.0f })
    {
        ScreenChoice choice("Preset folder", "FOLDER");
        choice.setBounds(0, 0, 120, 16);
        choice.dropDownStyle = true;
        const auto image = render(choice, scale);
        // With no text, the arrow sits at x + 10 and dashes stop before x + 14.
        EXPECT_GT(alphaAt(image, scale, 10.0f, 7.5f), 100) << "arrow at x + 10";
        EXPECT_GT(maxAlphaIn(image, scale, { 12.0f, 14.0f, 1.0f, 2.0f }), 25) << "last dash at x + 12";
        EXPECT_EQ(maxAlphaIn(image, scale, { 14.5f, 13.0f, 100.0f, 3.0f }), 0) << "no dash from x + 14 on";
    }
}

TEST(ScreenInk, IconButtonWithEmptyIconDrawsOnlyItsLitMark)
{
    // Seven bytes of non-XML give an empty path, so the button has only its lit mark to draw.
    IconButton icon("Save", qn01::pathFromSvgData("not xml", 7), true);
    icon.setBounds(0, 0, 20, 20);
    EXPECT_TRUE(icon.icon.isEmpty());
    EXPECT_EQ(maxAlphaIn(render(icon, 1.0f), 1.0f, { 0, 0, 20, 20 }), 0);
    icon.lit = true;
    const auto image = render(icon, 2.0f);
    // The lit mark sits on the bottom row, and the rows above 16 stay empty.
    EXPECT_EQ(alphaAt(image, 2.0f, 10.0f, 18.6f), 255);
    EXPECT_EQ(maxAlphaIn(image, 2.0f, { 0, 0, 20, 16 }), 0);
}

TEST(ScreenIcons, CommittedIconsParseAndFillTheirButton)
{
    for (const auto* file : { "undo_arrow.svg", "Save.svg" })
    {
        const auto data = screentest::artworkFile("qn01", file);
        const auto path = qn01::pathFromSvgData(static_cast<const char*>(data.getData()), screentest::sizeOf(data));
        ASSERT_FALSE(path.isEmpty()) << file;
        IconButton icon(file, path, true);
        icon.setBounds(0, 0, 20, 20);
        icon.lit = true;
        const auto image = render(icon, 2.0f);
        // Fitted into 14 x 11 around the centre: ink near the centre, none outside the box.
        EXPECT_GT(maxAlphaIn(image, 2.0f, { 6, 6, 8, 6 }), 120) << file;
        // The 14-wide box centred in 20 starts at x 3, so the strip from 0 to 2.5 must stay clear.
        EXPECT_EQ(maxAlphaIn(image, 2.0f, { 0, 0, 2.5f, 16 }), 0) << file;
    }
}

TEST(FileNameFilter, KeepsEachInsertionUsableAsAFileName)
{
    struct Case
    {
        const char* present;
        bool selectAll;
        const char* typed;
        const char* inserted;
    };
    const juce::String fiftyEight = juce::String::repeatedString("n", 58);
    const juce::String sixty = juce::String::repeatedString("n", 60);
    const juce::String seventy = juce::String::repeatedString("m", 70);
    const juce::String sixtyM = juce::String::repeatedString("m", 60);
    // Forbidden characters are dropped, and a tab or a line break becomes a space. The length is
    // capped at 60: 58 present plus "12345" keeps "12". With everything selected, 70 typed
    // characters replace the text and are cut to 60.
    const Case cases[] = {
        { "", false, "a/b\\c:d*e?f\"g<h>i|j", "abcdefghij" },
        { "", false, "/", "" },
        { "", false, "x\ty\r\nz", "x y  z" },
        { fiftyEight.toRawUTF8(), false, "12345", "12" },
        { sixty.toRawUTF8(), false, "1", "" },
        { sixty.toRawUTF8(), true, seventy.toRawUTF8(), sixtyM.toRawUTF8() },
        { "", false, "..", ".." },
    };
    for (const auto& c : cases)
    {
        ScreenTextField field("Preset name");
        field.setText(c.present, false);
        if (c.selectAll)
            field.selectAll();
        else
            field.moveCaretToEnd();
        EXPECT_EQ(field.filter.filterNewText(field, c.typed), juce::String(c.inserted)) << c.typed;
    }

    // Installed on the field: a pasted text goes through it.
    ScreenTextField field("Preset name");
    // Slash, colon and quotes are removed and the spaces kept, giving "KickSnare Tight".
    field.insertTextAtCaret("Kick/Snare: \"Tight\"");
    EXPECT_EQ(field.getText(), "KickSnare Tight");
}

// The filter works per insertion, so a name of dots gets through it; the save flows refuse
// it where they build the file path.
TEST(FileNameFilter, DotNamesAreRefusedWhereTheSavePathIsBuilt)
{
    ScreenTextField field("Preset name");
    field.insertTextAtCaret("..");
    ASSERT_EQ(field.getText(), "..");
    EXPECT_FALSE(korvale::isSafePresetName(field.getText()));
    // A refused name yields a default-constructed File rather than a path.
    EXPECT_EQ(korvale::presetSaveTarget(juce::File::getSpecialLocation(juce::File::tempDirectory), {}, field.getText(),
                                        ".qn01preset"),
              juce::File());
}

TEST(ClickShield, HideLaterHidesTheShieldOnlyWhileItExists)
{
    std::function<void()> hide;
    {
        ClickShield shield;
        shield.setVisible(true);
        // The copied function outlives the shield; the final call after the scope must do nothing.
        hide = shield.hideLater;
        hide();
        EXPECT_FALSE(shield.isVisible());
        bool self = false, children = true;
        // The shield takes clicks itself but passes none to children.
        shield.getInterceptsMouseClicks(self, children);
        EXPECT_TRUE(self);
        EXPECT_FALSE(children);
    }
    hide(); // the shield is gone: nothing happens
}

TEST(ScreenSetting, ShowsItsValueAsPercentAndDragsOverTheWholeRangeIn220Pixels)
{
    ScreenSetting setting("Meter speed", "SPEED", 50.0);
    setting.setRange(0.0, 100.0);
    setting.setBounds(0, 0, 120, 16);
    setting.setValue(0.0);
    // The full 0..100 range spans 220 pixels, so dragging up from y 300 to y 80 moves the value
    // from 0 to about 100. A double-click returns the 50 given at construction.
    EXPECT_EQ(setting.getMouseDragSensitivity(), 220);
    EXPECT_EQ(setting.getDoubleClickReturnValue(), 50.0);
    kittest::dragWith(setting, { 60.0f, 300.0f }, { 60.0f, 80.0f }, kittest::leftButton);
    EXPECT_NEAR(setting.getValue(), 100.0, 1.0);
}
} // namespace
