// How often a loaded module's own message thread ("JUCE Plugin Message Thread") wakes up, in
// wake-ups a second (its voluntary context switches in /proc over a stretch of wall time):
//   idle_first   the first stretch after loading and preparing, no editor open
//   idle         the stretch after that (JUCE's parameter-state timer has slowed down by then)
//   with_editor  with the editor open in a real window: the host's run loop carries the
//                module's messages, so the thread has ended (0; editor_thread_runs says so)
//   after_close  the thread started again when the editor closed, over the stretch after
//
// QN0xMessageThreadTransport/playing:0 and :1 count the same thread, no editor ever open, while
// a host-like audio thread runs the drum loop through the module in real time (one 512-sample
// block per block duration at 48 kHz, as JUCE's VST3 hosting hands blocks on, with its play
// head in the process context): stopped, and playing at 120 bpm in 4/4 (blocks_per_s beside).
//
//   HOME=$(mktemp -d) xvfb-run -a -s "-screen 0 2560x1024x24 -noreset"
//     build/bench/host_bench --benchmark_filter=MessageThreadWakeUps
//
// BENCH_LOAD_SECONDS sets the stretch (default 5 s). The host's message loop runs meanwhile
// on this thread; no audio runs in the first cases.
#include "BenchAudio.h"
#include "BenchHost.h"
#include "BenchPlayHead.h"
#include "HostEditors.h"

#include "host/BackgroundAudio.h"
#include "host/PluginMessageThread.h"
#include "support/MessagePump.h"

#include <cstdlib>

namespace
{
using korvale::test::EditorWindow;

int stretchMilliseconds()
{
    const char* text = std::getenv("BENCH_LOAD_SECONDS");
    const double seconds = text != nullptr ? std::atof(text) : 0.0;
    return static_cast<int>((seconds > 0.0 ? seconds : 5.0) * 1000.0);
}

void runMessageLoop(int milliseconds)
{
    korvale::test::pumpUntil([] { return false; }, milliseconds);
}

// The one unnamed task started since `before`, once the threads stopped meanwhile have left;
// -1 when there is not exactly one.
int startedTask(const std::set<int>& before)
{
    korvale::test::pumpUntil([&] { return korvale::test::unnamedTasksSince(before).size() == 1; }, 5000);
    const auto started = korvale::test::unnamedTasksSince(before);
    return started.size() == 1 ? started.front() : -1;
}

void measureWakeUps(benchmark::State& state, const bench_editor::Module& module)
{
    if (! bench_editor::prepareDisplay(state))
        return;
    juce::ScopedJuceInitialiser_GUI juce;
    const auto before = korvale::test::processTasks();
    auto host = bench_host::loadOrSkip(state, module.bundle);
    if (host == nullptr)
        return;
    host->prepare(bench_audio::sampleRate, bench_audio::blockSize, false);
    const int thread = startedTask(before);
    if (thread < 0)
    {
        state.SkipWithError("the module's message thread was not found");
        return;
    }

    const int stretch = stretchMilliseconds();
    for (auto _ : state)
    {
        state.counters["idle_first"] = korvale::test::wakeUpsPerSecond(thread, stretch, runMessageLoop);
        state.counters["idle"] = korvale::test::wakeUpsPerSecond(thread, stretch, runMessageLoop);

        auto window = std::make_unique<EditorWindow>(host->instance());
        if (! window->isOpen() || ! module.shows(*window))
        {
            state.SkipWithError("the editor did not show");
            return;
        }
        const bool runs = korvale::test::taskRuns(thread);
        state.counters["editor_thread_runs"] = runs ? 1.0 : 0.0;
        state.counters["with_editor"] = runs ? korvale::test::wakeUpsPerSecond(thread, stretch, runMessageLoop) : 0.0;

        const auto beforeClose = korvale::test::processTasks();
        window.reset();
        const int restarted = startedTask(beforeClose);
        state.counters["after_close"] =
            restarted < 0 ? -1.0 : korvale::test::wakeUpsPerSecond(restarted, stretch, runMessageLoop);
    }
}

// No editor; the drum loop in real-time paced blocks, the transport playing (range 1) or not.
void measureTransportWakeUps(benchmark::State& state, const char* bundle)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto before = korvale::test::processTasks();
    auto host = bench_host::loadOrSkip(state, bundle);
    if (host == nullptr)
        return;
    bench_audio::BlockPlayHead playHead(state.range(0) != 0);
    host->instance().setPlayHead(&playHead);
    host->prepare(bench_audio::sampleRate, bench_audio::blockSize, false);
    const int thread = startedTask(before);
    if (thread < 0)
    {
        state.SkipWithError("the module's message thread was not found");
        return;
    }

    const auto loop = bench_audio::drumLoop();
    const auto loopLength = static_cast<long long>(loop[0].size());
    korvale::test::BackgroundAudio audio(
        host->instance(), bench_audio::sampleRate, bench_audio::blockSize,
        [&](long long frame) { return loop[0][static_cast<size_t>(frame % loopLength)]; });
    // Past the parameter state's fast flushes right after loading.
    runMessageLoop(stretchMilliseconds());
    const int stretch = stretchMilliseconds();
    for (auto _ : state)
    {
        const auto blocksBefore = audio.blocks();
        state.counters["wakeups_per_s"] = korvale::test::wakeUpsPerSecond(thread, stretch, runMessageLoop);
        state.counters["blocks_per_s"] = static_cast<double>(audio.blocks() - blocksBefore) * 1000.0 / stretch;
    }
    host->instance().setPlayHead(nullptr);
}

void QN01MessageThreadWakeUps(benchmark::State& state)
{
    measureWakeUps(state, bench_editor::qn01);
}
BENCHMARK(QN01MessageThreadWakeUps)->Iterations(1);

void QN01MessageThreadTransport(benchmark::State& state)
{
    measureTransportWakeUps(state, QN01_VST3_BUNDLE);
}
BENCHMARK(QN01MessageThreadTransport)->ArgName("playing")->Arg(0)->Arg(1)->Iterations(1);

#ifdef QN02_VST3_BUNDLE
void QN02MessageThreadWakeUps(benchmark::State& state)
{
    measureWakeUps(state, bench_editor::qn02);
}
BENCHMARK(QN02MessageThreadWakeUps)->Iterations(1);

void QN02MessageThreadTransport(benchmark::State& state)
{
    measureTransportWakeUps(state, QN02_VST3_BUNDLE);
}
BENCHMARK(QN02MessageThreadTransport)->ArgName("playing")->Arg(0)->Arg(1)->Iterations(1);
#endif
} // namespace
