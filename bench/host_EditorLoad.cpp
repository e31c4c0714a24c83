// The CPU an open editor costs through the VST3 host: the process's CPU time over a fixed
// stretch of wall time while the message loop runs, first without an editor, then with the
// editor open in a real window, then without again. Two figures, in percent of one core:
//
// - editor_core_pct, the plain difference: the stretch with the editor minus the mean of the
//   two without, all threads of the process (getrusage).
// - editor_own_core_pct, the editor's own cost: the same, with the threads that run only while
//   no editor is open left out of the stretches without it. JUCE 7.0.5's VST3 wrapper runs
//   the module's messages on a thread of its own (polling every millisecond) until a host
//   run loop takes over, which happens when an editor attaches; the thread stops then and
//   starts again when the editor closes. Counted in the stretches without the editor, it
//   makes the plain difference smaller than what the editor costs by what that thread costs.
//   idle_thread_core_pct is that thread's share (those threads': whatever runs without the
//   editor and not with it), idle_thread_wakeups_per_s its wake-ups.
//
// editor_wakeups_per_s is the editor's own extra wake-ups a second (times the process's
// threads were put on a CPU, the same threads left out), from /proc/self/task/*/schedstat.
// baseline_core_pct is the harness alone (audio thread, message loop, automation).
//
// The module's own timer thread (the "JUCE Timer" thread the module starts, apart from the
// host's) wakes for every timer of the module's, and each of its timer callbacks then wakes
// the thread that runs the module's messages: module_timer_wakeups_per_s and
// module_timer_core_pct are its figures with the editor, module_timer_closed_wakeups_per_s
// and module_timer_closed_core_pct the mean of the stretches without (the first one before
// the editor ever opened). These stay clear of the harness's own noise, which the process-wide
// figures carry.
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
// repeats the three stretches (default once) and reports the median repeat of each figure,
// with the smallest and largest share beside it.
#include "BenchAudio.h"
#include "BenchHost.h"
#include "BenchPlayHead.h"
#include "HostEditors.h"
#include "ThreadTimes.h"

#include "host/BackgroundAudio.h"
#include "support/MessagePump.h"
#include "support/ProcessThreads.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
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
    bool hidden = false;             // the host's window unmapped while measuring, the view attached
};

double stretchSeconds()
{
    const char* text = std::getenv("BENCH_LOAD_SECONDS");
    const double seconds = text != nullptr ? std::atof(text) : 0.0;
    return seconds > 0.0 ? seconds : 5.0;
}

// One stretch of the message loop: the process's CPU seconds (threads that ended meanwhile
// included) and every live thread's times at its start and end.
struct Stretch
{
    double cpuSeconds = 0.0;
    bench_threads::Sample start, end;

    // What the threads outside ids spent (those alive at the end).
    bench_threads::Thread outside(const std::set<int>& ids) const
    {
        return bench_threads::spentOutside(start, end, ids);
    }
    bench_threads::Thread all() const { return bench_threads::spent(start, end); }
};

// Calls back on the message thread: the stretch's automation steps and its end.
struct StretchClock : juce::Timer
{
    std::function<void()> callback;
    void timerCallback() override { callback(); }
};

// Runs the message loop for the stretch, moving the automated parameter every 10 ms. The loop
// sleeps in its poll as a host's does, until a message, a descriptor (the editor's frames, X
// events) or the stretch's own timer has something, so the harness costs next to nothing
// itself and an open editor's wake-ups are its own.
Stretch runStretch(korvale::test::PluginHost& host, const Scenario& scenario, double seconds)
{
    constexpr double automationHz = 0.5;
    constexpr int automationStepMs = 10;
    const double start = juce::Time::getMillisecondCounterHiRes();
    const double end = start + seconds * 1000.0;
    StretchClock clock;
    clock.callback = [&] {
        const double now = juce::Time::getMillisecondCounterHiRes();
        if (scenario.automated != nullptr)
        {
            const double phase = 2.0 * juce::MathConstants<double>::pi * automationHz * (now - start) / 1000.0;
            host.setNormalised(scenario.automated, static_cast<float>(0.5 + 0.4 * std::sin(phase)));
        }
        else
        {
            // Until the end, once: the loop must wake to see the stretch is over.
            clock.startTimer(std::max(1, static_cast<int>(std::ceil(end - now))));
        }
    };
    Stretch stretch;
    stretch.start = bench_threads::sample();
    const double cpuBefore = bench_threads::processCpuSeconds();
    clock.startTimer(scenario.automated != nullptr ? automationStepMs
                                                   : std::max(1, static_cast<int>(std::ceil(end - start))));
    while (juce::Time::getMillisecondCounterHiRes() < end)
        juce::dispatchNextMessageOnSystemQueue(false);
    clock.stopTimer();
    stretch.cpuSeconds = bench_threads::processCpuSeconds() - cpuBefore;
    stretch.end = bench_threads::sample();
    return stretch;
}

