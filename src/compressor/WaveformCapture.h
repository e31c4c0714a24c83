#pragma once

#include "compressor/AlignedAllocator.h"

#include <atomic>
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
    int length = 0;          // valid samples in the capture buffers
    bool triggered = false;  // the capture starts at a rising zero crossing
    int captureCount = 0;
    std::atomic<bool> ready { false };          // set by the engine, cleared by the view
    std::atomic<bool> captureEnabled { false }; // written by the view
    std::int64_t writePosition = 0;             // samples written since the last restart
    std::int64_t crossing0 = -1, crossing1 = -1, crossing2 = -1; // last three rising crossings
    int minimumPeriod = 12;
    int maximumSpan = 2400;
    int window = 960;        // length of a free-running capture
    int spacing = 1600;      // fewest samples between two captures
    int samplesSinceCapture = 0;
    float envelope = 0.0f;   // decaying peak of |clean|
    float decay = 0.9999f;
    bool armed = false;      // went below the negative threshold since the last crossing
    bool lastSeenEnabled = false;

    // Derives the trigger's periods and timings from the sample rate, then restarts.
    void configure(double sampleRate);
    // Forgets positions, crossings and envelope; keeps the capture buffers and ready flag.
    void restart();
    // Takes one pair of samples (channel 0) and captures when the trigger or the fallback says so.
    void push(double clean, double coloured);
    // Freezes count samples from ring position start, unless the view has not taken the last one.
    void capture(std::int64_t start, int count, bool isTriggered);
};
