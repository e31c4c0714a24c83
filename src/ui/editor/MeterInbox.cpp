/*
 * Gathers what the blocks brought the editor's meters between passes. Peaks and the key level only
 * ever rise, and squares and sample counts add up. The block stamp and length, gain reduction and
 * hit count are overwritten with the latest values. collect pulls from the processor's atomics and
 * deliver from a recorded slice. The take functions hand a pass the accumulated values and reset
 * each one to its empty value.
 */
#include "ui/editor/MeterInbox.h"

#include <utility>

namespace qn01
{
namespace
{
// As the processor raises its atomics: a value that is not greater (a NaN too) changes nothing.
void raise(float& into, float value)
{
    if (value > into)
        into = value;
}
} // namespace

void MeterInbox::collect(const EditorLink& link)
{
    // Acquire read before the peak exchanges below, as the header's ordering needs; the duration
    // is read relaxed after it.
    lastBlockTimeMs = link.lastBlockTimeMs.load(std::memory_order_acquire);
    lastBlockDurationMs = link.lastBlockDurationMs.load(std::memory_order_relaxed);
    for (size_t side = 0; side < 2; ++side)
    {
        // exchange(0) empties each atomic so a peak is counted once; raising rather than assigning
        // keeps a larger peak already collected this pass.
        raise(inputPeak[side], link.inputPeak[side].exchange(0.0f));
        raise(outputPeak[side], link.outputPeak[side].exchange(0.0f));
    }
}

void MeterInbox::collectSquares(double sum, std::int64_t count)
{
    sumOfSquares += sum;
    samples += count;
}

void MeterInbox::collectKeyPeak(float db)
{
    raise(keyPeakDb, db);
}

void MeterInbox::deliver(const korvale::MeterSlice& slice)
{
    // A slice without blocks returns early, so it cannot overwrite the last block's stamp and
    // plain values.
    if (slice.blocks == 0)
        return;
    const auto& m = slice.meters;
    for (size_t side = 0; side < 2; ++side)
    {
        raise(inputPeak[side], m.inputPeak[side]);
        raise(outputPeak[side], m.outputPeak[side]);
    }
    collectKeyPeak(m.keyPeakDb);
    collectSquares(m.sumOfSquares, m.samples);
    lastBlockTimeMs = slice.lastBlockTimeMs;
    lastBlockDurationMs = m.durationMs;
    gainReductionDb = m.gainReductionDb;
    hitCount = m.hitCount;
}

std::array<float, 2> MeterInbox::takeInputPeaks()
{
    return std::exchange(inputPeak, {});
}

std::array<float, 2> MeterInbox::takeOutputPeaks()
{
    return std::exchange(outputPeak, {});
}

float MeterInbox::takeKeyPeak()
{
    // Resets to silentKeyDb rather than 0, because the key level is in dB and raise needs a floor
    // below any reading it should accept.
    return std::exchange(keyPeakDb, silentKeyDb);
}

MeterInbox::Squares MeterInbox::takeSquares()
{
    return { std::exchange(sumOfSquares, 0.0), std::exchange(samples, 0) };
}
} // namespace qn01