constexpr int maxSettlingSeconds = 180;

// The "JUCE Timer" thread the module starts when it loads: the one thread of that name that
// was not there before. The host's own runs by then (made sure of here), so it is not taken for
// the module's. -1 when there is not exactly one (the module stayed loaded from a case before).
template <typename Load>
int moduleTimerThread(Load&& load)
{
    {
        StretchClock clock;
        clock.startTimer(1000);
    }
    korvale::test::pumpUntil([] { return ! korvale::test::threadsNamed("JUCE Timer").empty(); }, 5000);
    const auto before = korvale::test::threadsNamed("JUCE Timer");
    load();
    const auto started = [&] {
        std::vector<int> ids;
        for (const int id : korvale::test::threadsNamed("JUCE Timer"))
            if (std::find(before.begin(), before.end(), id) == before.end())
                ids.push_back(id);
        return ids;
    };
    // Loading may start and end one first (the host's scan makes an instance and lets it go).
    korvale::test::pumpUntil([&] { return started().size() == 1; }, 5000);
    const auto ids = started();
    return ids.size() == 1 ? ids.front() : -1;
}

// What one thread spent over a stretch (nothing when it is not in both samples).
bench_threads::Thread spentBy(const Stretch& stretch, int id)
{
    const auto start = stretch.start.find(id);
    const auto end = stretch.end.find(id);
    if (start == stretch.start.end() || end == stretch.end.end())
        return {};
    return { end->second.cpuSeconds - start->second.cpuSeconds, end->second.slices - start->second.slices };
}

// BENCH_LOAD_REPEATS: how many times to measure before, with and after the editor (default 1);
// the median repeat is reported.
int loadRepeats()
{
    const char* text = std::getenv("BENCH_LOAD_REPEATS");
    const int repeats = text != nullptr ? std::atoi(text) : 0;
    return juce::jlimit(1, 25, repeats);
}

// One stretch each: without the editor, with it, and without again.
struct LoadMeasure
{
    Stretch before, withEditor, after;
    // The threads alive while the editor was open.
    std::set<int> editorThreads;

    double plainShare() const { return withEditor.cpuSeconds - 0.5 * (before.cpuSeconds + after.cpuSeconds); }
    // CPU seconds of the threads that ran only without the editor, mean of the two stretches.
    double idleThreadSeconds() const
    {
        return 0.5 * (before.outside(editorThreads).cpuSeconds + after.outside(editorThreads).cpuSeconds);
    }
    double ownShare() const { return plainShare() + idleThreadSeconds(); }
    double idleThreadWakeups() const
    {
        return 0.5 * static_cast<double>(before.outside(editorThreads).slices + after.outside(editorThreads).slices);
    }
    // Wake-ups of the threads alive with the editor (threads that ended within a stretch are
    // not seen), minus the mean of the two stretches without it, idle-only threads left out.
    double ownWakeups() const
    {
        const auto without = [this](const Stretch& s) {
            return static_cast<double>(s.all().slices - s.outside(editorThreads).slices);
        };
        return static_cast<double>(withEditor.all().slices) - 0.5 * (without(before) + without(after));
    }
};

// The median of the measures by one figure, with the smallest and largest beside it.
struct Spread
{
    double median = 0.0, smallest = 0.0, largest = 0.0;
};

template <typename Figure>
Spread spreadOf(const std::vector<LoadMeasure>& measures, Figure figure)
{
    std::vector<double> values;
    for (const auto& m : measures)
        values.push_back(figure(m));
    std::sort(values.begin(), values.end());
    return { values[values.size() / 2], values.front(), values.back() };
}

