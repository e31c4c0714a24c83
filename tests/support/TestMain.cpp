#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

// Runs every test on a JUCE message thread: parameter gestures, undo and editors all expect
// to be called from it.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
