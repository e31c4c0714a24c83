#pragma once

// What the kit's editor link binds of a processor (qn01::linkEditorTo), named as both
// processors name it: for tests of the kit's meters without a plug-in.
#include "shared/RecentMeters.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <atomic>

namespace korvale::test
{
struct LinkedProcessorStub
{
    std::atomic<int> editorPage { 0 };
    std::atomic<bool> editorPageLocked { false };
    juce::UndoManager undoManager;
    std::array<std::atomic<float>, 2> inputPeak {};
    std::array<std::atomic<float>, 2> outputPeak {};
    std::atomic<juce::uint32> lastBlockTimeMs { 0 };
    std::atomic<juce::uint32> lastBlockDurationMs { 0 };
    RecentMeters recentMeters;
    bool getABSlot() const { return false; }
    void switchAB() {}
};
} // namespace korvale::test
