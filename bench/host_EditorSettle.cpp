// How long an editor's picture keeps changing after its first complete-looking paint: the
// window is read back from the screen every 10 ms of message loop for three seconds after it first
// shows (audio:0 no audio, audio:1 blocks of silence as a stopped host sends), and settle_ms is when the last capture that differed
// from the one before it was taken. changes counts those captures; changed_x, _y, _w, _h
// are the design-coordinate box around every pixel that changed (-1 when none did). Each
// change is also printed to stderr with its time and box, so its cause can be told by where
// it is (a knob, the plot, a meter). With BENCH_SETTLE_PICTURES set to a folder, the first
// capture and every changed one are written there as PNG files (the time in the name).
//
// The first editor of the module in the process, on the knob cache folder as it is
// ($XDG_CACHE_HOME; empty it for a cold open), so run each case in a process of its own:
//
//   for c in QN02EditorSettle/audio:0/scale:1 QN02EditorSettle/audio:1/scale:1 QN02EditorSettle/audio:0/scale:2; do
//       HOME=$(mktemp -d) xvfb-run -a -s "-screen 0 2560x1024x24 -noreset" build/bench/host_bench --benchmark_filter="$c"
//   done
#include "BenchHost.h"
#include "HostEditors.h"

#include "host/BackgroundAudio.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

namespace
{
using bench_editor::Module;
using korvale::test::EditorWindow;

constexpr double watchSeconds = 3.0;
constexpr double captureEveryMs = 10.0;

// The box around the pixels that differ between two captures of one size (empty when none).
juce::Rectangle<int> differingPixels(const juce::Image& a, const juce::Image& b)
{
    juce::Rectangle<int> box;
    const juce::Image::BitmapData da(a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db(b, juce::Image::BitmapData::readOnly);
    const int width = std::min(a.getWidth(), b.getWidth());
    for (int y = 0; y < std::min(a.getHeight(), b.getHeight()); ++y)
    {
        if (da.pixelFormat == db.pixelFormat
            && std::memcmp(da.getLinePointer(y), db.getLinePointer(y), static_cast<size_t>(width * da.pixelStride))
                   == 0)
            continue;
        for (int x = 0; x < width; ++x)
            if (da.getPixelColour(x, y) != db.getPixelColour(x, y))
                box = box.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1) : box.getUnion(juce::Rectangle<int>(x, y, 1, 1));
    }
    return box;
}

void watchFirstPicture(benchmark::State& state, const Module& module)
{
    if (! bench_editor::prepareDisplay(state))
        return;
    juce::ScopedJuceInitialiser_GUI juce;
    auto host = bench_host::loadOrSkip(state, module.bundle);
    if (host == nullptr)
        return;
    if (! bench_editor::restoreEditorSettings(*host, { { "editorScale", juce::String(state.range(1)) } }))
    {
        state.SkipWithError("cannot set the window size");
        return;
    }
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    host->prepare(sampleRate, blockSize);
    std::optional<korvale::test::BackgroundAudio> audio;
    if (state.range(0) != 0)
        audio.emplace(host->instance(), sampleRate, blockSize, [](long long) { return 0.0f; });
    for (auto _ : state)
    {
        EditorWindow window(host->instance());
        if (! window.isOpen() || ! module.shows(window))
        {
            state.SkipWithError("the editor did not show");
            return;
        }
        const double shown = juce::Time::getMillisecondCounterHiRes();
        auto previous = window.capture();
        const juce::String pictures = juce::SystemStats::getEnvironmentVariable("BENCH_SETTLE_PICTURES", {});
        const auto keep = [&pictures, &window](double atMs) {
            if (pictures.isNotEmpty())
                window.saveCapture(
                    juce::File(pictures).getChildFile("settle-" + juce::String(juce::roundToInt(atMs)) + "ms.png"));
        };
        keep(0.0);
        const float scale = window.scale();
        double lastChangeMs = 0.0;
        int changes = 0;
        juce::Rectangle<float> changed;
        // The message loop runs for captureEveryMs between two captures, however long a capture
        // takes: the editor's timer and paints go on meanwhile.
        for (double next = shown + captureEveryMs; next < shown + watchSeconds * 1000.0;
             next = juce::Time::getMillisecondCounterHiRes() + captureEveryMs)
        {
            EditorWindow::waitUntil([next] { return juce::Time::getMillisecondCounterHiRes() >= next; });
            auto now = window.capture();
            const double at = juce::Time::getMillisecondCounterHiRes() - shown;
            const auto box = differingPixels(previous, now).toFloat() / scale;
            previous = now;
            if (box.isEmpty())
                continue;
            lastChangeMs = at;
            keep(at);
            ++changes;
            changed = changed.isEmpty() ? box : changed.getUnion(box);
            std::fprintf(stderr, "%8.1f ms  changed %s\n", at, box.toString().toRawUTF8());
        }
        state.SetIterationTime(lastChangeMs * 0.001);
        state.counters["settle_ms"] = lastChangeMs;
        state.counters["changes"] = changes;
        const auto area =
            changed.isEmpty() ? juce::Rectangle<int>(-1, -1, -1, -1) : changed.getSmallestIntegerContainer();
        state.counters["changed_x"] = area.getX();
        state.counters["changed_y"] = area.getY();
        state.counters["changed_w"] = area.getWidth();
        state.counters["changed_h"] = area.getHeight();
    }
}

void registerSettleCases()
{
    struct Case
    {
        const char* name;
        const Module& module;
    };
    static const Case cases[] = {
        { "QN01EditorSettle", bench_editor::qn01 },
#ifdef QN02_VST3_BUNDLE
        { "QN02EditorSettle", bench_editor::qn02 },
#endif
    };
    for (const auto& c : cases)
        benchmark::RegisterBenchmark(c.name, [&c](benchmark::State& state) { watchFirstPicture(state, c.module); })
            ->Apply(bench_editor::inMilliseconds)
            ->ArgNames({ "audio", "scale" })
            ->ArgsProduct({ { 0, 1 }, { 1, 2 } })
            ->Iterations(1);
}

const bool settleCasesRegistered = (registerSettleCases(), true);
} // namespace
