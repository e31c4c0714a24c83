/*
 * Exercises QN01Processor's A/B compare: switchAB, copyAB and applySound, along with their undo
 * and redo steps. Parameters are read and set in plain units through plain and setPlain. Stored
 * sounds are counted as ABSound children of the parameter state. The tests show that the first
 * switch fills both slots, that each slot keeps its last sound, and that bypass stays out of
 * stored sounds. They also show that stored values are clamped or skipped, and that undo and redo
 * treat a switch as one named step.
 */
#include "QN01TestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace qn01::test;

// Counts only the direct children of the state tree whose type is ABSound, which is where the
// slots are kept.
int storedSounds(QN01Processor& processor)
{
    int count = 0;
    for (const auto& child : processor.parameters.state)
        count += child.hasType("ABSound") ? 1 : 0;
    return count;
}

TEST(QN01ABCompare, TheFirstSwitchSeedsBothSlotsWithTheLiveSound)
{
    QN01Processor processor;
    EXPECT_FALSE(processor.getABSlot());
    setPlain(processor, "threshold", -20.0f);

    processor.switchAB();
    EXPECT_TRUE(processor.getABSlot());
    EXPECT_EQ(storedSounds(processor), 2);
    EXPECT_EQ(plain(processor, "threshold"), -20.0f);
    // The switch is an undoable step named "A/B".
    EXPECT_EQ(processor.undoManager.getUndoDescription(), "A/B");

    // The slots are found by their slot property, 0 for A and 1 for B.
    const auto a = processor.parameters.state.getChildWithProperty("slot", 0);
    const auto b = processor.parameters.state.getChildWithProperty("slot", 1);
    ASSERT_TRUE(a.isValid() && b.isValid());
    // 23 properties: 22 parameters without bypass, plus the slot.
    EXPECT_EQ(a.getNumProperties(), 23); // 22 parameters without bypass, and the slot
    EXPECT_FALSE(a.hasProperty("bypass"));
    EXPECT_TRUE(a.hasProperty("safetyClip"));
    EXPECT_EQ(static_cast<double>(a["threshold"]), -20.0);
    EXPECT_EQ(static_cast<double>(b["threshold"]), -20.0);
}

TEST(QN01ABCompare, EachSlotKeepsTheLastSoundHeardInIt)
{
    QN01Processor processor;
    setPlain(processor, "threshold", -20.0f);
    processor.switchAB();                     // B, a copy of A
    setPlain(processor, "threshold", -40.0f); // B changes
    processor.switchAB();                     // A again
    EXPECT_FALSE(processor.getABSlot());
    EXPECT_EQ(plain(processor, "threshold"), -20.0f);
    processor.switchAB();
    EXPECT_TRUE(processor.getABSlot());
    EXPECT_EQ(plain(processor, "threshold"), -40.0f);
    EXPECT_EQ(storedSounds(processor), 2);
}

TEST(QN01ABCompare, CopyPutsTheLiveSoundIntoTheOtherSlot)
{
    QN01Processor processor;
    processor.switchAB();
    processor.switchAB(); // A live, both slots hold the defaults
    setPlain(processor, "ratio", 10.0f);

    processor.copyAB();
    EXPECT_EQ(processor.undoManager.getUndoDescription(), "Copy A/B");
    EXPECT_FALSE(processor.getABSlot());
    EXPECT_EQ(plain(processor, "ratio"), 10.0f);

    setPlain(processor, "ratio", 2.0f);
    processor.switchAB();
    EXPECT_EQ(plain(processor, "ratio"), 10.0f); // B sounds like A did when copied
}

TEST(QN01ABCompare, BypassStaysAndSafetyClipFollowsTheSound)
{
    QN01Processor processor;
    processor.switchAB(); // B
    setPlain(processor, "safetyClip", 1.0f);
    setPlain(processor, "bypass", 1.0f);
    processor.switchAB(); // A: safety clip off again
    EXPECT_EQ(plain(processor, "safetyClip"), 0.0f);
    EXPECT_EQ(plain(processor, "bypass"), 1.0f);
}

