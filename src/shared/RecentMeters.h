#pragma once

// The last seconds of a processor's meters, in fixed slices of time, for an editor whose window
// a host hid: hidden, it takes nothing, and when it shows again it runs its meters through what
// it missed, as a shown editor would have, from this record (the processor's accumulating meters
// gathered the whole stretch into one reading by then). The audio thread writes it once per
// block, without locks or allocation; any other thread copies it.
//
// Audio thread, per block, before the block raises the meters its editors take:
//     recentMeters.record(block, stamp);      // stamp: the millisecond counter after the block
// prepareToPlay (no block runs): recentMeters.clear();
// Message thread: recentMeters.copy(nowMs, spanMs, slices.data(), slices.size());
//
// No JUCE here: the ThreadSanitizer program builds it alone.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace korvale
{
// What one block leaves for the editors' meters: what its processor publishes for them. A
// processor leaves the values it has no meter for at their defaults.
struct BlockMeters
{
    std::array<float, 2> inputPeak {};  // linear, per meter side
    std::array<float, 2> outputPeak {}; // linear, per meter side
    float keyPeakDb = -240.0f;          // the detector's key level
    float gainReductionDb = 0.0f;       // the gain reduction after the block
    double sumOfSquares = 0.0;          // the block's channel-averaged squared output
    std::uint32_t samples = 0;          // the block's length
    std::uint32_t durationMs = 0;       // the block's length in whole milliseconds, rounded up
    std::int64_t hitCount = 0;          // the running count of detected hits after the block
};

// The blocks whose stamps fell into one slice of time, merged as an editor's meters merge the
// blocks between two of its reads: peaks and key level by their maximum (a NaN never raises
// one), squares and samples added, the gain reduction, duration and hit count of the last block.
struct MeterSlice
{
    std::uint32_t blocks = 0;          // 0: no block ended in the slice
    std::uint32_t lastBlockTimeMs = 0; // the stamp of its last block
    BlockMeters meters;
};

class RecentMeters
{
public:
    // A slice is this many milliseconds of the counter: half an editor's 60 Hz tick, so a block
    // reaches the replayed tick a shown editor would have given it, or the next one.
    static constexpr std::uint32_t sliceMs = 8;
    static constexpr std::size_t sliceCount = 1024;
    // How far back a copy reaches: the slots hold sliceCount slices; two of them are kept
    // for the slice being written and one a late block's stamp may already have opened. The
    // longest memory of the meters' ballistics is shorter: a held peak of +24 dBFS falls to
    // -60 dBFS within 8 s of its block.
    static constexpr std::uint32_t depthMs = sliceMs * static_cast<std::uint32_t>(sliceCount - 2);

    RecentMeters();

    // Empties every slice, writing all of the record's memory (prepareToPlay, while no block
    // runs: the audio thread then touches no memory for the first time).
    void clear();

    // Audio thread: adds a block whose stamp (the millisecond counter after it) is endMs.
    void record(const BlockMeters& block, std::uint32_t endMs) noexcept;

    // Copies, oldest first, the slices of the spanMs (at most depthMs) before nowMs and the one
    // after it (a block's stamp may come a moment after the reader's clock), leaving out those
    // no block reached; returns how many it wrote into out (at most capacity, which sliceCount
    // always suffices for). Slices the audio thread lapped while copying are left out too.
    std::size_t copy(std::uint32_t nowMs, std::uint32_t spanMs, MeterSlice* out, std::size_t capacity) const;

private:
    // One slice, as the audio thread writes it: sequence is odd while it is being written, and
    // a reader keeps a copy only when the sequence was even and the same before and after.
    struct alignas(64) Slot
    {
        std::atomic<std::uint32_t> sequence { 0 };
        std::atomic<std::uint32_t> number { 0 }; // the counter's milliseconds over sliceMs
        std::atomic<std::uint32_t> blocks { 0 };
        std::atomic<std::uint32_t> lastBlockTimeMs { 0 };
        std::array<std::atomic<float>, 2> inputPeak {};
        std::array<std::atomic<float>, 2> outputPeak {};
        std::atomic<float> keyPeakDb { 0.0f };
        std::atomic<float> gainReductionDb { 0.0f };
        std::atomic<double> sumOfSquares { 0.0 };
        std::atomic<std::uint32_t> samples { 0 };
        std::atomic<std::uint32_t> durationMs { 0 };
        std::atomic<std::int64_t> hitCount { 0 };
    };

    bool read(const Slot& slot, std::uint32_t number, MeterSlice& out) const;

    std::array<Slot, sliceCount> slots;
};
} // namespace korvale
