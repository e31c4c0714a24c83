/*
 * Tests that presetidentity::record writes a preset's name, category, factory flag, file path and
 * sound tree into a state tree through an UndoManager. It checks that the new record replaces the
 * previous one, and that undo restores the earlier record whole. It also checks that reading a
 * state that holds no record gives empty values.
 */
#include "shared/PresetIdentity.h"

#include <gtest/gtest.h>

namespace
{
TEST(PresetIdentity, ARecordReplacesTheLastAndUndoesToIt)
{
    juce::ValueTree state("State");
    juce::UndoManager undo;
    juce::ValueTree factorySound(korvale::presetidentity::soundType());
    factorySound.setProperty("level", 1.0, nullptr);
    korvale::presetidentity::record(state, { "Drums", "Kick", true, {}, "<x/>" }, factorySound, &undo);
    // Starting a new transaction here means the undo below rolls back only the second record.
    undo.beginNewTransaction();

    const juce::File file("/tmp/Presets/Mine.qn01preset");
    juce::ValueTree userSound(korvale::presetidentity::soundType());
    userSound.setProperty("level", 2.0, nullptr);
    korvale::presetidentity::record(state, { "Bass", "Mine", false, file, {} }, userSound, &undo);

    EXPECT_EQ(korvale::presetidentity::name(state), "Mine");
    EXPECT_EQ(korvale::presetidentity::category(state), "Bass");
    EXPECT_FALSE(korvale::presetidentity::isFactory(state));
    EXPECT_EQ(korvale::presetidentity::filePath(state), file.getFullPathName());
    // Only one sound child remains, so a record replaces the previous sound rather than adding
    // another.
    EXPECT_EQ(state.getNumChildren(), 1);
    EXPECT_EQ(static_cast<double>(korvale::presetidentity::sound(state)["level"]), 2.0);

    undo.undo();
    EXPECT_EQ(korvale::presetidentity::name(state), "Kick");
    EXPECT_TRUE(korvale::presetidentity::isFactory(state));
    EXPECT_EQ(korvale::presetidentity::filePath(state), ""); // a factory preset has no file
    EXPECT_EQ(state.getNumChildren(), 1);
    EXPECT_EQ(static_cast<double>(korvale::presetidentity::sound(state)["level"]), 1.0);
}

TEST(PresetIdentity, AnEmptyStateRecordsNothing)
{
    const juce::ValueTree state("State");
    EXPECT_EQ(korvale::presetidentity::name(state), "");
    EXPECT_FALSE(korvale::presetidentity::isFactory(state));
    // With no record, sound returns an invalid tree rather than an empty one.
    EXPECT_FALSE(korvale::presetidentity::sound(state).isValid());
}
} // namespace
