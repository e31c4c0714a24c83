// Opening the QN-01 editor through the VST3 host, from createEditorIfNeeded to the first
// complete paint on screen at 100 %. The first open of a process depends on the knob cache
// folder ($XDG_CACHE_HOME): empty, the gain knob is traced and written and the bodies are
// rendered (cold); filled by an earlier run, they are read. Run twice with one fresh folder:
//
//   export XDG_CACHE_HOME=$(mktemp -d)
//   xvfb-run -a -s "-screen 0 2560x1024x24" build/bench/host_bench --benchmark_filter=QN01Editor
//   (again: the first open now reads the cache)
#include "EditorOpen.h"

#include "host/EditorWindow.h"
#include "host/PluginHost.h"

#include <chrono>
#include <memory>

namespace
{
using korvale::test::EditorWindow;
using korvale::test::PluginHost;
using Clock = std::chrono::steady_clock;

// True once the screen's backlight shows where the editor's screen is.
bool editorShows(EditorWindow& window)
{
    return window.waitUntil([&] {
        const auto screen = window.pixelAt({ 577.0f, 150.0f });
        return screen.getBlue() > 150 && screen.getBlue() > screen.getRed();
    });
}

// Seconds from asking for the editor to its first complete paint; negative when it failed.
double openUntilShown(PluginHost& host, std::unique_ptr<EditorWindow>& window)
{
    const auto start = Clock::now();
    window = std::make_unique<EditorWindow>(host.instance());
    if (!window->isOpen() || !editorShows(*window))
        return -1.0;

    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::unique_ptr<PluginHost> loadModule(benchmark::State& state)
{
    juce::String error;
    auto host = PluginHost::load(QN01_VST3_BUNDLE, error);
    if (host == nullptr)
        state.SkipWithError(error.toRawUTF8());
    return host;
}

// The first editor of the process (runs first, once).
void QN01EditorFirstOpen(benchmark::State& state)
{
    if (!bench_editor::prepareDisplay(state))
        return;
    juce::ScopedJuceInitialiser_GUI juce;
    auto host = loadModule(state);
    if (host == nullptr)
        return;
    for (auto _ : state)
    {
        std::unique_ptr<EditorWindow> window;
        const double seconds = openUntilShown(*host, window);
        if (seconds < 0.0)
        {
            state.SkipWithError("the editor did not show");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

// Later editors of one instance, after a first one has been opened and closed.
void QN01EditorLaterOpen(benchmark::State& state)
{
    if (!bench_editor::prepareDisplay(state))
        return;
    juce::ScopedJuceInitialiser_GUI juce;
    auto host = loadModule(state);
    if (host == nullptr)
        return;
    std::unique_ptr<EditorWindow> window;
    if (openUntilShown(*host, window) < 0.0)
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
} // namespace

BENCHMARK(QN01EditorFirstOpen)->Apply(bench_editor::inMilliseconds)->Iterations(1);
BENCHMARK(QN01EditorLaterOpen)->Apply(bench_editor::inMilliseconds)->Iterations(20);
