/*
 * Keeps a ring of sliceCount slots, each merging the blocks whose end stamps fall into one sliceMs
 * slice, chosen by slice number modulo sliceCount. On the audio thread, record opens a slot afresh
 * when it holds another slice and merges into it otherwise, bracketing its writes with an odd and
 * then an even sequence. read retries until it sees an even, unchanged sequence, and copy walks a
 * span's slice numbers through read. Fields are relaxed atomics, with the sequence and fences
 * giving the ordering, so the writer never waits for a reader.
 */
#include "shared/RecentMeters.h"

namespace korvale
{
namespace
{
// The slice numbers: the counter's milliseconds over sliceMs, which wrap with the counter.
constexpr std::uint32_t numberMask = 0xffffffffu / RecentMeters::sliceMs;
// numberMask is 0xffffffff / 8 = 536870911, or 2^29 - 1. Since 2^29 is a multiple of 1024, the
// slot index runs 1023 then 0 when the slice number wraps to 0.
static_assert((numberMask + 1) % RecentMeters::sliceCount == 0, "the slots run on across the counter's wrap");

// A reader that finds a slice being written tries again; the writer holds a slot for a few
// dozen instructions per block, so a handful of tries always suffices but on a stalled writer.
constexpr int readAttempts = 64;

template <typename Value>
void raise(std::atomic<Value>& into, Value value)
{
    // This is a plain load then store, since record is the one writer while blocks run. A NaN
    // fails the > test, so it never raises the stored value.
    if (value > into.load(std::memory_order_relaxed))
        into.store(value, std::memory_order_relaxed);
}
} // namespace

RecentMeters::RecentMeters()
{
    clear();
}

void RecentMeters::clear()
{
    for (auto& slot : slots)
    {
        // The slot is marked odd before zeroing and then bumped to the next even value, so a
        // reader overlapping the zeroing discards its copy. Sequence 4 goes to 5 then 6, and an
        // odd 5 stays 5 then goes to 6.
        const auto sequence = slot.sequence.load(std::memory_order_relaxed);
        slot.sequence.store(sequence | 1u, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_release);
        // A count of 0 blocks marks the slot empty: record then opens it afresh, and read reports
        // it as not held.
        slot.number.store(0, std::memory_order_relaxed);
        slot.blocks.store(0, std::memory_order_relaxed);
        slot.lastBlockTimeMs.store(0, std::memory_order_relaxed);
        for (size_t side = 0; side < 2; ++side)
        {
            slot.inputPeak[side].store(0.0f, std::memory_order_relaxed);
            slot.outputPeak[side].store(0.0f, std::memory_order_relaxed);
        }
        slot.keyPeakDb.store(0.0f, std::memory_order_relaxed);
        slot.gainReductionDb.store(0.0f, std::memory_order_relaxed);
        slot.sumOfSquares.store(0.0, std::memory_order_relaxed);
        slot.samples.store(0, std::memory_order_relaxed);
        slot.durationMs.store(0, std::memory_order_relaxed);
        slot.hitCount.store(0, std::memory_order_relaxed);
        slot.sequence.store((sequence | 1u) + 1u, std::memory_order_release);
    }
}

void RecentMeters::record(const BlockMeters& block, std::uint32_t endMs) noexcept
{
    // endMs 1000 is slice 125, in slot 125; endMs 9192 is slice 1149, which also maps to slot 125
    // and takes it over.
    const std::uint32_t number = endMs / sliceMs;
    auto& slot = slots[number % sliceCount];
    const auto sequence = slot.sequence.load(std::memory_order_relaxed);
    // The slot goes odd while it is written, and the release fence orders this store before the
    // field writes, so a reader that sees a new field also sees a changed sequence.
    slot.sequence.store(sequence + 1u, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);

    const auto relaxed = std::memory_order_relaxed;
    // The blocks test matters after clear: slice 0 matches the cleared number 0 but must not merge
    // into the zeroed fields.
    if (slot.number.load(relaxed) != number || slot.blocks.load(relaxed) == 0)
    {
        // The slot held an older slice (or none): this block opens the slice.
        slot.number.store(number, relaxed);
        slot.blocks.store(1, relaxed);
        for (size_t side = 0; side < 2; ++side)
        {
            slot.inputPeak[side].store(block.inputPeak[side], relaxed);
            slot.outputPeak[side].store(block.outputPeak[side], relaxed);
        }
        slot.keyPeakDb.store(block.keyPeakDb, relaxed);
        slot.sumOfSquares.store(block.sumOfSquares, relaxed);
        slot.samples.store(block.samples, relaxed);
    }
    else
    {
        slot.blocks.store(slot.blocks.load(relaxed) + 1u, relaxed);
        for (size_t side = 0; side < 2; ++side)
        {
            raise(slot.inputPeak[side], block.inputPeak[side]);
            raise(slot.outputPeak[side], block.outputPeak[side]);
        }
        raise(slot.keyPeakDb, block.keyPeakDb);
        slot.sumOfSquares.store(slot.sumOfSquares.load(relaxed) + block.sumOfSquares, relaxed);
        slot.samples.store(slot.samples.load(relaxed) + block.samples, relaxed);
    }
    // These hold the last block's values, so both branches overwrite them rather than merge.
    slot.gainReductionDb.store(block.gainReductionDb, relaxed);
    slot.durationMs.store(block.durationMs, relaxed);
    slot.hitCount.store(block.hitCount, relaxed);
    slot.lastBlockTimeMs.store(endMs, relaxed);
    // The sequence goes even again with release, so a reader that loads this value with acquire
    // sees every field of the finished write.
    slot.sequence.store(sequence + 2u, std::memory_order_release);
    // The block raises its editors' accumulating meters after this: an editor that takes such
    // a raise (then fences with acquire) also finds the block here.
    std::atomic_thread_fence(std::memory_order_release);
}

bool RecentMeters::read(const Slot& slot, std::uint32_t number, MeterSlice& out) const
{
    const auto relaxed = std::memory_order_relaxed;
    for (int attempt = 0; attempt < readAttempts; ++attempt)
    {
        // An odd sequence means a write is under way, and this attempt reads nothing.
        const auto before = slot.sequence.load(std::memory_order_acquire);
        if ((before & 1u) != 0)
            continue;
        out.blocks = slot.blocks.load(relaxed);
        // held is false for a slot lapped by a later slice or left empty; copy then drops the
        // slice.
        const bool held = slot.number.load(relaxed) == number && out.blocks > 0;
        out.lastBlockTimeMs = slot.lastBlockTimeMs.load(relaxed);
        auto& meters = out.meters;
        for (size_t side = 0; side < 2; ++side)
        {
            meters.inputPeak[side] = slot.inputPeak[side].load(relaxed);
            meters.outputPeak[side] = slot.outputPeak[side].load(relaxed);
        }
        meters.keyPeakDb = slot.keyPeakDb.load(relaxed);
        meters.gainReductionDb = slot.gainReductionDb.load(relaxed);
        meters.sumOfSquares = slot.sumOfSquares.load(relaxed);
        meters.samples = slot.samples.load(relaxed);
        meters.durationMs = slot.durationMs.load(relaxed);
        meters.hitCount = slot.hitCount.load(relaxed);
        // The fence keeps the field loads from moving past the second sequence load; an unchanged
        // sequence means no write overlapped them.
        std::atomic_thread_fence(std::memory_order_acquire);
        if (slot.sequence.load(relaxed) == before)
            return held;
    }
    // After readAttempts tries, the slice counts as not held.
    return false;
}

std::size_t RecentMeters::copy(std::uint32_t nowMs, std::uint32_t spanMs, MeterSlice* out, std::size_t capacity) const
{
    if (spanMs > depthMs)
        spanMs = depthMs;
    // Masking keeps the span continuous across the counter's wrap. With nowMs 4 and spanMs 16,
    // nowMs - spanMs wraps to 0xfffffff4, which is slice 536870910.
    const std::uint32_t first = ((nowMs - spanMs) / sliceMs) & numberMask;
    // The slice after the one of nowMs too: a block stamped just after the reader's clock.
    const std::uint32_t last = (nowMs / sliceMs + 1u) & numberMask;
    // For that case, last is 1 and ((1 - 536870910) & numberMask) + 1 = 4, giving slices
    // 536870910, 536870911, 0 and 1.
    const std::uint32_t count = ((last - first) & numberMask) + 1u;
    std::size_t written = 0;
    // The loop stops at capacity. With spanMs at most depthMs, count is at most 1022 + 2 = 1024,
    // which is sliceCount.
    for (std::uint32_t i = 0; i < count && written < capacity; ++i)
    {
        const std::uint32_t number = (first + i) & numberMask;
        // No two numbers in one copy share a slot, since count never exceeds sliceCount; read
        // rejects a slot that now holds a later slice.
        if (read(slots[number % sliceCount], number, out[written]))
            ++written;
    }
    return written;
}
} // namespace korvale
