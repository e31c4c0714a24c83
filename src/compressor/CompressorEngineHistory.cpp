#include "compressor/CompressorEngine.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double tapLimit = 1.0e6;

double sanitisedTap(double value)
{
    return std::isfinite(value) ? std::clamp(value, -tapLimit, tapLimit) : 0.0;
}
} // namespace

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
    currentRecord = AnalysisRecord {};
    recordSamples = 0;
    recordChannelSamples = 0;
    ++resetGeneration;
}

void CompressorEngine::recordSample(const double* clean, const double* difference, int numChannels, double active)
{
    auto& r = currentRecord;
    for (int c = 0; c < numChannels; ++c)
    {
        const double cleanValue = sanitisedTap(clean[c]);
        const double differenceValue = sanitisedTap(difference[c]);
        const auto cleanFloat = static_cast<float>(cleanValue);
        const auto colouredFloat = static_cast<float>(cleanValue + differenceValue);
        if (recordChannelSamples == 0)
        {
            r.cleanMin = r.cleanMax = cleanFloat;
            r.colouredMin = r.colouredMax = colouredFloat;
        }
        r.cleanMin = std::min(r.cleanMin, cleanFloat);
        r.cleanMax = std::max(r.cleanMax, cleanFloat);
        r.colouredMin = std::min(r.colouredMin, colouredFloat);
        r.colouredMax = std::max(r.colouredMax, colouredFloat);
        r.cleanMeanSquare += cleanValue * cleanValue;
        r.differenceMeanSquare += differenceValue * differenceValue;
        ++recordChannelSamples;
    }
    r.allBypassed = r.allBypassed && ! (active > 0.0);
    if (++recordSamples < samplesPerRecord)
        return;

    const double count = static_cast<double>(std::max(1, recordChannelSamples));
    ++recordCounter;
    r.recordIndex = recordCounter;
    r.resetGeneration = resetGeneration;
    r.cleanMeanSquare /= count;
    r.differenceMeanSquare /= count;

    const std::uint32_t written = historyWriteCount.load(std::memory_order_relaxed);
    if (written - historyReadCount.load(std::memory_order_acquire) < static_cast<std::uint32_t>(historySize))
    {
        history[written % historySize] = r;
        historyWriteCount.store(written + 1, std::memory_order_release);
    }
    lastRecordIndex.store(recordCounter, std::memory_order_relaxed);

    r = AnalysisRecord {};
    recordSamples = 0;
    recordChannelSamples = 0;
}

int takeHistoryRecords(CompressorEngine& engine, AnalysisRecord* out, int maxRecords)
{
    const std::uint32_t written = engine.historyWriteCount.load(std::memory_order_acquire);
    std::uint32_t read = engine.historyReadCount.load(std::memory_order_relaxed);
    int taken = 0;
    for (; read != written && taken < maxRecords; ++read, ++taken)
    {
        out[taken] = engine.history[read % CompressorEngine::historySize];
        engine.historyReadCount.store(read + 1, std::memory_order_release);
    }
    return taken;
}

void discardHistoryRecords(CompressorEngine& engine)
{
    AnalysisRecord record;
    while (takeHistoryRecords(engine, &record, 1) == 1)
    {
    }
}
