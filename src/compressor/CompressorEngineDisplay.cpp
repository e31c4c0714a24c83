#include "compressor/CompressorEngine.h"

#include "compressor/CompressorEngineRecord.h"
#include "shared/WideVectors.h"

#include <algorithm>
#include <type_traits>

// The level history and the waveform capture take the display taps the sample loop left for
// them, in one pass over the stretch: channel 0 and 1 of every sample in order, as they came.

template <int numChannels, bool activeMoves>
KORVALE_LOOP_INLINE void CompressorEngine::takeDisplayTapsIn(int count, double active, const BlockTotals& totals)
{
    using namespace compressor_record;
    WaveformCapture::Writer writer(capture);
    // With taps in range (nearly always) the capture takes channel 0's values as the history
    // rounded them, in the same pass, so the two serial chains (the history's sums, the
    // capture's envelope) overlap. Sanitised values are the history's alone: then the
    // capture takes its own pass.
    bool captured = false;
    if (totals.historyRuns)
    {
        const bool inRange = tapsInRange(displayTaps.data(), count);
        captured = inRange && totals.captureRuns;
        const int recordLength = samplesPerRecord;
        RecordTally tally = pendingTally();
        // Stretches up to the end of the record under way.
        for (int i = 0; i < count;)
        {
            const int end = std::min(count, i + recordLength - tally.samples);
            bool bypassed = activeMoves || ! (active > 0.0);
            if constexpr (activeMoves)
                for (int n = i; n < end; ++n)
                    bypassed = bypassed && ! (displayActive[static_cast<size_t>(n)] > 0.0);
            const auto add = [&](auto sanitise, auto withCapture) {
                for (int n = i; n < end; ++n)
                {
                    const auto& taps = displayTaps[static_cast<size_t>(n)];
                    float pair[2];
                    addSample<numChannels, decltype(sanitise)::value>(tally, taps.clean, taps.difference, pair);
                    if constexpr (decltype(withCapture)::value)
                        writer.push<true>(pair[0], pair[1]);
                }
            };
            if (! inRange)
                add(std::true_type {}, std::false_type {});
            else if (captured)
                add(std::false_type {}, std::true_type {});
            else
                add(std::false_type {}, std::false_type {});
            tally.allBypassed = tally.allBypassed && bypassed;
            tally.samples += end - i;
            i = end;
            if (tally.samples >= recordLength)
            {
                keepTally(tally, numChannels);
                completeRecord();
                tally = pendingTally();
            }
        }
        keepTally(tally, numChannels);
    }
    if (totals.captureRuns && ! captured)
        for (int i = 0; i < count; ++i)
        {
            const auto& taps = displayTaps[static_cast<size_t>(i)];
            const FloatQuad rounded = roundedPair(taps.clean, taps.clean + taps.difference);
            writer.push(rounded[0], rounded[2]);
        }
    writer.finish();
}

// Compiled for AVX2 and plain, the same operations in the same order: bit-identical results.
template <int numChannels, bool activeMoves>
KORVALE_WIDE_TARGET void CompressorEngine::takeDisplayTapsWide(int count, double active, const BlockTotals& totals)
{
    takeDisplayTapsIn<numChannels, activeMoves>(count, active, totals);
}

template <int numChannels, bool activeMoves>
void CompressorEngine::takeDisplayTapsPlain(int count, double active, const BlockTotals& totals)
{
    takeDisplayTapsIn<numChannels, activeMoves>(count, active, totals);
}

void CompressorEngine::takeDisplayTaps(int numChannels, int count, bool activeMoves, double active,
                                       const BlockTotals& totals)
{
    const bool wide = korvale::wideVectorsEnabled();
    const auto take = [&](auto channels, auto moves) {
        constexpr int c = decltype(channels)::value;
        constexpr bool m = decltype(moves)::value;
        if (wide)
            takeDisplayTapsWide<c, m>(count, active, totals);
        else
            takeDisplayTapsPlain<c, m>(count, active, totals);
    };
    using One = std::integral_constant<int, 1>;
    using Two = std::integral_constant<int, 2>;
    if (activeMoves)
        numChannels == 1 ? take(One {}, std::true_type {}) : take(Two {}, std::true_type {});
    else
        numChannels == 1 ? take(One {}, std::false_type {}) : take(Two {}, std::false_type {});
}
