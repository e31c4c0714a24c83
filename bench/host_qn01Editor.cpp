// Opening the QN-01 editor through the VST3 host, from createEditorIfNeeded to the first
// complete paint on screen at 100 %. The first open of a process depends on the knob cache
// folder ($XDG_CACHE_HOME): empty, the gain knob is traced and written and the bodies are
// rendered (cold); filled by an earlier run, they are read. Run twice with one fresh folder:
//
//   export XDG_CACHE_HOME=$(mktemp -d)
//   xvfb-run -a -s "-screen 0 2560x1024x24" build/bench/host_bench --benchmark_filter=QN01Editor
//   (again: the first open now reads the cache)
#include "BenchHost.h"
#include "EditorOpen.h"

#include "host/EditorWindow.h"
#include "host/QN01EditorShown.h"

#include <chrono>
#include <memory>

namespace
{
using korvale::test::EditorWindow;
using korvale::test::PluginHost;
using Clock = std::chrono::steady_clock;

// Seconds from asking for the editor to its first complete paint; negative when it failed.
double openUntilShown(PluginHost& host, std::unique_ptr<EditorWindow>& window)
{
    const auto start = Clock::now();
    window = std::make_unique<EditorWindow>(host.instance());
    if (! window->isOpen() || ! korvale::test::qn01EditorShows(*window))
        return -1.0;

    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Times each iteration's opening of an editor of one instance until it shows; with
// afterFirstOpen, an editor has been opened and closed before (untimed).
void timeOpenings(benchmark::State& state, bool afterFirstOpen)
{
    if (! bench_editor::prepareDisplay(state))
        return;
    juce::ScopedJuceInitialiser_GUI juce;
    auto host = bench_host::loadOrSkip(state, QN01_VST3_BUNDLE);
    if (host == nullptr)
        return;
    std::unique_ptr<EditorWindow> window;
    if (afterFirstOpen && openUntilShown(*host, window) < 0.0)
    {
        state.SkipWithError("the editor did not show");
        return;
    }
    window.reset();
    for (auto _ : state)
    {
        const double seconds = openUntilShown(*host, window);
        if (seconds < 0.0)
        {
            state.SkipWithError("the editor did not show");
            return;
        }
        state.SetIterationTime(seconds);
        window.reset();
    }
}

// The first editor of the process (registered first, runs once).
void QN01EditorFirstOpen(benchmark::State& state)
{
    timeOpenings(state, false);
}

// Later editors of one instance.
void QN01EditorLaterOpen(benchmark::State& state)
{
    timeOpenings(state, true);
}
} // namespace

BENCHMARK(QN01EditorFirstOpen)->Apply(bench_editor::inMilliseconds)->Iterations(1);
BENCHMARK(QN01EditorLaterOpen)->Apply(bench_editor::inMilliseconds)->Iterations(20);
