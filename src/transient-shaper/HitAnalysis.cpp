/*
 * Runs the writer side of the display data on the audio thread, and the lock-free reads the editor
 * makes. configure sets the rate-derived delays and column period and then calls reset.
 * updateTransport runs once per block and supplies the beat mapping pushSample uses to pick a bar
 * column; pushSample hands finished columns to storeColumn and hit traces to the frame methods.
 * Hit frames follow a sequence-number protocol: openNewFrame makes the number odd, closeOpenFrame
 * makes it even, and copyFrame accepts a copy only if the number did not move while it read.
 */
#include "transient-shaper/HitAnalysis.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double fallbackAnalysisRate = 48000.0;
constexpr double lowestAnalysisRate = 8000.0;
constexpr double highestAnalysisRate = 768000.0;
constexpr int driveStageDelay = 32;     // samples the gain lags the output (the saturator)
constexpr double columnSeconds = 0.001; // one frame column per millisecond
constexpr double fallbackTempo = 120.0; // bpm when the host gives none we can use
constexpr double fallbackBarBeats = 4.0;
} // namespace

void SharedBarColumn::store(const BarColumn& c)
{
    const float fields[9] = { c.outputMin, c.outputMax,   c.dryMin, c.dryMax,  c.gainMinDb,
                              c.gainMaxDb, c.detectorMax, c.hitMax, c.driveMax };
    for (size_t i = 0; i < values.size(); ++i)
        values[i].store(fields[i], std::memory_order_relaxed);
}

BarColumn SharedBarColumn::load() const
{
    const auto v = [this](size_t i) { return values[i].load(std::memory_order_relaxed); };
    return { v(0), v(1), v(2), v(3), v(4), v(5), v(6), v(7), v(8) };
}

HitAnalysis::HitAnalysis() : frames(std::make_unique<HitFrame[]>(numFrames)) {}

void HitAnalysis::configure(double hostSampleRate, int lookaheadSamples)
{
    // A non-finite rate falls back to 48 kHz, and any other is clamped to 8 kHz..768 kHz.
    // alignDelay is capped at ringSize - 1 so the masked ring lookup in pushSample never reaches
    // past one lap. columnPeriod is one millisecond of samples, e.g. 44100 Hz gives lround(44.1) =
    // 44.
    sampleRate = std::isfinite(hostSampleRate) ? std::clamp(hostSampleRate, lowestAnalysisRate, highestAnalysisRate)
                                               : fallbackAnalysisRate;
    gainDelay = driveStageDelay;
    latency = std::max(0, lookaheadSamples + driveStageDelay);
    alignDelay = std::clamp(latency, 0, ringSize - 1);
    columnPeriod = std::max(1, static_cast<int>(std::lround(columnSeconds * sampleRate)));
    reset();
}

void HitAnalysis::reset()
{
    gainRing.fill(0.0f);
    detectorRing.fill(0.0f);
    hitRing.fill(0.0f);
    ringPos = 0;
    currentColumn = -1;
    columnAccumulator = {};
    frameAccumulator.fill(0.0f);
    frameColumn = 0;
    samplesInColumn = 0;
    nextBlockBeat = 0.0;

    // An open frame is closed first, so its sequence is left even.
    if (openFrame >= 0)
        closeOpenFrame();

    for (auto& column : columns)
        column.store({});
    noteColumnStore();
    newestColumn.store(-1, std::memory_order_release);
    newestFrame.store(-1, std::memory_order_release);

    // Frames opened before this point carry smaller hit numbers, so copyFrame rejects them from
    // now on.
    firstValidHit.store(framesOpened.load(std::memory_order_relaxed), std::memory_order_release);
    resetGeneration.fetch_add(1, std::memory_order_acq_rel);
}

void HitAnalysis::updateTransport(double position, double tempo, double barLength, bool isPlaying, int numSamples)
{
    const bool isActive = active.load(std::memory_order_acquire);
    // A change of the active flag starts from empty data, so nothing gathered before a pause mixes
    // with what follows.
    if (isActive != lastActive)
    {
        reset();
        lastActive = isActive;
    }
    collecting = isActive;

    if (! isActive)
        return;

    if (! std::isfinite(tempo) || tempo <= 1.0)
        tempo = fallbackTempo;
    if (! std::isfinite(barLength) || barLength <= 0.0)
        barLength = fallbackBarBeats;

    barBeats = barLength;
    beatsPerBar.store(static_cast<float>(barLength), std::memory_order_relaxed);
    // At 120 bpm and 48 kHz this is 120 / 60 / 48000 ≈ 4.17e-5 beats per sample, so a 4-beat bar
    // spans 96000 samples, 160 for each of the 600 columns.
    beatsPerSample = tempo / 60.0 / sampleRate;
    playing.store(isPlaying, std::memory_order_relaxed);

    // A stopped transport keeps advancing at the current tempo from where it was.
    blockStartBeat = isPlaying && std::isfinite(position) ? position : nextBlockBeat;
    nextBlockBeat = blockStartBeat + static_cast<double>(numSamples) * beatsPerSample;
}

