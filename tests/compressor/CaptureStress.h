#pragma once

#include "compressor/CharacterSnapshot.h"
#include "compressor/CompressorEngine.h"

#include <array>
#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace capture_stress
{
struct Result
{
    long records = 0;    // history records the reader took
    long captures = 0;   // waveform captures the reader took
    std::string failure; // empty when every check held
};

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr int blockSize = 64;

// The view's side of the hand-over, with its checks.
struct Reader
{
    CompressorEngine& engine;
    Result& result;
    int lastIndex = 0;
    int lastGeneration = -1;
    int lastCaptureCount = 0;
    CharacterSnapshot snapshot {};

    void fail(const std::string& what)
    {
        if (result.failure.empty())
            result.failure = what;
    }

    void readRecords()
    {
        std::array<AnalysisRecord, CompressorEngine::historySize> records;
        const int taken = takeHistoryRecords(engine, records.data(), CompressorEngine::historySize);
        for (int i = 0; i < taken; ++i)
            check(records[static_cast<size_t>(i)]);
    }

    void check(const AnalysisRecord& record)
    {
        if (record.resetGeneration == lastGeneration && record.recordIndex <= lastIndex)
            fail("record index went backwards");
        if (record.resetGeneration < lastGeneration)
            fail("reset generation went backwards");
        // The signal is a 0.5 sine: every whole record has that peak and its mean square.
        if (! (record.cleanMax > 0.45f && record.cleanMax <= 0.5f && record.cleanMeanSquare > 0.1
               && record.cleanMeanSquare < 0.15))
            fail("torn or partial record");
        lastIndex = record.recordIndex;
        lastGeneration = record.resetGeneration;
        ++result.records;
    }

    void readCapture()
    {
        if (! fetchCharacterSnapshot(engine.capture, snapshot))
            return;
        ++result.captures;
        if (snapshot.captureCount <= lastCaptureCount)
            fail("capture count went backwards");
        lastCaptureCount = snapshot.captureCount;
        if (snapshot.length < 1 || snapshot.length > WaveformCapture::captureSize)
            fail("capture length out of range");
        if (snapshot.triggered && snapshot.clean[0] < 0.0f)
            fail("triggered capture does not start at a rising crossing");
        for (int i = 0; i < snapshot.length; ++i)
            if (std::abs(snapshot.clean[static_cast<size_t>(i)]) > 0.5f)
                fail("capture holds a value the signal never had");
    }
};
} // namespace

// An audio thread runs the engine with the level history and the waveform capture on
// while this thread reads both as the character view does, toggling the enable flags now
// and then. Checks that every record and capture seen is whole and in order.
inline Result runHandOver(int blocks)
{
    Result result;
    auto engine = std::make_unique<CompressorEngine>();
    CompressorParameters p;
    engine->prepare(48000.0, 2, p);
    engine->analysisEnabled.store(true, std::memory_order_relaxed);
    engine->capture.captureEnabled.store(true, std::memory_order_relaxed);

    std::atomic<bool> done { false };
    std::atomic<long> readerRounds { 0 };
    std::thread audio([&] {
        long roundsSeen = 0;
        std::vector<double> left(blockSize), right(blockSize);
        for (int block = 0; block < blocks; ++block)
        {
            for (int n = 0; n < blockSize; ++n)
            {
                const double t = (block * blockSize + n) / 48000.0;
                left[static_cast<size_t>(n)] = 0.5 * std::sin(2 * pi * 500 * t);
                right[static_cast<size_t>(n)] = 0.5 * std::sin(2 * pi * 500 * t + 0.3);
            }
            double* channels[2] = { left.data(), right.data() };
            engine->updateParameters(p, false);
            engine->process(channels, 2, blockSize, nullptr, 0);
            std::this_thread::yield(); // let the reader in between blocks, as a real period would
            // A loaded machine may starve the reader while the engine races ahead; every few
            // blocks, wait for one round of reading so the hand-over is exercised throughout.
            if (block % 4 == 3)
            {
                while (readerRounds.load(std::memory_order_acquire) == roundsSeen)
                    std::this_thread::yield();
                roundsSeen = readerRounds.load(std::memory_order_acquire);
            }
        }
        done.store(true, std::memory_order_release);
    });

    Reader reader { *engine, result };
    for (long round = 0; ! done.load(std::memory_order_acquire); ++round)
    {
        reader.readRecords();
        reader.readCapture();
        if (round % 5000 == 4999)
        {
            // The view closing and opening again: flags off, then the set-up it does on open.
            engine->analysisEnabled.store(false, std::memory_order_relaxed);
            engine->capture.captureEnabled.store(false, std::memory_order_relaxed);
            std::this_thread::yield();
            engine->capture.captureEnabled.store(true, std::memory_order_relaxed);
            engine->analysisEnabled.store(true, std::memory_order_relaxed);
        }
        readerRounds.fetch_add(1, std::memory_order_release);
        std::this_thread::yield();
    }
    audio.join();
    reader.readRecords();
    reader.readCapture();
    return result;
}
} // namespace capture_stress
