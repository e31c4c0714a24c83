// The CPU an open editor costs through the VST3 host: the process's CPU time (all threads,
// getrusage) over a fixed stretch of wall time while the message loop runs, first without an
// editor, then with the editor open in a real window, then without again. editor_core_pct
// is the difference over the mean of the two runs without, in percent of one core;
// baseline_core_pct is the harness alone (audio thread, message loop, automation).
//
// Audio runs on a host-like thread, one 512-sample block per block duration at 48 kHz:
// none, silence, or the benchmarks' drum loop; the play head reports a playing or stopped
// transport at 120 bpm in 4/4. Under automation a parameter follows a slow sine set from the
// message thread every 10 ms, as a host's automation lane does.
//
//   HOME=$(mktemp -d) xvfb-run -a -s "-screen 0 2560x1024x24 -noreset"
//     build/bench/host_bench --benchmark_filter=EditorLoad
//
// BENCH_LOAD_SECONDS sets the stretch (default 5 s per measurement); BENCH_LOAD_REPEATS
// repeats the three stretches (default once) and reports the median repeat, with the
// smallest and largest share beside it.
#include "BenchAudio.h"
#include "BenchHost.h"
#include "HostEditors.h"

#include "host/BackgroundAudio.h"
#include "support/MessagePump.h"

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace
{
using bench_editor::Module;
using korvale::test::EditorWindow;

enum class Audio
{
    none,    // no blocks at all
    silence, // blocks of zeros
    drums    // the drum loop
};

struct Scenario
{
    const Module& module;
    int page;  // the state's "editorPage"
    int scale; // the state's "editorScale"
    Audio audio;
    bool playing;                    // what the play head reports
    const char* automated = nullptr; // parameter id under automation, or none
};

double processCpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double stretchSeconds()
{
    const char* text = std::getenv("BENCH_LOAD_SECONDS");
    const double seconds = text != nullptr ? std::atof(text) : 0.0;
    return seconds > 0.0 ? seconds : 5.0;
}

// A host's transport. The instance asks for the position once per block it processes, so
// each question moves the position on by one block.
class BlockPlayHead : public juce::AudioPlayHead
{
public:
    explicit BlockPlayHead(bool isPlaying) : playing(isPlaying) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        constexpr double bpm = 120.0;
        PositionInfo info;
        info.setBpm(bpm);
        info.setTimeSignature(TimeSignature { 4, 4 });
        info.setIsPlaying(playing);
        const auto frames = playing ? framesPlayed.fetch_add(bench_audio::blockSize) : framesPlayed.load();
        info.setTimeInSamples(frames);
        info.setPpqPosition(static_cast<double>(frames) / bench_audio::sampleRate * bpm / 60.0);
        return info;
    }

private:
    const bool playing;
    mutable std::atomic<juce::int64> framesPlayed { 0 };
};

