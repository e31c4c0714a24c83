#pragma once

#include "shared/RecentMeters.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <atomic>
#include <functional>

namespace qn01
{
// What both processors keep for their editors and what their screens follow and write: the
// stored page and lock (saved with the project), the undo history, the peak meters the audio
// thread fills, the stamp of its last block and the record of its recent blocks, and the A/B
// comparison. The kit knows no plug-in: linkEditorTo binds these by the members both
// processors name alike.
struct EditorLink
{
    std::atomic<int>& editorPage;
    std::atomic<bool>& editorPageLocked;
    juce::UndoManager& undoManager;
    std::array<std::atomic<float>, 2>& inputPeak;
    std::array<std::atomic<float>, 2>& outputPeak;
    // The millisecond counter after the last block, and that block's length in milliseconds.
    std::atomic<juce::uint32>& lastBlockTimeMs;
    std::atomic<juce::uint32>& lastBlockDurationMs;
    const korvale::RecentMeters& recentMeters;
    std::function<int()> abSlot; // 0 while A is live, 1 while B is
    std::function<void()> switchAB;
};

template <typename Processor>
EditorLink linkEditorTo(Processor& processor)
{
    return { processor.editorPage,
             processor.editorPageLocked,
             processor.undoManager,
             processor.inputPeak,
             processor.outputPeak,
             processor.lastBlockTimeMs,
             processor.lastBlockDurationMs,
             processor.recentMeters,
             [&processor] { return processor.getABSlot() ? 1 : 0; },
             [&processor] { processor.switchAB(); } };
}
} // namespace qn01