void measureEditorLoad(benchmark::State& state, const Scenario& scenario)
{
    using namespace bench_audio;
    if (! bench_editor::prepareDisplay(state))
        return;
    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<korvale::test::PluginHost> host;
    const int moduleTimer = moduleTimerThread([&] { host = bench_host::loadOrSkip(state, scenario.module.bundle); });
    if (host == nullptr)
        return;
    if (! bench_editor::restoreEditorSettings(
            *host, { { "editorPage", juce::String(scenario.page) }, { "editorScale", juce::String(scenario.scale) } }))
    {
        state.SkipWithError("cannot set the page and window size");
        return;
    }
    bench_audio::BlockPlayHead playHead(scenario.playing);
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
            measure.before = runStretch(*host, scenario, seconds);
            window = std::make_unique<EditorWindow>(host->instance());
            if (! window->isOpen() || ! scenario.module.shows(*window))
                break;
            // The knob bodies an editor renders ahead (on a cache folder that lacks them, for
            // many seconds) are not the open editor's steady cost: wait until a second's CPU
            // comes within a quarter of a core of the harness's.
            const double quietLimit = measure.before.cpuSeconds / seconds + 0.25;
            while (runStretch(*host, scenario, 1.0).cpuSeconds > quietLimit && settling < maxSettlingSeconds)
                ++settling;
            // Hidden as a host closes its plug-in window: unmapped, the view kept attached. A
            // second of the loop lets the editor take the notice before the measure.
            if (scenario.hidden)
            {
                window->setTopLevelMapped(false);
                runStretch(*host, scenario, 1.0);
            }
            measure.withEditor = runStretch(*host, scenario, seconds);
            measure.editorThreads = bench_threads::idsOf(measure.withEditor.start, measure.withEditor.end);
            window.reset();
            korvale::test::pumpPendingMessages(1000);
            measure.after = runStretch(*host, scenario, seconds);
            measures.push_back(measure);
        }
        if (static_cast<int>(measures.size()) < repeats)
        {
            state.SkipWithError("the editor did not show");
            break;
        }
        // The median repeat of each figure: the harness alone moves by about half a point
        // between stretches, and one noisy stretch should not decide a figure.
        const auto percent = [seconds](double cpuSeconds) { return 100.0 * cpuSeconds / seconds; };
        const auto plain = spreadOf(measures, [](const LoadMeasure& m) { return m.plainShare(); });
        const auto own = spreadOf(measures, [](const LoadMeasure& m) { return m.ownShare(); });
        const auto idle = spreadOf(measures, [](const LoadMeasure& m) { return m.idleThreadSeconds(); });
        const auto wakeups = spreadOf(measures, [](const LoadMeasure& m) { return m.ownWakeups(); });
        const auto idleWakeups = spreadOf(measures, [](const LoadMeasure& m) { return m.idleThreadWakeups(); });
        const auto withEditor = spreadOf(measures, [](const LoadMeasure& m) { return m.withEditor.cpuSeconds; });
        const auto before = spreadOf(measures, [](const LoadMeasure& m) { return m.before.cpuSeconds; });
        const auto after = spreadOf(measures, [](const LoadMeasure& m) { return m.after.cpuSeconds; });
        const auto timerWakeups = [&](const Stretch& stretch) {
            return static_cast<double>(spentBy(stretch, moduleTimer).slices);
        };
        const auto timerSeconds = [&](const Stretch& stretch) { return spentBy(stretch, moduleTimer).cpuSeconds; };
        const auto timerWakeupsWith =
            spreadOf(measures, [&](const LoadMeasure& m) { return timerWakeups(m.withEditor); });
        const auto timerWakeupsClosed = spreadOf(
            measures, [&](const LoadMeasure& m) { return 0.5 * (timerWakeups(m.before) + timerWakeups(m.after)); });
        const auto timerSecondsWith =
            spreadOf(measures, [&](const LoadMeasure& m) { return timerSeconds(m.withEditor); });
        const auto timerSecondsClosed = spreadOf(
            measures, [&](const LoadMeasure& m) { return 0.5 * (timerSeconds(m.before) + timerSeconds(m.after)); });
        state.SetIterationTime(seconds);
        state.counters["editor_core_pct"] = percent(plain.median);
        state.counters["editor_own_core_pct"] = percent(own.median);
        state.counters["idle_thread_core_pct"] = percent(idle.median);
        state.counters["editor_wakeups_per_s"] = wakeups.median / seconds;
        state.counters["idle_thread_wakeups_per_s"] = idleWakeups.median / seconds;
        state.counters["baseline_core_pct"] = percent(0.5 * (before.median + after.median));
        state.counters["with_editor_core_pct"] = percent(withEditor.median);
        state.counters["before_core_pct"] = percent(before.median);
        state.counters["after_core_pct"] = percent(after.median);
        state.counters["settling_s"] = settling;
        state.counters["module_timer_wakeups_per_s"] = moduleTimer < 0 ? -1.0 : timerWakeupsWith.median / seconds;
        state.counters["module_timer_closed_wakeups_per_s"] =
            moduleTimer < 0 ? -1.0 : timerWakeupsClosed.median / seconds;
        state.counters["module_timer_core_pct"] = moduleTimer < 0 ? -1.0 : percent(timerSecondsWith.median);
        state.counters["module_timer_closed_core_pct"] = moduleTimer < 0 ? -1.0 : percent(timerSecondsClosed.median);
        state.counters["repeats"] = repeats;
        state.counters["editor_core_pct_min"] = percent(plain.smallest);
        state.counters["editor_core_pct_max"] = percent(plain.largest);
        state.counters["editor_own_core_pct_min"] = percent(own.smallest);
        state.counters["editor_own_core_pct_max"] = percent(own.largest);
    }
    audio.reset();
    host->instance().setPlayHead(nullptr);
}

