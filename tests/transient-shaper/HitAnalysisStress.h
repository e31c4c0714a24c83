#pragma once

#include "transient-shaper/HitAnalysis.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace korvale::test
{
// One writer as fast as it can, one reader copying frames and columns as the editor does.
// Every frame carries a level that encodes its hit number, so a copy that passed the
// sequence check with columns of two different hits shows up. Under ThreadSanitizer it
// also shows any access the protocol leaves unordered. Returns the number of whole frames
// the reader copied; failure describes the first bad copy.
inline int stressHitAnalysis(int hits, std::string& failure)
{
    HitAnalysis a;
    a.configure(48000.0, -32); // no latency: a hit flag opens its frame at once
    a.active.store(true);
    a.updateTransport(0.0, 120.0, 4.0, false, 0);

    const auto levelOf = [](int hitNumber) { return static_cast<float>(1 + hitNumber % 7) * 0.125f; };
    std::atomic<bool> writing { true };

    // Mostly short frames, so the writer comes back to each frame often while the reader
    // copies it, and now and then a long one that takes the reader a while to copy.
    std::thread writer([&] {
        for (int hitNumber = 0; hitNumber < hits; ++hitNumber)
        {
            const float level = levelOf(hitNumber);
            const int columns = hitNumber % 16 == 0 ? 300 : 1 + hitNumber % 12;
            for (int i = 0; i < columns * a.columnPeriod; ++i)
                a.pushSample(i, level, level, 0.0, 0.0, i == 0, 1.0);
        }
        writing.store(false);
    });

    auto copy = std::make_unique<HitFrameCopy>();
    int wholeCopies = 0;
    while (writing.load() && failure.empty())
    {
        for (int f = 0; f < HitAnalysis::numFrames && failure.empty(); ++f)
        {
            if (! a.copyFrame(f, *copy))
                continue;
            ++wholeCopies;
            if (copy->hitNumber < a.firstValidHit.load() || copy->columnCount > HitFrame::maxColumns)
                failure = "frame " + std::to_string(f) + " passed with hit " + std::to_string(copy->hitNumber);
            const float expected = levelOf(copy->hitNumber);
            for (int i = 0; i < copy->columnCount && failure.empty(); ++i)
                if (copy->outputMax[static_cast<size_t>(i)] != expected)
                    failure = "hit " + std::to_string(copy->hitNumber) + " column " + std::to_string(i)
                              + " came from another hit";
        }
        for (int i = 0; i < HitAnalysis::numColumns; ++i)
            (void) a.readColumn(i);
    }
    writer.join();
    return wholeCopies;
}
} // namespace korvale::test
