/*
 * Checks the knob-body renderer through its output alone: renderBody(style, size, phase, threads,
 * stop) must give each pixel an alpha that follows a 3×3 subsample count inside a circle of radius
 * 1 (fluted) or 0.86 (plain). It must also move only the flutes with phase, give identical bytes
 * for any thread count, and return a null image once its stop flag is raised or the size is zero.
 * One test runs a render as a KnobWorker job that outlives its worker, and the last test checks
 * valueNoise for range and continuity.
 */
#include "KnobTestSupport.h"

#include "ui/knobs/BodyProfile.h"
#include "ui/knobs/KnobBody.h"
#include "ui/knobs/KnobWorker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <set>
#include <thread>

namespace
{
using namespace qn01::knob;

// Phase step after which the fluted body repeats to within rounding, as PhaseTurnsOnlyTheFlutes
// requires.
constexpr float flutePeriod = 0.62831855f;

// Whether all nine subsample centres of pixel (i, j) in a size-pixel body lie inside radius r.
int subsamplesInside(int size, int i, int j, float r)
{
    const float half = (float) size / 2.0f;
    int inside = 0;

    for (int s = 0; s < 3; ++s)
        for (int n = 0; n < 3; ++n)
        {
            const float x = (((float) s + 0.5f) / 3.0f + (float) i - half) / half;
            const float y = (((float) n + 0.5f) / 3.0f + (float) j - half) / half;
            // Strict comparison: a subsample exactly on the circle counts as outside.
            inside += std::sqrt(x * x + y * y) < r ? 1 : 0;
        }

    return inside;
}

TEST(KnobBody, FlutedCoverageFollowsTheUnitCircle)
{
    const auto body = renderBody(flutedStyle, 32, 0.0f);
    ASSERT_TRUE(body.isValid());
    ASSERT_EQ(body.getWidth(), 32);
    std::set<int> partialAlphas;

    for (int j = 0; j < 32; ++j)
        for (int i = 0; i < 32; ++i)
        {
            const int inside = subsamplesInside(32, i, j, 1.0f);
            const int alpha = body.getPixelAt(i, j).getAlpha();
            // Expected alpha is the rounded coverage fraction, e.g. 5 of 9 inside gives 141.67, so
            // 142.
            EXPECT_EQ(alpha, (int) std::nearbyint(inside * 255.0 / 9.0)) << i << ", " << j;
            if (inside > 0 && inside < 9)
                partialAlphas.insert(alpha);
        }

    EXPECT_EQ(body.getPixelAt(0, 0).getAlpha(), 0);
    EXPECT_EQ(body.getPixelAt(31, 31).getAlpha(), 0);
    EXPECT_EQ(body.getPixelAt(16, 16).getAlpha(), 255);
    // A body with only 0 and 255 alphas would pass the other corner checks, so partial coverage is
    // required separately.
    EXPECT_FALSE(partialAlphas.empty()); // the edge is antialiased
}

TEST(KnobBody, PlainBodyEndsAtItsRim)
{
    const auto body = renderBody(plainStyle, 64, 0.0f);

    for (int j = 0; j < 64; ++j)
        for (int i = 0; i < 64; ++i)
            EXPECT_EQ(body.getPixelAt(i, j).getAlpha(),
                      (int) std::nearbyint(subsamplesInside(64, i, j, 0.86f) * 255.0 / 9.0))
                << i << ", " << j;
}

TEST(KnobBody, PhaseTurnsOnlyTheFlutes)
{
    using knobtest::pixelBytes;
    EXPECT_EQ(pixelBytes(renderBody(plainStyle, 48, 0.0f)), pixelBytes(renderBody(plainStyle, 48, 0.4f)));

    const auto a = pixelBytes(renderBody(flutedStyle, 48, 0.0f));
    const auto period = pixelBytes(renderBody(flutedStyle, 48, flutePeriod));
    const auto half = pixelBytes(renderBody(flutedStyle, 48, flutePeriod / 2.0f));
    ASSERT_EQ(a.size(), period.size());

    // Largest per-byte difference between phase 0 and one full period.
    int largestStep = 0;
    for (size_t k = 0; k < a.size(); ++k)
        largestStep = std::max(largestStep, std::abs((int) a[k] - (int) period[k]));

    EXPECT_LE(largestStep, 2); // only rounding differs after one full flute period
    EXPECT_NE(a, half);
}

TEST(KnobBody, SameBytesOnEveryRunAndForAnyThreadCount)
{
    for (const int style : { plainStyle, flutedStyle })
    {
        // A size of 97 is not a multiple of 3 or 8, and the bytes at each thread count must equal
        // the single-thread render.
        const auto single = knobtest::pixelBytes(renderBody(style, 97, 0.21f, 1));
        EXPECT_EQ(single, knobtest::pixelBytes(renderBody(style, 97, 0.21f, 1)));
        EXPECT_EQ(single, knobtest::pixelBytes(renderBody(style, 97, 0.21f, 3)));
        EXPECT_EQ(single, knobtest::pixelBytes(renderBody(style, 97, 0.21f, 8)));
    }
}

TEST(KnobBody, StoppedWorkerJobGetsNoImage)
{
    for (const int threads : { 1, 4 })
    {
        // The job owns its outcome: it may run on after the worker is gone.
        struct Outcome
        {
            std::atomic<bool> started { false };
            std::atomic<bool> finished { false };
            juce::Image result { juce::Image::ARGB, 1, 1, true };
        };
        // Shared ownership lets the job write its outcome after the worker's scope has ended.
        const auto outcome = std::make_shared<Outcome>();
        {
            KnobWorker worker;
            worker.add([outcome, threads](const std::atomic<bool>& stop) {
                outcome->started = true;
                // Renders once the worker, going away, has asked its job to stop.
                while (! stop.load())
                    std::this_thread::yield();
                // By now stop is set, so this render must give up and return a null image.
                outcome->result = renderBody(flutedStyle, 32, 0.0f, threads, &stop);
                outcome->finished = true;
            });
            // Waiting until the job has started means the worker is torn down while its job is
            // running rather than still queued.
            while (! outcome->started)
                std::this_thread::yield();
        } // the worker raises the stop and returns; its job ends on its own
        ASSERT_TRUE(korvale::test::pumpUntil([&] { return outcome->finished.load(); }, knobtest::workerTimeoutMs))
            << "threads " << threads;
        EXPECT_FALSE(outcome->result.isValid()) << "threads " << threads;
    }
}

TEST(KnobBody, RendersWholeWhileNotStopped)
{
    // A flag that stays false never asks the render to stop, so the image must come out whole.
    const std::atomic<bool> running { false };
    EXPECT_TRUE(renderBody(flutedStyle, 32, 0.0f, 4, &running).isValid());
}

TEST(KnobBody, NoImageBelowOnePixel)
{
    EXPECT_FALSE(renderBody(flutedStyle, 0, 0.0f).isValid());
}

TEST(ValueNoise, StaysInRangeAndIsContinuousAcrossCells)
{
    // The steps are not whole numbers, so samples fall inside cells and not only on cell corners.
    for (float u = -3.0f; u < 3.0f; u += 0.173f)
        for (float v = -3.0f; v < 3.0f; v += 0.191f)
        {
            const float n = valueNoise(u, v);
            EXPECT_GE(n, 0.0f);
            EXPECT_LE(n, 1.0f);
        }

    // Values just below and at the cell boundary u = 2 must agree within 1e-3.
    EXPECT_NEAR(valueNoise(2.0f - 1e-5f, 0.5f), valueNoise(2.0f, 0.5f), 1e-3f);
    EXPECT_NE(valueNoise(0.5f, 0.5f), valueNoise(1.5f, 0.5f));
}
} // namespace
