#pragma once

#include "compressor/AlignedAllocator.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

// The character view's waveform: the engine writes the signal before (clean) and after
// (coloured) the character stage into rings, finds two periods that start at a rising
// zero crossing, and freezes them into the capture buffers for the view. One producer (the
// audio thread), one consumer (the view): the producer fills the capture and sets ready
// last with release; the consumer acquires ready, copies, and clears it last.
struct WaveformCapture
{
    static constexpr int ringSize = 8192;
    static constexpr int captureSize = 4096;
    using Buffer = std::vector<float, AlignedAllocator<float, 32>>;

    Buffer cleanRing = Buffer(ringSize, 0.0f);
    Buffer colouredRing = Buffer(ringSize, 0.0f);
    Buffer cleanCapture = Buffer(captureSize, 0.0f);
    Buffer colouredCapture = Buffer(captureSize, 0.0f);
    int length = 0;         // valid samples in the capture buffers
    bool triggered = false; // the capture starts at a rising zero crossing
    int captureCount = 0;
    std::atomic<bool> ready { false };                           // set by the engine, cleared by the view
    std::atomic<bool> captureEnabled { false };                  // written by the view
    std::int64_t crossing0 = -1, crossing1 = -1, crossing2 = -1; // last three rising crossings
    int minimumPeriod = 12;
    int maximumSpan = 2400;
    int window = 960;   // length of a free-running capture
    int spacing = 1600; // fewest samples between two captures
    float decay = 0.9999f;

    // What every sample moves; the engine keeps a copy in registers through its block.
    struct Cursor
    {
        std::int64_t writePosition = 0; // samples written since the last restart
        int samplesSinceCapture = 0;
        float envelope = 0.0f; // decaying peak of |clean|
        bool armed = false;    // went below the negative threshold since the last crossing
    };
    Cursor cursor {};
    bool lastSeenEnabled = false;

    // Samples never reach the rings beyond this magnitude.
    static constexpr double sampleLimit = 1.0e6;
    // The trigger arms below this share of the recent peak, and never below the floor.
    static constexpr float armingShare = 0.25f;
    static constexpr float armingFloor = 0.0001f;
    // Free-running captures come every this many spacings when nothing triggers.
    static constexpr int fallbackSpacings = 3;
    static_assert((ringSize & (ringSize - 1)) == 0, "the ring index is a mask");

    // Derives the trigger's periods and timings from the sample rate, then restarts.
    void configure(double sampleRate);
    // Forgets positions, crossings and envelope; keeps the capture buffers and ready flag.
    void restart();
    // The per-sample side for one stretch of samples: the cursor and what the step reads,
    // copied out of the capture so that they stay in registers; finish() puts the cursor back.
    struct Writer
    {
        WaveformCapture& capture;
        Cursor cursor;
        float* const cleanRing;
        float* const colouredRing;
        const float decay;
        const int fallbackAfter; // samplesSinceCapture that calls for a free-running capture

        explicit Writer(WaveformCapture& owner) noexcept
            : capture(owner),
              cursor(owner.cursor),
              cleanRing(owner.cleanRing.data()),
              colouredRing(owner.colouredRing.data()),
              decay(owner.decay),
              fallbackAfter(fallbackSpacings * owner.spacing)
        {}

        void finish() noexcept { capture.cursor = cursor; }

        // Takes one pair of samples (channel 0), rounded to floats, and captures when the
        // trigger or the fallback says so. Rounding first and clamping then gives what
        // clamping the double and rounding give: the limit is a float exactly and rounding
        // keeps the order.
        // cleanInRange: the caller knows the clean value lies within the limit.
        template <bool cleanInRange = false>
        void push(float clean, float coloured) noexcept
        {
            constexpr float limit = static_cast<float>(sampleLimit);
            static_assert(static_cast<double>(limit) == sampleLimit, "the limit is a float");
            // std::clamp, as min and max.
            const float c = cleanInRange ? clean : std::min(std::max(clean, -limit), limit);
            auto& k = cursor;
            const auto slot = static_cast<std::size_t>(k.writePosition & (ringSize - 1)); // never negative
            cleanRing[slot] = c;
            colouredRing[slot] = std::min(std::max(coloured, -limit), limit);
            const std::int64_t position = k.writePosition++;
            ++k.samplesSinceCapture;

            k.envelope = std::max(std::abs(c), k.envelope * decay);
            // Below the arming level -max(share x envelope, floor): below both negated terms.
            const bool below = (c < -armingShare * k.envelope) & (c < -armingFloor);

            // A sample at or above zero never lies below the (negative) arming level, so a
            // rising crossing is an armed trigger meeting such a sample; any other sample
            // only arms it when it lies below.
            if (k.armed && c >= 0.0f)
            {
                k.armed = false;
                if (capture.crossedUpward(position, k.samplesSinceCapture))
                {
                    k.samplesSinceCapture = 0;
                    return;
                }
            }
            else
            {
                k.armed = k.armed || below;
            }

            if (k.samplesSinceCapture >= fallbackAfter && k.writePosition >= capture.window)
            {
                k.samplesSinceCapture = 0;
                capture.freeze(k.writePosition - capture.window, capture.window, false);
            }
        }
    };

    // Notes a rising zero crossing at position and captures the last two periods when they
    // fit and the last capture is far enough back; says whether it captured.
    bool crossedUpward(std::int64_t position, int samplesSinceCapture);
    // Freezes count samples from ring position start, unless the view has not taken the last
    // one, and starts the spacing to the next capture anew.
    void capture(std::int64_t start, int count, bool isTriggered);
    // The freezing alone.
    void freeze(std::int64_t start, int count, bool isTriggered);
};
