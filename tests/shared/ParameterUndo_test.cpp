/*
 * Drives ParameterUndo through gestures on a three-parameter processor and checks what lands in a
 * juce::UndoManager. A finished gesture that moved a value makes one edit. Plain changes, stray or
 * out-of-range callbacks and gestures from other threads make none. Undo and redo reach the host
 * as whole gestures.
 */
#include "shared/ParameterUndo.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using korvale::dynamics::ParameterUndo;

// The smallest processor with three plain parameters.
class ThreeKnobs : public juce::AudioProcessor
{
public:
    // Three float parameters, a, b and c, each from 0 to 1 and starting at 0, so knob(i) finds
    // them in that order.
    ThreeKnobs()
    {
        for (const char* id : { "a", "b", "c" })
            addParameter(new juce::AudioParameterFloat({ id, 1 }, id, 0.0f, 1.0f, 0.0f));
    }

    const juce::String getName() const override { return "ThreeKnobs"; }
    void prepareToPlay(double, int) override {}
    void releaseResources() override {}
    void processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}
    void getStateInformation(juce::MemoryBlock&) override {}
    void setStateInformation(const void*, int) override {}
};

// Counts the gestures and changes a host would see.
struct HostView : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged(int, float) override { ++changes; }
    void parameterGestureChanged(int, bool starting) override { ++(starting ? begins : ends); }
    int changes = 0, begins = 0, ends = 0;
};

class ParameterUndoTest : public testing::Test
{
protected:
    juce::AudioProcessorParameter& knob(int i) { return *processor.getParameters()[i]; }

    void drag(int i, float to)
    {
        knob(i).beginChangeGesture();
        knob(i).setValueNotifyingHost(to);
        knob(i).endChangeGesture();
    }

    ThreeKnobs processor;
    // At 16 units an edit, 30000 units hold 1875 edits, and at least 30 transactions are kept.
    juce::UndoManager undoManager { 30000, 30 };
    // Declared after processor and undoManager because it takes both when it is built, and members
    // are built in declaration order.
    ParameterUndo recorder { processor, undoManager };
};

TEST_F(ParameterUndoTest, OneFinishedGestureIsOneEditThatUndoesAndRedoes)
{
    knob(0).beginChangeGesture();
    knob(0).setValueNotifyingHost(0.2f);
    knob(0).setValueNotifyingHost(0.7f);
    EXPECT_FALSE(undoManager.canUndo()); // nothing before the gesture ends
    knob(0).endChangeGesture();

    ASSERT_TRUE(undoManager.canUndo());
    EXPECT_EQ(undoManager.getNumActionsInCurrentTransaction(), 1);

    HostView host;
    knob(0).addListener(&host);
    // Undo replays the change as one begin, one value change and one end, and HostView counts each
    // of them.
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(knob(0).getValue(), 0.0f);
    EXPECT_EQ(host.begins, 1);
    EXPECT_EQ(host.ends, 1);
    EXPECT_EQ(host.changes, 1);
    EXPECT_FALSE(undoManager.canUndo()); // the replayed gesture recorded nothing new
    EXPECT_TRUE(undoManager.canRedo());

    ASSERT_TRUE(undoManager.redo());
    EXPECT_EQ(knob(0).getValue(), 0.7f);
    EXPECT_FALSE(undoManager.canRedo());
    knob(0).removeListener(&host);
}

TEST_F(ParameterUndoTest, ADragBackToTheStartRecordsNothing)
{
    knob(1).setValueNotifyingHost(0.4f);
    knob(1).beginChangeGesture();
    knob(1).setValueNotifyingHost(0.9f);
    knob(1).setValueNotifyingHost(0.4f);
    // The gesture ends at 0.4, its start value, so no edit is made.
    knob(1).endChangeGesture();
    EXPECT_FALSE(undoManager.canUndo());

    // Plain value changes without a gesture are never recorded either.
    knob(1).setValueNotifyingHost(0.6f);
    EXPECT_FALSE(undoManager.canUndo());
}

TEST_F(ParameterUndoTest, OverlappingGesturesKeepTheirOwnStartValues)
{
    knob(0).beginChangeGesture();
    knob(1).beginChangeGesture();
    knob(0).setValueNotifyingHost(0.3f);
    knob(1).setValueNotifyingHost(0.8f);
    knob(1).endChangeGesture();
    knob(0).endChangeGesture();

    // Both edits sit in the one open transaction, so one undo puts each knob back to its own start
    // value of 0.
    EXPECT_EQ(undoManager.getNumActionsInCurrentTransaction(), 2);
    undoManager.undo();
    EXPECT_EQ(knob(0).getValue(), 0.0f);
    EXPECT_EQ(knob(1).getValue(), 0.0f);
}

TEST_F(ParameterUndoTest, EditsJoinTheOpenTransactionUntilANewOneBegins)
{
    drag(0, 0.5f);
    drag(1, 0.5f);
    undoManager.beginNewTransaction("switch");
    drag(2, 0.5f);

    // beginNewTransaction split the drags, so the first undo takes back only knob 2's edit.
    undoManager.undo();
    EXPECT_EQ(knob(2).getValue(), 0.0f);
    EXPECT_EQ(knob(0).getValue(), 0.5f);
    undoManager.undo(); // both earlier drags in one step
    EXPECT_EQ(knob(0).getValue(), 0.0f);
    EXPECT_EQ(knob(1).getValue(), 0.0f);
}

TEST_F(ParameterUndoTest, UndoOfAValueAlreadyInPlaceShowsTheHostNothing)
{
    drag(0, 0.5f);
    knob(0).setValueNotifyingHost(0.0f); // already back where the undo would put it

    HostView host;
    knob(0).addListener(&host);
    undoManager.undo();
    EXPECT_EQ(host.begins + host.ends + host.changes, 0);
    knob(0).removeListener(&host);
}

TEST_F(ParameterUndoTest, DropsStrayAndForeignCallbacks)
{
    // An end without a start, and indexes outside the parameter list.
    knob(0).setValueNotifyingHost(0.5f);
    // None of these three calls matches a gesture the recorder saw begin, so nothing is recorded.
    recorder.parameterGestureChanged(0, false);
    recorder.parameterGestureChanged(-1, true);
    recorder.parameterGestureChanged(3, false);
    EXPECT_FALSE(undoManager.canUndo());

    // A gesture from another thread (an automation thread of the host) is not recorded.
    std::thread automation([this] { drag(2, 0.9f); });
    automation.join();
    EXPECT_FALSE(undoManager.canUndo());
}

TEST_F(ParameterUndoTest, EditsWeighSixteenUnits)
{
    ParameterUndo::Edit edit(&recorder, 0, 0.0f, 0.25f);
    EXPECT_EQ(edit.getSizeInUnits(), 16);
}
} // namespace
