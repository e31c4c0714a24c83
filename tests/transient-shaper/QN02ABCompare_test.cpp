/*
 * Tests A/B compare on a QN02Processor: switchAB, copyAB and applySound, and how undo and redo
 * treat them. A sound is captured as a "QN02Sound" tree of 17 properties, leaving out bypass,
 * delta and safetyClip. The two slots are stored as "ABSound" children of the parameter state, so
 * undo and redo carry them like any other state change.
 */
#include "QN02TestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace qn02::test;

class QN02ABTest : public testing::Test
{
protected:
    // Counts only direct children of the state tree with that type. Checking for exactly two shows
    // that a switch or copy replaced a slot instead of adding another.
    int soundCount(const char* type) const
    {
        int count = 0;
        for (const auto& child : processor.parameters.state)
            count += child.hasType(type) ? 1 : 0;
        return count;
    }

    QN02Processor processor;
};

TEST_F(QN02ABTest, TheFirstSwitchSeedsBothSlotsAndMovesNothing)
{
    setUnusualValues(processor);
    const auto before = processor.captureSound();
    EXPECT_EQ(before.getType().toString(), "QN02Sound");
    EXPECT_EQ(before.getNumProperties(), 17);
    EXPECT_FALSE(before.hasProperty("bypass") || before.hasProperty("delta") || before.hasProperty("safetyClip"));

    // The first switch stores the live sound in both slots, so B starts as a copy of A and no
    // parameter moves.
    processor.switchAB();
    EXPECT_EQ(processor.getABSlot(), 1);
    EXPECT_TRUE(processor.captureSound().isEquivalentTo(before));
    EXPECT_EQ(soundCount("ABSound"), 2);
    const auto stored = processor.parameters.state.getChildWithName("ABSound");
    // A stored slot holds the 17 sound properties plus a trailing "slot" property.
    EXPECT_EQ(stored.getNumProperties(), 18);
    EXPECT_EQ(stored.getPropertyName(17).toString(), "slot");
    EXPECT_EQ(processor.undoManager.getUndoDescription(), "A/B");
}

TEST_F(QN02ABTest, EachSlotKeepsTheLastSoundHeardInIt)
{
    setPlain(processor, "strike", 3.0f);
    setPlain(processor, "delta", 1.0f);
    processor.switchAB(); // B live, same sound
    setPlain(processor, "strike", -5.0f);
    setPlain(processor, "focus", 2.0f);
    setPlain(processor, "safetyClip", 1.0f);

    processor.switchAB(); // back to A
    EXPECT_EQ(processor.getABSlot(), 0);
    EXPECT_EQ(plain(processor, "strike"), 3.0f);
    EXPECT_EQ(plain(processor, "focus"), 0.0f);
    // delta and safetyClip are not part of a sound, so the value set while B was live stays after
    // switching back to A.
    EXPECT_EQ(plain(processor, "delta"), 1.0f); // switches a sound leaves alone stay
    EXPECT_EQ(plain(processor, "safetyClip"), 1.0f);

    processor.switchAB();
    EXPECT_EQ(plain(processor, "strike"), -5.0f);
    EXPECT_EQ(plain(processor, "focus"), 2.0f);
}

TEST_F(QN02ABTest, UndoRevertsASwitchAsOneStepAndRedoRepeatsIt)
{
    setPlain(processor, "tail", 6.0f);
    processor.switchAB();
    setPlain(processor, "tail", -6.0f);
    // Closes the tail change as its own transaction, so the undo below reverts only the switch.
    processor.undoManager.beginNewTransaction();
    const auto beforeSwitch = processor.parameters.state.createCopy();

    processor.switchAB();
    EXPECT_EQ(plain(processor, "tail"), 6.0f);
    processor.undoManager.undo();
    EXPECT_EQ(plain(processor, "tail"), -6.0f);
    EXPECT_EQ(processor.getABSlot(), 1);
    // Equivalence of the whole state tree shows the undo restored the stored slots as well as the
    // live values.
    EXPECT_TRUE(processor.parameters.state.isEquivalentTo(beforeSwitch));

    processor.undoManager.redo();
    EXPECT_EQ(plain(processor, "tail"), 6.0f);
    EXPECT_EQ(processor.getABSlot(), 0);
}

TEST_F(QN02ABTest, CopyOverwritesTheOtherSlotAndUndoBringsItBack)
{
    setPlain(processor, "drive", 10.0f);
    processor.switchAB();
    processor.switchAB(); // A live, B holds drive 10
    setPlain(processor, "drive", 40.0f);

    processor.copyAB();
    EXPECT_EQ(processor.undoManager.getUndoDescription(), "Copy A/B");
    EXPECT_EQ(processor.getABSlot(), 0);
    // Copying overwrites the other slot's child, so there are still two.
    EXPECT_EQ(soundCount("ABSound"), 2);
    processor.switchAB();
    EXPECT_EQ(plain(processor, "drive"), 40.0f);

    // Switching to B after both undos shows the slot holds drive 10 again.
    processor.undoManager.undo(); // the switch
    processor.undoManager.undo(); // the copy
    processor.switchAB();
    EXPECT_EQ(plain(processor, "drive"), 10.0f);
}

TEST_F(QN02ABTest, StoredSoundsAreClampedAndUnreadableValuesSkipped)
{
    setPlain(processor, "body", -2.0f);
    juce::ValueTree sound("QN02Sound");
    sound.setProperty("strike", "99", nullptr);
    sound.setProperty("body", "soft", nullptr);
    sound.setProperty("bypass", 1, nullptr);
    sound.setProperty("tailTime", 10.0, nullptr);
    processor.applySound(sound);

    // "99" is read and clamped to strike's upper end of 12. tailTime 10 is raised to its lower end
    // of 50. "soft" cannot be read, so body keeps -2, and bypass is not a sound property, so it
    // stays 0.
    EXPECT_EQ(plain(processor, "strike"), 12.0f);
    EXPECT_EQ(plain(processor, "body"), -2.0f);
    EXPECT_EQ(plain(processor, "tailTime"), 50.0f);
    EXPECT_EQ(plain(processor, "bypass"), 0.0f);
}
} // namespace