void HitAnalysis::noteColumnStore()
{
    // One writer: a plain increment, published with the column it follows.
    columnStores.store(columnStores.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

void HitAnalysis::storeColumn(int column)
{
    // A column reaches the display whole, when the bar position leaves it.
    if (currentColumn >= 0)
    {
        columns[static_cast<size_t>(currentColumn)].store(columnAccumulator);
        noteColumnStore();
        newestColumn.store(currentColumn, std::memory_order_release);
    }
    currentColumn = column;
}

void HitAnalysis::openNewFrame()
{
    if (openFrame >= 0)
        closeOpenFrame();

    const int newest = newestFrame.load(std::memory_order_relaxed);
    // The frames form a ring of numFrames slots; after slot 7 a new hit reuses slot 0, overwriting
    // the oldest.
    const int f = newest < 0 ? 0 : (newest + 1) % numFrames;
    auto& frame = frames[static_cast<size_t>(f)];
    openFrame = f;
    frameColumn = 0;
    samplesInColumn = 0;
    frameAccumulator.fill(0.0f);

    // The column count is emptied before the sequence turns odd, so a reader never pairs
    // the new sequence with the old count.
    frame.columnCount.store(0, std::memory_order_release);
    frame.sequence.store(frame.sequence.load(std::memory_order_relaxed) | 1, std::memory_order_release);
    const int opened = framesOpened.load(std::memory_order_relaxed);
    frame.hitNumber.store(opened, std::memory_order_release);
    newestFrame.store(f, std::memory_order_release);
    framesOpened.store(opened + 1, std::memory_order_release);
}

void HitAnalysis::closeOpenFrame()
{
    auto& frame = frames[static_cast<size_t>(openFrame)];
    // (s | 1) + 1 gives the next even number whether the frame was odd or even: 5 becomes 6.
    frame.sequence.store((frame.sequence.load(std::memory_order_relaxed) | 1) + 1, std::memory_order_release);
    openFrame = -1;
    framesClosed.store(framesClosed.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

void HitAnalysis::storeFrameColumn()
{
    auto& frame = frames[static_cast<size_t>(openFrame)];
    const auto index = static_cast<size_t>(frameColumn);

    // Release stores: a reader that sees any of these values also sees the odd sequence
    // written before them, so its copy fails the sequence check instead of passing torn.
    frame.outputMax[index].store(frameAccumulator[0], std::memory_order_release);
    frame.dryMax[index].store(frameAccumulator[1], std::memory_order_release);
    frame.gainDb[index].store(frameAccumulator[2], std::memory_order_release);
    frame.driveWeights[index].store(frameAccumulator[3], std::memory_order_release);

    ++frameColumn;
    samplesInColumn = 0;
    frameAccumulator.fill(0.0f);
    frame.columnCount.store(frameColumn, std::memory_order_release);

    // At maxColumns, 2400 one-millisecond columns, the trace ends even without a new hit.
    if (frameColumn >= HitFrame::maxColumns)
        closeOpenFrame();
}

BarColumn HitAnalysis::readColumn(int index) const
{
    // Out-of-range indices are clamped rather than refused.
    return columns[static_cast<size_t>(std::clamp(index, 0, numColumns - 1))].load();
}

bool HitAnalysis::copyFrame(int index, HitFrameCopy& copy) const
{
    const auto& frame = frames[static_cast<size_t>(std::clamp(index, 0, numFrames - 1))];
    const int before = frame.sequence.load(std::memory_order_acquire);
    // Sequence 0 means the slot was never opened since construction.
    if (before == 0)
        return false;

    copy.sequence = before;
    copy.hitNumber = frame.hitNumber.load(std::memory_order_acquire);
    // A copy taken while the frame is still being written has an odd sequence. Its columns up to
    // columnCount were stored before that count was published, and the clamp bounds the loop even
    // so.
    copy.columnCount = std::clamp(frame.columnCount.load(std::memory_order_acquire), 0, HitFrame::maxColumns);

    // Acquire loads keep the second sequence read after every value copied.
    for (size_t i = 0; i < static_cast<size_t>(copy.columnCount); ++i)
    {
        copy.outputMax[i] = frame.outputMax[i].load(std::memory_order_acquire);
        copy.dryMax[i] = frame.dryMax[i].load(std::memory_order_acquire);
        copy.gainDb[i] = frame.gainDb[i].load(std::memory_order_acquire);
        copy.driveWeights[i] = frame.driveWeights[i].load(std::memory_order_acquire);
    }

    // Both tests must pass: an unchanged sequence, and a hit number from the current reset
    // generation.
    return frame.sequence.load(std::memory_order_acquire) == before
           && copy.hitNumber >= firstValidHit.load(std::memory_order_acquire);
}
