// The QN-01 editor's live displays through the built module in a real window under Xvfb, fed
// by a host's audio thread: the VU needle, the clip lamp, the gain-reduction bar, and a state
// the host restores while the editor is open.
#include "host/BackgroundAudio.h"
#include "host/EditorWindow.h"
#include "host/ModuleTest.h"
#include "host/QN01EditorShown.h"
#include "host/QN01LoadedModule.h"
#include "host/QN01VuProbes.h"
#include "host/ScreenProbes.h"
#include "support/PrivateDisplay.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>

namespace
{
using korvale::test::BackgroundAudio;
using korvale::test::EditorWindow;
using LoadedModule = korvale::test::QN01LoadedModule;
using korvale::test::needleAngleFor;
using korvale::test::needleDarkAt;
using korvale::test::referenceSine;
using korvale::test::restAngle;

// The inside of a segment of the METER page's gain-reduction bar (30 segments, 1 dB each).
juce::Rectangle<float> barSegment(int i)
{
    const float left = 448.6f, width = 5.0433f, pitch = width + 1.5f;
    return { left + pitch * static_cast<float>(i) + 1.0f, 130.0f, width - 2.0f, 7.0f };
}
bool segmentLit(const EditorWindow& window, int i)
{
    return korvale::test::darkestIn(window, barSegment(i)) < 0.35f;
}
} // namespace

// Silence rests the VU needle, a sine whose RMS is the VU reference (-18 dBFS) reads 0 VU,
// and one full-scale sample lights the IN meter's clip lamp, which goes dark again.
TEST(OnDisplay, QN01MetersFollowTheAudio)
{
    KORVALE_REQUIRE_DISPLAY();
    LoadedModule module;
    ASSERT_NE(module.host, nullptr);
    auto& host = module.host;
    ASSERT_TRUE(host->prepare(48000.0, 512));
    std::atomic<int> mode { 0 }; // 0 silence, 1 the reference sine, 2 the sine with one full-scale sample
    BackgroundAudio audio(host->instance(), 48000.0, 512, [&](long long frame) {
        if (mode.load() == 0)
            return 0.0f;
        if (mode.load() == 2)
        {
            int expected = 2;
            if (mode.compare_exchange_strong(expected, 1))
                return 1.0f;
        }
        return referenceSine(frame);
    });
    EditorWindow window(host->instance());
    ASSERT_TRUE(window.isOpen()) << window.error();
    ASSERT_TRUE(korvale::test::qn01EditorShows(window));

    const float zeroVu = needleAngleFor(0.0f);
    EXPECT_TRUE(window.waitUntil([&] {
        return needleDarkAt(window, restAngle, 100.0f) && ! needleDarkAt(window, zeroVu, 85.0f);
    })) << "silence rests the needle";
    mode = 1;
    EXPECT_TRUE(window.waitUntil([&] {
        return needleDarkAt(window, zeroVu, 85.0f) && ! needleDarkAt(window, restAngle, 100.0f);
    })) << "the reference sine reads 0 VU";

    const juce::Point<float> clipLamp { 997.7f, 225.4f };
    EXPECT_TRUE(window.waitUntil([&] { return window.pixelAt(clipLamp).getRed() < 100; }));
    mode = 2;
    EXPECT_TRUE(window.waitUntil([&] { return window.pixelAt(clipLamp).getRed() > 150; })) << "the clip lamp lights";
    EXPECT_TRUE(window.waitUntil([&] { return window.pixelAt(clipLamp).getRed() < 100; })) << "and goes dark";
}

// A loud signal far over the threshold fills the gain-reduction bar; when the host stops
// sending blocks the last reading goes stale and the bar empties instead of freezing.
TEST(OnDisplay, QN01GainReductionBarEmptiesWhenTheAudioStops)
{
    KORVALE_REQUIRE_DISPLAY();
    LoadedModule module;
    ASSERT_NE(module.host, nullptr);
    auto& host = module.host;
    ASSERT_TRUE(host->setFromText("threshold", "-40"));
    ASSERT_TRUE(host->setFromText("ratio", "10"));
    ASSERT_TRUE(host->prepare(48000.0, 512));
    auto audio = std::make_unique<BackgroundAudio>(host->instance(), 48000.0, 512, [](long long frame) {
        return 0.5f * static_cast<float>(std::sin(2.0 * juce::MathConstants<double>::pi * 200.0 * frame / 48000.0));
    });
    EditorWindow window(host->instance());
    ASSERT_TRUE(window.isOpen()) << window.error();
    ASSERT_TRUE(korvale::test::qn01EditorShows(window));

    ASSERT_TRUE(window.waitUntil([&] { return segmentLit(window, 0) && segmentLit(window, 10); }))
        << "the bar never filled: " << korvale::test::darkestIn(window, barSegment(0));
    audio.reset();
    EXPECT_TRUE(window.waitUntil([&] { return ! segmentLit(window, 0) && ! segmentLit(window, 10); }))
        << "the bar froze: " << korvale::test::darkestIn(window, barSegment(0));
}

// The host restores states into the open editor: one moves it to SIDECHAIN (the VU face
// goes), the next back to METER with another VU reference, where the same sine now reads
// 8 dB under 0 VU.
TEST(OnDisplay, QN01RestoredStateMovesThePageAndTheVuReference)
{
    KORVALE_REQUIRE_DISPLAY();
    LoadedModule module;
    ASSERT_NE(module.host, nullptr);
    auto& host = module.host;
    ASSERT_TRUE(host->prepare(48000.0, 512));
    BackgroundAudio audio(host->instance(), 48000.0, 512, referenceSine);
    EditorWindow window(host->instance());
    ASSERT_TRUE(window.isOpen()) << window.error();
    ASSERT_TRUE(korvale::test::qn01EditorShows(window));

    const float zeroVu = needleAngleFor(0.0f), minus8Vu = needleAngleFor(-8.0f);
    ASSERT_TRUE(window.waitUntil([&] { return needleDarkAt(window, zeroVu, 85.0f); })) << "no 0 VU";

    const auto saved = korvale::test::pluginDocument(host->saveState());
    ASSERT_NE(saved, nullptr);
    auto restore = [&](int page, float vuReference) {
        juce::XmlElement document(*saved);
        document.setAttribute("editorPage", page);
        document.setAttribute("vuReference", vuReference);
        host->restoreState(korvale::test::hostRecord(korvale::test::wrap(document)));
    };

    // SIDECHAIN has no VU face: neither the needle nor its rest shows where METER had them.
    restore(2, -18.0f);
    EXPECT_TRUE(window.waitUntil([&] {
        return ! needleDarkAt(window, zeroVu, 85.0f) && ! needleDarkAt(window, restAngle, 100.0f);
    })) << "the page stayed";

    restore(0, -10.0f);
    EXPECT_TRUE(window.waitUntil([&] {
        return needleDarkAt(window, minus8Vu, 95.0f) && ! needleDarkAt(window, zeroVu, 85.0f);
    })) << "the needle did not follow the restored reference";
}
