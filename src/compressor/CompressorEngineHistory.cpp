/*
 * Keeps the level history. The audio thread closes each pending record into a ring of historySize
 * slots, and a reader drains it with takeHistoryRecords. Each counter is stored by one side only,
 * with release and acquire. Toggling analysis restarts the pending record and bumps the generation
 * stamped into later records.
 */
#include "compressor/CompressorEngine.h"

#include <algorithm>

bool CompressorEngine::syncAnalysisEnable()
{
    const bool enabled = analysisEnabled.load(std::memory_order_relaxed);
    if (enabled != lastSeenAnalysisEnabled)
    {
        restartRecord();
        lastSeenAnalysisEnabled = enabled;
    }
    return enabled;
}

void CompressorEngine::restartRecord()
{
    pending = PendingRecord {};
    ++resetGeneration;
}

void CompressorEngine::completeRecord()
{
    auto& r = pending.record;
    // Sums become means over channel samples (samples times channels); the max avoids dividing an
    // empty record by zero.
    const double count = static_cast<double>(std::max(1, pending.channelSamples));
    ++recordCounter;
    r.recordIndex = recordCounter;
    r.resetGeneration = resetGeneration;
    r.cleanMeanSquare /= count;
    r.differenceMeanSquare /= count;

    const std::uint32_t written = historyWriteCount.load(std::memory_order_relaxed);
    // The unsigned difference holds across counter wraparound. A full ring drops the record, but
    // recordIndex still advances.
    if (written - historyReadCount.load(std::memory_order_acquire) < static_cast<std::uint32_t>(historySize))
    {
        history[written % historySize] = r;
        historyWriteCount.store(written + 1, std::memory_order_release);
    }
    lastRecordIndex.store(recordCounter, std::memory_order_relaxed);

    pending = PendingRecord {};
}

int takeHistoryRecords(CompressorEngine& engine, AnalysisRecord* out, int maxRecords)
{
    const std::uint32_t written = engine.historyWriteCount.load(std::memory_order_acquire);
    std::uint32_t read = engine.historyReadCount.load(std::memory_order_relaxed);
    int taken = 0;
    for (; read != written && taken < maxRecords; ++read, ++taken)
    {
        out[taken] = engine.history[read % CompressorEngine::historySize];
        // Stored after each copy, so the writer may reuse that slot at once.
        engine.historyReadCount.store(read + 1, std::memory_order_release);
    }
    return taken;
}

void discardHistoryRecords(CompressorEngine& engine)
{
    AnalysisRecord record;
    while (takeHistoryRecords(engine, &record, 1) == 1)
    {}
}