TEST(QN01ABCompare, StoredSoundsAreClampedAndUnreadableValuesSkipped)
{
    QN01Processor processor;
    setPlain(processor, "knee", 3.0f);
    juce::ValueTree sound("ABSound");
    // -200 is out of range and comes back clamped to -60. "soft" cannot be read, so the knee keeps
    // its live 3. Bypass is not taken from a sound.
    sound.setProperty("threshold", "-200", nullptr);
    sound.setProperty("ratio", "7", nullptr);
    sound.setProperty("knee", "soft", nullptr);
    sound.setProperty("bypass", "1", nullptr);
    processor.applySound(sound);
    EXPECT_EQ(plain(processor, "threshold"), -60.0f);
    EXPECT_EQ(plain(processor, "ratio"), 7.0f);
    EXPECT_EQ(plain(processor, "knee"), 3.0f);
    EXPECT_EQ(plain(processor, "bypass"), 0.0f);
}

TEST(QN01ABCompare, UndoRevertsASwitchInOneStepAndRedoReappliesIt)
{
    QN01Processor processor;
    processor.switchAB();
    setPlain(processor, "threshold", -40.0f);
    processor.switchAB(); // A: threshold 0
    processor.switchAB(); // B: threshold -40
    ASSERT_EQ(plain(processor, "threshold"), -40.0f);
    // A deep copy of the whole state, stored slots included, to compare against after the undo.
    const auto before = processor.parameters.state.createCopy();

    processor.switchAB(); // A: threshold 0
    processor.undo();
    EXPECT_EQ(plain(processor, "threshold"), -40.0f);
    EXPECT_TRUE(processor.getABSlot());
    // isEquivalentTo checks the whole tree, so the undo must restore both the slots and the live
    // sound.
    EXPECT_TRUE(processor.parameters.state.isEquivalentTo(before));

    processor.redo();
    EXPECT_EQ(plain(processor, "threshold"), 0.0f);
    EXPECT_FALSE(processor.getABSlot());
}

TEST(QN01ABCompare, UndoStepsThroughKnobMovesPresetsAndSwitches)
{
    QN01Processor processor;
    juce::String error;

    setPlain(processor, "threshold", -10.0f);
    setPlain(processor, "ratio", 6.0f); // one unnamed step with the threshold
    ASSERT_TRUE(processor.loadPreset(QN01Processor::getFactoryPresets()[0], error, nullptr));
    processor.switchAB();
    setPlain(processor, "knee", 1.0f); // a new unnamed step after the switch
    setPlain(processor, "makeup", 3.0f);

    processor.undo();
    // Knee 8 and makeup 4 come from the first factory preset; undo takes back both moves made
    // after the switch as one step.
    EXPECT_EQ(plain(processor, "knee"), 8.0f); // Lead Level's knee
    EXPECT_EQ(plain(processor, "makeup"), 4.0f);
    EXPECT_EQ(processor.undoManager.getUndoDescription(), "A/B");
    processor.undo();
    EXPECT_FALSE(processor.getABSlot());
    // Undoing the first switch removes both stored sounds and leaves slot A live.
    EXPECT_EQ(storedSounds(processor), 0);
    EXPECT_EQ(processor.undoManager.getUndoDescription(), "Load preset");
    processor.undo();
    EXPECT_EQ(plain(processor, "threshold"), -10.0f);
    EXPECT_EQ(plain(processor, "ratio"), 6.0f);
    // Undoing the preset load restores the moves and clears the preset name.
    EXPECT_EQ(processor.getPresetName(), "");
    processor.undo();
    // Back to the defaults: threshold 0 and ratio 4.
    EXPECT_EQ(plain(processor, "threshold"), 0.0f);
    EXPECT_EQ(plain(processor, "ratio"), 4.0f);
    EXPECT_FALSE(processor.undoManager.canUndo());

    // Nothing left to undo: the call changes nothing.
    processor.undo();
    EXPECT_EQ(plain(processor, "threshold"), 0.0f);

    // Four redos replay the knob step, the preset, the switch and the moves after it.
    for (int i = 0; i < 4; ++i)
        processor.redo();
    EXPECT_EQ(plain(processor, "knee"), 1.0f);
    EXPECT_EQ(plain(processor, "makeup"), 3.0f);
    EXPECT_TRUE(processor.getABSlot());
    EXPECT_EQ(processor.getPresetName(), "Lead Level");
    EXPECT_FALSE(processor.undoManager.canRedo());

    // A move after an undo starts its own step rather than joining the one redone last.
    processor.undo();
    setPlain(processor, "air", 10.0f);
    processor.undo();
    // Air 15 and knee 8 are the preset's values, so this undo took back only the air move.
    EXPECT_EQ(plain(processor, "air"), 15.0f);
    EXPECT_EQ(plain(processor, "knee"), 8.0f);
}
} // namespace
