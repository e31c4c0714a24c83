#include "KitTestSupport.h"

#include "ui/kit/RackLookAndFeel.h"

namespace
{
const juce::Rectangle<int> editorArea { 0, 0, 1160, 329 };
const juce::String shortTip = "Threshold";
const juce::String longTip = "Level above which the compressor starts to reduce gain; lower it for more compression.";

struct Placement : testing::Test
{
    RackLookAndFeel lookAndFeel;

    // The size of a tip's box, read off a placement that nothing constrains.
    juce::Rectangle<int> boxOf(const juce::String& text) const
    {
        return lookAndFeel.placeTooltip(text, { 100, 100 }, editorArea, {});
    }
};
} // namespace

TEST_F(Placement, ShortTipOpensAwayFromTheMousesSideOfTheArea)
{
    const auto box = boxOf(shortTip);
    const int w = box.getWidth(), h = box.getHeight();
    ASSERT_GT(w, 16);
    ASSERT_LT(w, 240);
    ASSERT_GT(h, 12);

    const struct
    {
        juce::Point<int> mouse;
        juce::Point<int> topLeft;
    } cases[] = {
        { { 100, 100 }, { 112, 112 } },                   // upper left: below right of the mouse
        { { 900, 100 }, { 900 - w - 12, 112 } },          // right half: to the left
        { { 100, 300 }, { 112, 300 - h - 12 } },          // lower half: above
        { { 900, 300 }, { 900 - w - 12, 300 - h - 12 } }, // both
        { { 580, 164 }, { 592, 176 } },                   // the middle itself counts as the first half
        { { 1150, 5 }, { 1150 - w - 12, 17 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(lookAndFeel.placeTooltip(shortTip, c.mouse, editorArea, {}),
                  juce::Rectangle<int>(c.topLeft.x, c.topLeft.y, w, h))
            << "mouse " << c.mouse.toString();
}

TEST_F(Placement, LongTipWrapsAt224PixelsInABox240Wide)
{
    // Wrapped lines end at a word, so the widest one may fall a few pixels short of 224.
    const auto box = boxOf(longTip);
    EXPECT_LE(box.getWidth(), 240);
    EXPECT_GE(box.getWidth(), 230);
    const auto oneLine = lookAndFeel.layoutTooltipText("x", 224.0f).getHeight();
    EXPECT_GT(box.getHeight(), 2.0f * oneLine + 12.0f) << "the long text wraps onto several lines";
    EXPECT_LE(lookAndFeel.layoutTooltipText(longTip, 224.0f).getWidth(), 224.0f);
}

TEST_F(Placement, NarrowAreaLimitsTheBoxAndKeepsItInside)
{
    const juce::Rectangle<int> narrow { 10, 20, 150, 300 };
    const auto box = lookAndFeel.placeTooltip(longTip, { 140, 30 }, narrow, {});
    EXPECT_LE(box.getWidth(), 150);
    EXPECT_GT(box.getWidth(), 120) << "the long text fills the narrow width";
    EXPECT_TRUE(narrow.contains(box)) << box.toString();

    // Near the bottom edge of a short area the box is pinned inside it.
    const juce::Rectangle<int> shortArea { 0, 0, 400, 40 };
    const auto pinned = lookAndFeel.placeTooltip(shortTip, { 10, 15 }, shortArea, {});
    EXPECT_EQ(pinned.getY(), std::max(40 - boxOf(shortTip).getHeight(), 0));
    EXPECT_EQ(pinned.getX(), 22);
}

// A hovered control the default box would cover: the box moves to its right, else its left,
// else below, else above; when none of those is free the default box stays.
TEST_F(Placement, StepsAsideFromTheHoveredControl)
{
    const auto box = boxOf(shortTip);
    const int w = box.getWidth(), h = box.getHeight();

    struct Case
    {
        const char* what;
        juce::Rectangle<int> area;
        juce::Point<int> mouse;
        juce::Rectangle<int> knob;
        juce::Rectangle<int> expected;
    };
    const Case cases[] = {
        { "right of the knob", editorArea, { 100, 100 }, { 90, 90, 60, 60 }, { 162, 112, w, h } },
        { "left when the right side is pinned back onto it",
          { 0, 0, 400, 329 },
          { 390, 100 },
          { 380 - 60, 90, 75, 60 },
          { 320 - w - 12, 112, w, h } },
        { "below when neither side is free",
          { 0, 0, w + 40, 329 },
          { 10, 20 },
          { 0, 10, w + 40, 40 },
          { 22, 62, w, h } },
        { "above when the knob sits at the bottom",
          { 0, 0, w + 40, 120 },
          { 10, 100 },
          { 0, 80, w + 40, 40 },
          { 22, 80 - h - 12, w, h } },
    };
    for (const auto& c : cases)
    {
        const auto placed = lookAndFeel.placeTooltip(shortTip, c.mouse, c.area, c.knob);
        EXPECT_FALSE(placed.intersects(c.knob)) << c.what;
        EXPECT_EQ(placed.getPosition(), c.expected.getPosition()) << c.what << ": " << placed.toString();
    }

    // A knob filling the whole area leaves no free place: the default box is used.
    const juce::Rectangle<int> smallArea { 0, 0, 200, 100 };
    EXPECT_EQ(lookAndFeel.placeTooltip(shortTip, { 20, 20 }, smallArea, smallArea),
              lookAndFeel.placeTooltip(shortTip, { 20, 20 }, smallArea, {}));
}

TEST_F(Placement, NoHostOrNothingHoveredKeepsTheDefaultBox)
{
    ASSERT_EQ(lookAndFeel.tooltipHost, nullptr);
    EXPECT_EQ(lookAndFeel.getTooltipBounds(shortTip, { 300, 200 }, editorArea),
              lookAndFeel.placeTooltip(shortTip, { 300, 200 }, editorArea, {}));
}
