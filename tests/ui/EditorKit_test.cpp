// The small shared editor pieces: the maker's links and the redo icon.
#include "ui/editor/EditorIcons.h"
#include "ui/editor/MakerLinks.h"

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
}
