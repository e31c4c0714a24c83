/*
 * Derives the trigger timings from the sample rate. From the audio thread, it freezes stretches of
 * the clean and coloured rings into the capture buffers when a rising-crossing trigger fires or a
 * caller asks.
 */
#include "compressor/WaveformCapture.h"

#include <algorithm>
#include <cmath>

void WaveformCapture::configure(double sampleRate)
{
    // At 48 kHz this gives a minimum period of 12 samples, a span of up to 2400, a window of 960
    // and a spacing of 1600.
    minimumPeriod = std::max(2, static_cast<int>(sampleRate / 4000.0));       // 4 kHz at most
    maximumSpan = std::min(static_cast<int>(0.05 * sampleRate), captureSize); // 50 ms
    window = std::min(static_cast<int>(0.02 * sampleRate), captureSize);      // 20 ms
    spacing = std::max(1, static_cast<int>(sampleRate / 30.0));               // 30 a second
    decay = static_cast<float>(std::exp(-1.0 / (0.2 * sampleRate)));          // 200 ms
    restart();
}

void WaveformCapture::restart()
{
    cursor = Cursor {};
    crossing0 = crossing1 = crossing2 = -1;
}

bool WaveformCapture::crossedUpward(std::int64_t position, int samplesSinceCapture)
{
    crossing0 = crossing1;
    crossing1 = crossing2;
    crossing2 = position;
    // Three crossings bound two periods, and span is their combined length, so it must hold at
    // least two minimum periods.
    const std::int64_t span = crossing2 - crossing0;
    if (crossing0 >= 0 && span >= 2 * minimumPeriod && span <= maximumSpan && samplesSinceCapture >= spacing)
    {
        freeze(crossing0, static_cast<int>(span), true);
        return true;
    }
    return false;
}

void WaveformCapture::capture(std::int64_t start, int count, bool isTriggered)
{
    cursor.samplesSinceCapture = 0;
    freeze(start, count, isTriggered);
}

void WaveformCapture::freeze(std::int64_t start, int count, bool isTriggered)
{
    // While the view has not yet taken the last capture, a new one is dropped, so the buffers are
    // not rewritten while the view may be reading them.
    if (ready.load(std::memory_order_acquire))
        return;

    for (int i = 0; i < count; ++i)
    {
        // Positions keep growing, and the modulo maps each one into the ring.
        const auto slot = static_cast<size_t>((start + i) % ringSize);
        cleanCapture[static_cast<size_t>(i)] = cleanRing[slot];
        colouredCapture[static_cast<size_t>(i)] = colouredRing[slot];
    }
    ++captureCount;
    length = count;
    triggered = isTriggered;
    // Stored last with release, so a view that acquires ready sees the filled buffers and length.
    ready.store(true, std::memory_order_release);
}
