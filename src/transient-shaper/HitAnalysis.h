#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>

// One bar-display column: extremes of what the plug-in put out over its stretch of the bar.
struct BarColumn
{
    float outputMin = 0.0f, outputMax = 0.0f;
    float dryMin = 0.0f, dryMax = 0.0f;
    float gainMinDb = 0.0f, gainMaxDb = 0.0f;
    float detectorMax = 0.0f;
    float hitMax = 0.0f;
    float driveMax = 0.0f;
};

// A bar column as the audio thread stores it: the reader may copy it at any time, and a
// column torn by a concurrent store only shows for one display frame.
struct SharedBarColumn
{
    std::array<std::atomic<float>, 9> values {};

    void store(const BarColumn& column);
    BarColumn load() const;
};

// One hit, traced at one column per millisecond. The sequence number is odd while the
// audio thread writes the frame and even once it is complete.
struct HitFrame
{
    static constexpr int maxColumns = 2400;

    std::atomic<int> sequence { 0 };
    std::atomic<int> hitNumber { 0 };
    std::atomic<int> columnCount { 0 };
    std::array<std::atomic<float>, maxColumns> outputMax {};
    std::array<std::atomic<float>, maxColumns> dryMax {};
    std::array<std::atomic<float>, maxColumns> gainDb {};
    std::array<std::atomic<float>, maxColumns> driveWeights {};
};

// A reader's private copy of a hit frame.
struct HitFrameCopy
{
    int sequence = 0;
    int hitNumber = 0;
    int columnCount = 0;
    std::array<float, HitFrame::maxColumns> outputMax {};
    std::array<float, HitFrame::maxColumns> dryMax {};
    std::array<float, HitFrame::maxColumns> gainDb {};
    std::array<float, HitFrame::maxColumns> driveWeights {};
};

// What the editor draws: one bar of the output in columns that follow the host's bar
// position, and the most recent hits as traces. Filled on the audio thread while an editor
// is open, read by the editor's timer without locks. Everything is aligned to the audio the
// plug-in puts out, i.e. delayed by the reported latency.
struct HitAnalysis
{
    static constexpr int ringSize = 2048;
    static constexpr int numColumns = 600;
    static constexpr int numFrames = 8;

    HitAnalysis();

    // Audio-thread setup while no block runs: rate, lookahead of the engine; then reset().
    void configure(double hostSampleRate, int lookaheadSamples);
    void reset();
    // Once per block before the engine runs.
    void updateTransport(double position, double tempo, double barLength, bool isPlaying, int numSamples);
    // Once per sample while collecting (inline: it runs inside the engine's sample loop).
    void pushSample(int sampleIndex, double dry, double output, double gainDecibels, double detectorLevel, bool hitFlag,
                    double driveWeight)
    {
        // The gain lags the output by the drive stage; the detection by the whole latency.
        gainRing[static_cast<size_t>(ringPos)] = static_cast<float>(gainDecibels);
        detectorRing[static_cast<size_t>(ringPos)] = static_cast<float>(detectorLevel);
        hitRing[static_cast<size_t>(ringPos)] = hitFlag ? 1.0f : 0.0f;
        const float g = gainRing[static_cast<size_t>((ringPos - gainDelay) & ringMask)];
        const auto alignedIndex = static_cast<size_t>((ringPos - alignDelay) & ringMask);
        const float d = detectorRing[alignedIndex];
        const float hit = hitRing[alignedIndex];
        ringPos = (ringPos + 1) & ringMask;

        const float o = displaySample(output);
        const float r = displaySample(dry);
        const float w = static_cast<float>(driveWeight);

        const double beat = static_cast<double>(sampleIndex - latency) * beatsPerSample + blockStartBeat;
        const double phase = beat - std::floor(beat / barBeats) * barBeats;
        // A beat beyond the range of doubles makes the phase NaN, which std::clamp passes
        // through; written this way it lands in the first column instead.
        const double scaled = phase / barBeats * numColumns;
        const double position = scaled > 0.0 ? std::min(scaled, static_cast<double>(numColumns - 1)) : 0.0;
        const int column = static_cast<int>(position);

        auto& a = columnAccumulator;
        if (column == currentColumn)
        {
            a.outputMin = std::min(a.outputMin, o);
            a.outputMax = std::max(a.outputMax, o);
            a.dryMin = std::min(a.dryMin, r);
            a.dryMax = std::max(a.dryMax, r);
            a.gainMinDb = std::min(a.gainMinDb, g);
            a.gainMaxDb = std::max(a.gainMaxDb, g);
            a.detectorMax = std::max(a.detectorMax, d);
            a.hitMax = std::max(a.hitMax, hit);
            a.driveMax = std::max(a.driveMax, w);
        }
        else
        {
            storeColumn(column);
            a = { o, o, r, r, g, g, d, hit, w };
        }

        if (hit > 0.0f)
            openNewFrame();

        if (openFrame >= 0)
        {
            frameAccumulator[0] = std::max(frameAccumulator[0], std::abs(o));
            frameAccumulator[1] = std::max(frameAccumulator[1], std::abs(r));
            frameAccumulator[2] = g;
            frameAccumulator[3] = w;

            if (++samplesInColumn >= columnPeriod)
                storeFrameColumn();
        }
    }

    // Reader side. A column may be torn; a frame copy is only true when it is whole and
    // belongs to the current reset generation.
    BarColumn readColumn(int index) const;
    bool copyFrame(int index, HitFrameCopy& copy) const;

    // Writer state (audio thread).
    double sampleRate = 48000.0;
    double blockStartBeat = 0.0;
    double nextBlockBeat = 0.0;
    double beatsPerSample = 0.0;
    double barBeats = 4.0;
    int latency = 0;
    int gainDelay = 0;
    int alignDelay = 0;
    int columnPeriod = 48;
    int ringPos = 0;
    int currentColumn = -1;
    int openFrame = -1;
    int frameColumn = 0;
    int samplesInColumn = 0;
    bool collecting = false;
    bool lastActive = false;
    BarColumn columnAccumulator;
    std::array<float, 4> frameAccumulator {}; // |output| max, |dry| max, last gain, last drive weight
    std::array<float, ringSize> gainRing {};
    std::array<float, ringSize> detectorRing {};
    std::array<float, ringSize> hitRing {};

    // Shared with the editor.
    std::array<SharedBarColumn, numColumns> columns {};
    std::unique_ptr<HitFrame[]> frames;
    std::atomic<int> newestColumn { -1 };
    // Raised after every store into columns (a column, or all of them at a reset) and before
    // newestColumn names it: a reader that finds it unchanged holds every column as it is.
    std::atomic<std::uint32_t> columnStores { 0 };
    std::atomic<int> newestFrame { -1 };
    std::atomic<int> framesOpened { 0 };
    std::atomic<int> framesClosed { 0 };
    std::atomic<int> resetGeneration { 0 };
    std::atomic<int> firstValidHit { 0 };
    std::atomic<bool> active { false };
    std::atomic<bool> playing { false };
    std::atomic<int> editorCount { 0 };
    std::atomic<float> beatsPerBar { 4.0f };

private:
    static constexpr int ringMask = ringSize - 1;
    static_assert((ringSize & ringMask) == 0, "the rings wrap by masking");
    static constexpr float sampleLimit = 8.0f; // display values beyond this are clipped

    static float displaySample(double value)
    {
        return std::clamp(static_cast<float>(value), -sampleLimit, sampleLimit);
    }

    // Stores the finished column and starts accumulating column.
    void storeColumn(int column);
    void noteColumnStore();
    void openNewFrame();
    void closeOpenFrame();
    void storeFrameColumn();
};
