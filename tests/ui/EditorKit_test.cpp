// The small shared editor pieces: the maker's links, their places and the redo icon.
#include "ui/editor/AboutLinks.h"
#include "ui/editor/EditorIcons.h"
#include "ui/editor/MakerLinks.h"
#include "ui/kit/RackLookAndFeel.h"
#include "ui/screen/ScreenTextButtons.h"

#include <gtest/gtest.h>

TEST(MakerLinks, AboutLinksPointAtTheMakersSite)
{
    const auto site = "https://" + qn01::makerWebHost();
    const struct
    {
        juce::URL url;
        juce::String expected;
    } cases[] = {
        { qn01::makeManualUrl("qn-01"), site + "/plugins/qn-01/manual" },
        { qn01::makeManualUrl("qn-02"), site + "/plugins/qn-02/manual" },
        { qn01::makeNoticesUrl(), site + "/notices" },
        { qn01::makeSupportUrl(), site + "/support" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.url.toString(true), c.expected);
        EXPECT_EQ(c.url.getDomain(), qn01::makerWebHost());
    }

    EXPECT_FALSE(qn01::makerWebHost().containsAnyOf("/: "));
    EXPECT_TRUE(qn01::makerSupportAddress().containsChar('@'));
    EXPECT_FALSE(qn01::makerSiteName().isEmpty());
}

TEST(EditorIcons, RedoIsTheUndoArrowMirroredLeftToRight)
{
    const auto undo = qn01::makeUndoIcon();
    const auto redo = qn01::makeRedoIcon();
    ASSERT_FALSE(undo.isEmpty()) << "the stand-in module has no undo_arrow.svg";

    const auto u = undo.getBounds();
    const auto r = redo.getBounds();
    EXPECT_FLOAT_EQ(r.getX(), -u.getRight());
    EXPECT_FLOAT_EQ(r.getY(), u.getY());
    EXPECT_FLOAT_EQ(r.getWidth(), u.getWidth());
    EXPECT_FLOAT_EQ(r.getHeight(), u.getHeight());

    // Point by point: inside the undo arrow exactly where the mirrored point is inside the
    // redo arrow; and the arrow is not symmetric, so the mirroring shows.
    int inside = 0;
    int asymmetric = 0;
    constexpr int steps = 24;
    for (int i = 0; i <= steps; ++i)
        for (int j = 0; j <= steps; ++j)
        {
            const float x = u.getX() + u.getWidth() * (static_cast<float>(i) + 0.5f) / (steps + 1);
            const float y = u.getY() + u.getHeight() * (static_cast<float>(j) + 0.5f) / (steps + 1);
            const bool inUndo = undo.contains(x, y);
            ASSERT_EQ(inUndo, redo.contains(-x, y)) << x << ", " << y;
            inside += inUndo ? 1 : 0;
            asymmetric += inUndo != undo.contains(u.getX() + u.getRight() - x, y) ? 1 : 0;
        }
    EXPECT_GT(inside, 20);
    EXPECT_GT(asymmetric, 10);

    // The save icon comes from its own artwork.
    const auto save = qn01::makeSaveIcon();
    ASSERT_FALSE(save.isEmpty());
    EXPECT_NE(save.getBounds(), u);
}

TEST(AboutLinks, PlacedLeftToRightByTheirCaptions)
{
    RackLookAndFeel lookAndFeel;
    qn01::screen::ScreenLink manual("Manual", "MANUAL", qn01::makeManualUrl("qn-01"));
    qn01::screen::ScreenLink notices("Notices", "NOTICES", qn01::makeNoticesUrl());
    qn01::screen::ScreenLink support("Support", "SUPPORT", qn01::makeSupportUrl());
    for (auto* link : { &manual, &notices, &support })
        link->font = lookAndFeel.monoFont(9.5f);
    qn01::placeAboutLinks({ &manual, &notices, &support });

    // Monospaced captions: 6, 7 and 7 letters.
    const int letter = juce::roundToInt(lookAndFeel.monoFont(9.5f).getStringWidthFloat("MMMMMMMMMM") / 10.0f * 7.0f);
    const int manualCaption = juce::roundToInt(manual.font.getStringWidthFloat("MANUAL"));
    EXPECT_EQ(manual.getBounds(), juce::Rectangle<int>(421, 144, manualCaption + 2, 18));
    EXPECT_EQ(notices.getBounds(), juce::Rectangle<int>(421 + manualCaption + 14, 144, letter + 2, 18));
    EXPECT_EQ(support.getBounds(), juce::Rectangle<int>(notices.getX() + letter + 14, 144, letter + 2, 18));
    EXPECT_GT(manualCaption, 20);
    EXPECT_LT(support.getRight(), 733); // inside the screen content

    // A missing link leaves no hole.
    qn01::placeAboutLinks({ &manual, nullptr, &support });
    EXPECT_EQ(support.getX(), notices.getX());
}
