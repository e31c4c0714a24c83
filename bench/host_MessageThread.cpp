// How often a loaded module's own message thread ("JUCE Plugin Message Thread") wakes up, in
// wake-ups a second (its voluntary context switches in /proc over a stretch of wall time):
//   idle_first   the first stretch after loading and preparing, no editor open
//   idle         the stretch after that (JUCE's parameter-state timer has slowed down by then)
//   with_editor  with the editor open in a real window: the host's run loop carries the
//                module's messages, so the thread has ended (0; editor_thread_runs says so)
//   after_close  the thread started again when the editor closed, over the stretch after
//
//   HOME=$(mktemp -d) xvfb-run -a -s "-screen 0 2560x1024x24 -noreset"
//     build/bench/host_bench --benchmark_filter=MessageThreadWakeUps
//
// BENCH_LOAD_SECONDS sets the stretch (default 5 s). The host's message loop runs meanwhile
// on this thread; no audio runs.
#include "BenchAudio.h"
#include "BenchHost.h"
#include "HostEditors.h"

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

void QN01MessageThreadWakeUps(benchmark::State& state)
{
    measureWakeUps(state, bench_editor::qn01);
}
BENCHMARK(QN01MessageThreadWakeUps)->Iterations(1);

#ifdef QN02_VST3_BUNDLE
void QN02MessageThreadWakeUps(benchmark::State& state)
{
    measureWakeUps(state, bench_editor::qn02);
}
BENCHMARK(QN02MessageThreadWakeUps)->Iterations(1);
#endif
} // namespace
