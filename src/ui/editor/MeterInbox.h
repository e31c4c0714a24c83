#pragma once

#include "shared/RecentMeters.h"
#include "ui/editor/EditorLink.h"

#include <array>
#include <cstdint>

namespace qn01
{
// What the audio thread's blocks brought an editor's meters since they last took it: the
// accumulating values (peaks, key level, squares), which a meter pass takes and so empties,
// and the plain ones as the last block left them (its stamp and length, the gain reduction,
// the hit count), which stay. Each pass of a shown editor first collects what its processor
// published into it; after a hidden stretch the replay delivers the recorded slices into it
// tick by tick instead, and the meters run the very same steps on it. Message thread only.
struct MeterInbox
{
    static constexpr float silentKeyDb = -240.0f;

    std::array<float, 2> inputPeak {};
    std::array<float, 2> outputPeak {};
    float keyPeakDb = silentKeyDb;
    double sumOfSquares = 0.0;
    std::int64_t samples = 0;

    juce::uint32 lastBlockTimeMs = 0;
    juce::uint32 lastBlockDurationMs = 0;
    float gainReductionDb = 0.0f;
    std::int64_t hitCount = 0;

    // Empties the processor's peak atomics into this and reads its block stamp: the stamp
    // first, so a stamp read comes with its block's peaks (the processor raises them before it
    // stamps). The editor then collects its own meters the same way (collectSquares and the
    // rest), also after the stamp.
    void collect(const EditorLink& link);
    void collectSquares(double sum, std::int64_t count);
    void collectKeyPeak(float db);

    // A slice the record kept: what its blocks would have raised, added and left.
    void deliver(const korvale::MeterSlice& slice);

    // What a meter pass takes, leaving the inbox empty of it.
    std::array<float, 2> takeInputPeaks();
    std::array<float, 2> takeOutputPeaks();
    float takeKeyPeak();
    struct Squares
    {
        double sum;
        std::int64_t count;
    };
    Squares takeSquares();
};
} // namespace qn01