// Runs the message loop for the stretch, moving the automated parameter every 10 ms, and
// returns the process's CPU seconds spent meanwhile.
double cpuOverStretch(korvale::test::PluginHost& host, const Scenario& scenario, double seconds)
{
    constexpr double automationHz = 0.5;
    const double start = juce::Time::getMillisecondCounterHiRes();
    const double end = start + seconds * 1000.0;
    double nextAutomation = start;
    const double cpuBefore = processCpuSeconds();
    while (juce::Time::getMillisecondCounterHiRes() < end)
    {
        const double now = juce::Time::getMillisecondCounterHiRes();
        if (scenario.automated != nullptr && now >= nextAutomation)
        {
            const double phase = 2.0 * juce::MathConstants<double>::pi * automationHz * (now - start) / 1000.0;
            host.setNormalised(scenario.automated, static_cast<float>(0.5 + 0.4 * std::sin(phase)));
            nextAutomation += 10.0;
        }
        if (! juce::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(1);
    }
    return processCpuSeconds() - cpuBefore;
}

constexpr int maxSettlingSeconds = 180;

// BENCH_LOAD_REPEATS: how many times to measure before, with and after the editor (default 1);
// the median repeat is reported.
int loadRepeats()
{
    const char* text = std::getenv("BENCH_LOAD_REPEATS");
    const int repeats = text != nullptr ? std::atoi(text) : 0;
    return juce::jlimit(1, 25, repeats);
}

// CPU seconds over one stretch each: without the editor, with it, and without again.
struct LoadMeasure
{
    double before = 0.0, withEditor = 0.0, after = 0.0;
    double editorShare() const { return withEditor - 0.5 * (before + after); }
};

void measureEditorLoad(benchmark::State& state, const Scenario& scenario)
{
    using namespace bench_audio;
    if (! bench_editor::prepareDisplay(state))
        return;
    juce::ScopedJuceInitialiser_GUI juce;
    auto host = bench_host::loadOrSkip(state, scenario.module.bundle);
    if (host == nullptr)
        return;
    if (! bench_editor::restoreEditorSettings(
            *host, { { "editorPage", juce::String(scenario.page) }, { "editorScale", juce::String(scenario.scale) } }))
    {
        state.SkipWithError("cannot set the page and window size");
        return;
    }
    BlockPlayHead playHead(scenario.playing);
    host->instance().setPlayHead(&playHead);
    host->prepare(sampleRate, blockSize, false);

    const auto loop = drumLoop();
    const auto loopLength = static_cast<long long>(loop[0].size());
    std::optional<korvale::test::BackgroundAudio> audio;
    if (scenario.audio != Audio::none)
        audio.emplace(host->instance(), sampleRate, blockSize, [&](long long frame) {
            return scenario.audio == Audio::drums ? loop[0][static_cast<size_t>(frame % loopLength)] : 0.0f;
        });

    const double seconds = stretchSeconds();
    const int repeats = loadRepeats();
    std::unique_ptr<EditorWindow> window;
    for (auto _ : state)
    {
        std::vector<LoadMeasure> measures;
        int settling = 0;
        for (int repeat = 0; repeat < repeats; ++repeat)
        {
            LoadMeasure measure;
            measure.before = cpuOverStretch(*host, scenario, seconds);
            window = std::make_unique<EditorWindow>(host->instance());
            if (! window->isOpen() || ! scenario.module.shows(*window))
                break;
            // The knob bodies an editor renders ahead (on a cache folder that lacks them, for
            // many seconds) are not the open editor's steady cost: wait until a second's CPU
            // comes within a quarter of a core of the harness's.
            const double quietLimit = measure.before / seconds + 0.25;
            while (cpuOverStretch(*host, scenario, 1.0) > quietLimit && settling < maxSettlingSeconds)
                ++settling;
            measure.withEditor = cpuOverStretch(*host, scenario, seconds);
            window.reset();
            korvale::test::pumpPendingMessages(1000);
            measure.after = cpuOverStretch(*host, scenario, seconds);
            measures.push_back(measure);
        }
        if (static_cast<int>(measures.size()) < repeats)
        {
            state.SkipWithError("the editor did not show");
            break;
        }
        // The median repeat by the editor's share: the harness alone moves by about half a
        // point between stretches, and one noisy stretch should not decide the figure.
        std::sort(measures.begin(), measures.end(),
                  [](const LoadMeasure& a, const LoadMeasure& b) { return a.editorShare() < b.editorShare(); });
        const auto& median = measures[measures.size() / 2];
        const double baseline = 0.5 * (median.before + median.after);
        state.SetIterationTime(seconds);
        state.counters["editor_core_pct"] = 100.0 * median.editorShare() / seconds;
        state.counters["baseline_core_pct"] = 100.0 * baseline / seconds;
        state.counters["with_editor_core_pct"] = 100.0 * median.withEditor / seconds;
        state.counters["settling_s"] = settling;
        state.counters["before_core_pct"] = 100.0 * median.before / seconds;
        state.counters["after_core_pct"] = 100.0 * median.after / seconds;
        state.counters["repeats"] = repeats;
        state.counters["editor_core_pct_min"] = 100.0 * measures.front().editorShare() / seconds;
        state.counters["editor_core_pct_max"] = 100.0 * measures.back().editorShare() / seconds;
    }
    audio.reset();
    host->instance().setPlayHead(nullptr);
}

constexpr int qn01Meter = 0, qn01Dynamics = 1, qn01Sidechain = 2, qn01Character = 3;

void registerLoadCases()
{
    struct Case
    {
        const char* name;
        Scenario scenario;
    };
    static const Case cases[] = {
        { "QN01EditorLoad/stopped/scale:1", { bench_editor::qn01, qn01Meter, 1, Audio::none, false } },
        { "QN01EditorLoad/stopped_sidechain/scale:1", { bench_editor::qn01, qn01Sidechain, 1, Audio::none, false } },
        { "QN01EditorLoad/stopped_dynamics/scale:1", { bench_editor::qn01, qn01Dynamics, 1, Audio::none, false } },
        { "QN01EditorLoad/stopped_character/scale:1", { bench_editor::qn01, qn01Character, 1, Audio::none, false } },
        { "QN01EditorLoad/drums_meter/scale:1", { bench_editor::qn01, qn01Meter, 1, Audio::drums, true } },
        { "QN01EditorLoad/drums_sidechain/scale:1", { bench_editor::qn01, qn01Sidechain, 1, Audio::drums, true } },
        { "QN01EditorLoad/drums_dynamics/scale:1", { bench_editor::qn01, qn01Dynamics, 1, Audio::drums, true } },
        { "QN01EditorLoad/drums_character/scale:1", { bench_editor::qn01, qn01Character, 1, Audio::drums, true } },
        { "QN01EditorLoad/stopped/scale:2", { bench_editor::qn01, qn01Meter, 2, Audio::none, false } },
        { "QN01EditorLoad/drums_meter/scale:2", { bench_editor::qn01, qn01Meter, 2, Audio::drums, true } },
        { "QN01EditorLoad/drums_sidechain/scale:2", { bench_editor::qn01, qn01Sidechain, 2, Audio::drums, true } },
        { "QN01EditorLoad/drums_dynamics/scale:2", { bench_editor::qn01, qn01Dynamics, 2, Audio::drums, true } },
        { "QN01EditorLoad/drums_character/scale:2", { bench_editor::qn01, qn01Character, 2, Audio::drums, true } },
#ifdef QN02_VST3_BUNDLE
        { "QN02EditorLoad/stopped/scale:1", { bench_editor::qn02, 0, 1, Audio::silence, false } },
        { "QN02EditorLoad/silence_playing/scale:1", { bench_editor::qn02, 0, 1, Audio::silence, true } },
        { "QN02EditorLoad/drums_transients/scale:1", { bench_editor::qn02, 0, 1, Audio::drums, true } },
        { "QN02EditorLoad/drums_transients_automated/scale:1",
          { bench_editor::qn02, 0, 1, Audio::drums, true, "strike" } },
#endif
    };
    for (const auto& c : cases)
        benchmark::RegisterBenchmark(c.name, [&c](benchmark::State& state) { measureEditorLoad(state, c.scenario); })
            ->UseManualTime()
            ->Unit(benchmark::kSecond)
            ->Iterations(1);
}

const bool registered = (registerLoadCases(), true);
} // namespace
