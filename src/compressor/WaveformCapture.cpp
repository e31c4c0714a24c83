#include "compressor/WaveformCapture.h"

#include <algorithm>
#include <cmath>

namespace
{
// Samples never reach the rings beyond this magnitude.
constexpr double sampleLimit = 1.0e6;
// The trigger arms below this share of the recent peak, and never below the floor.
constexpr float armingShare = 0.25f;
constexpr float armingFloor = 0.0001f;
// Free-running captures come every this many spacings when nothing triggers.
constexpr int fallbackSpacings = 3;

float clampedSample(double value)
{
    return static_cast<float>(std::clamp(value, -sampleLimit, sampleLimit));
}
} // namespace

void WaveformCapture::configure(double sampleRate)
{
    minimumPeriod = std::max(2, static_cast<int>(sampleRate / 4000.0));     // 4 kHz at most
    maximumSpan = std::min(static_cast<int>(0.05 * sampleRate), captureSize); // 50 ms
    window = std::min(static_cast<int>(0.02 * sampleRate), captureSize);      // 20 ms
    spacing = std::max(1, static_cast<int>(sampleRate / 30.0));              // 30 a second
    decay = static_cast<float>(std::exp(-1.0 / (0.2 * sampleRate)));         // 200 ms
    restart();
}

void WaveformCapture::restart()
{
    writePosition = 0;
    crossing0 = crossing1 = crossing2 = -1;
    armed = false;
    samplesSinceCapture = 0;
    envelope = 0.0f;
}

void WaveformCapture::push(double clean, double coloured)
{
    const float c = clampedSample(clean);
    const auto slot = static_cast<size_t>(writePosition % ringSize);
    cleanRing[slot] = c;
    colouredRing[slot] = clampedSample(coloured);
    const std::int64_t position = writePosition++;
    ++samplesSinceCapture;

    envelope = std::max(std::abs(c), envelope * decay);
    const float threshold = std::max(armingShare * envelope, armingFloor);

    if (c < -threshold)
    {
        armed = true;
    }
    else if (armed && c >= 0.0f)
    {
        armed = false;
        crossing0 = crossing1;
        crossing1 = crossing2;
        crossing2 = position;
        const std::int64_t span = crossing2 - crossing0;
        if (crossing0 >= 0 && span >= 2 * minimumPeriod && span <= maximumSpan && samplesSinceCapture >= spacing)
        {
            capture(crossing0, static_cast<int>(span), true);
            return;
        }
    }

    if (samplesSinceCapture >= fallbackSpacings * spacing && writePosition >= window)
        capture(writePosition - window, window, false);
}

void WaveformCapture::capture(std::int64_t start, int count, bool isTriggered)
{
    samplesSinceCapture = 0;
    if (ready.load(std::memory_order_acquire))
        return;

    for (int i = 0; i < count; ++i)
    {
        const auto slot = static_cast<size_t>((start + i) % ringSize);
        cleanCapture[static_cast<size_t>(i)] = cleanRing[slot];
        colouredCapture[static_cast<size_t>(i)] = colouredRing[slot];
    }
    ++captureCount;
    length = count;
    triggered = isTriggered;
    ready.store(true, std::memory_order_release);
}