constexpr int qn01Meter = 0, qn01Dynamics = 1, qn01Sidechain = 2, qn01Character = 3;

// Every case runs at 100 % and 200 % ("<name>/scale:1", "/scale:2").
void registerLoadCases()
{
    struct Case
    {
        const char* name;
        const Module& module;
        int page;
        Audio audio;
        bool playing;
        const char* automated = nullptr;
        bool hidden = false;
    };
    static const Case cases[] = {
        { "QN01EditorLoad/stopped", bench_editor::qn01, qn01Meter, Audio::none, false },
        { "QN01EditorLoad/hidden", bench_editor::qn01, qn01Meter, Audio::none, false, nullptr, true },
        { "QN01EditorLoad/hidden_drums", bench_editor::qn01, qn01Meter, Audio::drums, true, nullptr, true },
        { "QN01EditorLoad/stopped_sidechain", bench_editor::qn01, qn01Sidechain, Audio::none, false },
        { "QN01EditorLoad/stopped_dynamics", bench_editor::qn01, qn01Dynamics, Audio::none, false },
        { "QN01EditorLoad/stopped_character", bench_editor::qn01, qn01Character, Audio::none, false },
        { "QN01EditorLoad/silence_meter", bench_editor::qn01, qn01Meter, Audio::silence, true },
        { "QN01EditorLoad/silence_sidechain", bench_editor::qn01, qn01Sidechain, Audio::silence, true },
        { "QN01EditorLoad/silence_dynamics", bench_editor::qn01, qn01Dynamics, Audio::silence, true },
        { "QN01EditorLoad/drums_meter", bench_editor::qn01, qn01Meter, Audio::drums, true },
        { "QN01EditorLoad/drums_sidechain", bench_editor::qn01, qn01Sidechain, Audio::drums, true },
        { "QN01EditorLoad/drums_dynamics", bench_editor::qn01, qn01Dynamics, Audio::drums, true },
        { "QN01EditorLoad/drums_character", bench_editor::qn01, qn01Character, Audio::drums, true },
#ifdef QN02_VST3_BUNDLE
        { "QN02EditorLoad/stopped", bench_editor::qn02, 0, Audio::silence, false },
        { "QN02EditorLoad/hidden", bench_editor::qn02, 0, Audio::silence, false, nullptr, true },
        { "QN02EditorLoad/hidden_drums", bench_editor::qn02, 0, Audio::drums, true, nullptr, true },
        { "QN02EditorLoad/silence_playing", bench_editor::qn02, 0, Audio::silence, true },
        { "QN02EditorLoad/drums_transients", bench_editor::qn02, 0, Audio::drums, true },
        { "QN02EditorLoad/drums_transients_automated", bench_editor::qn02, 0, Audio::drums, true, "strike" },
#endif
    };
    static std::vector<Scenario> scenarios;
    scenarios.reserve(std::size(cases) * 2);
    for (const auto& c : cases)
        for (const int scale : { 1, 2 })
        {
            const auto& scenario =
                scenarios.emplace_back(Scenario { c.module, c.page, scale, c.audio, c.playing, c.automated, c.hidden });
            const auto name = std::string(c.name) + "/scale:" + std::to_string(scale);
            benchmark::RegisterBenchmark(name.c_str(),
                                         [&scenario](benchmark::State& state) { measureEditorLoad(state, scenario); })
                ->UseManualTime()
                ->Unit(benchmark::kSecond)
                ->Iterations(1);
        }
}

const bool loadCasesRegistered = (registerLoadCases(), true);
} // namespace
