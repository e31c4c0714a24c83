/*
 * Checks the A/B slot helpers on a bare juce::ValueTree. Replacing one slot's sound leaves the
 * other slot alone and undoes as one step. Slot numbers stored as text are read back, and the live
 * slot falls back to A for any stored value but 1.
 */
#include "shared/ABSlots.h"

#include <gtest/gtest.h>

namespace
{
juce::ValueTree soundWith(double level)
{
    juce::ValueTree sound(korvale::ab::soundType());
    sound.setProperty("level", level, nullptr);
    return sound;
}

TEST(ABSlots, ReplacingASlotKeepsTheOtherAndUndoesAsOne)
{
    juce::ValueTree state("State");
    juce::UndoManager undo;
    korvale::ab::replaceSlot(state, korvale::ab::slotA, soundWith(1.0), &undo);
    korvale::ab::replaceSlot(state, korvale::ab::slotB, soundWith(2.0), &undo);
    // Closes the transaction that set up both slots, so the undo below takes back only the third
    // replacement.
    undo.beginNewTransaction();

    korvale::ab::replaceSlot(state, korvale::ab::slotA, soundWith(3.0), &undo);
    ASSERT_EQ(state.getNumChildren(), 2);
    EXPECT_EQ(static_cast<double>(korvale::ab::findSlot(state, korvale::ab::slotA)["level"]), 3.0);
    EXPECT_EQ(static_cast<double>(korvale::ab::findSlot(state, korvale::ab::slotB)["level"]), 2.0);

    undo.undo();
    // There are still two children after the undo, because the replacement swapped slot A's child
    // instead of adding one beside it.
    ASSERT_EQ(state.getNumChildren(), 2);
    EXPECT_EQ(static_cast<double>(korvale::ab::findSlot(state, korvale::ab::slotA)["level"]), 1.0);
}

TEST(ABSlots, SlotsReadFromDocumentsAsTextAndAnythingButBIsA)
{
    // A restored document holds texts; an unreadable slot belongs to neither.
    juce::ValueTree state("State");
    state.appendChild(juce::ValueTree("ABSound", { { "slot", "1" }, { "level", 5 } }), nullptr);
    state.appendChild(juce::ValueTree("ABSound", { { "slot", "one" }, { "level", 6 } }), nullptr);
    // The slot stored as the text "1" is found as slot B, and "one" reads as neither slot, so a
    // lookup of A finds no child.
    EXPECT_EQ(static_cast<int>(korvale::ab::findSlot(state, korvale::ab::slotB)["level"]), 5);
    EXPECT_FALSE(korvale::ab::findSlot(state, korvale::ab::slotA).isValid());

    EXPECT_EQ(korvale::ab::liveSlot(state), korvale::ab::slotA);
    // Only a stored 1 makes B live; 0, 2 and -1 all read back as A.
    for (const auto& [stored, live] : { std::pair { juce::var(1), korvale::ab::slotB },
                                        { juce::var(0), korvale::ab::slotA },
                                        { juce::var(2), korvale::ab::slotA },
                                        { juce::var(-1), korvale::ab::slotA } })
    {
        korvale::ab::setLiveSlot(state, static_cast<int>(stored), nullptr);
        EXPECT_EQ(korvale::ab::liveSlot(state), live) << stored.toString();
    }
}
} // namespace
