// Opening an editor through the VST3 host, from createEditorIfNeeded to its first complete
// paint on screen, at 100 % and 200 % (the instance's state asks for the size).
//
// Cold: the first editor of the module in the process, with an empty knob cache folder
// (the gain knob is traced and written, the bodies rendered). The case makes the empty
// folder itself and refuses to run after the module was loaded by an earlier case, so run
// each cold case in a process of its own. First: the first editor of the module in the
// process on the cache folder $XDG_CACHE_HOME as it is (filled by an earlier run, the gain
// raster and bodies are read), also in a process of its own. Warm: later editors of one
// instance.
//
//   export XDG_CACHE_HOME=$(mktemp -d)
//   for c in QN01EditorColdOpen/scale:1 QN01EditorColdOpen/scale:2 QN02EditorColdOpen/scale:1
//            QN02EditorColdOpen/scale:2 QN01EditorFirstOpen/scale:1 QN02EditorFirstOpen/scale:1
//            EditorWarmOpen; do
//       HOME=$(mktemp -d) xvfb-run -a -s "-screen 0 2560x1024x24 -noreset" build/bench/host_bench --benchmark_filter="$c"
//   done
#include "BenchHost.h"
#include "HostEditors.h"

#include "support/TemporaryFolder.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

namespace
{
using bench_editor::Module;
using korvale::test::EditorWindow;
using korvale::test::PluginHost;
using Clock = std::chrono::steady_clock;

// Seconds from asking for the editor to its first complete paint; negative when it failed.
double openUntilShown(const Module& module, PluginHost& host, std::unique_ptr<EditorWindow>& window)
{
    const auto start = Clock::now();
    window = std::make_unique<EditorWindow>(host.instance());
    if (! window->isOpen() || ! module.shows(*window))
        return -1.0;

    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Modules loaded by a case of this file so far: their frame banks live until the process ends.
std::set<std::string>& modulesLoadedByOpenCases()
{
    static std::set<std::string> modules;
    return modules;
}

enum class Opening
{
    cold,  // the module's first editor in the process, on an empty cache folder
    first, // the module's first editor in the process, on the cache folder as it is
    later  // after one editor of the instance was opened and closed (untimed)
};

// Times each iteration's opening of an editor of one instance at the scale of the case's
// argument (percent / 100) until it shows.
void timeOpenings(benchmark::State& state, const Module& module, Opening opening)
{
    if (! bench_editor::prepareDisplay(state))
        return;
    const bool cold = opening == Opening::cold;
    const bool loadedBefore = ! modulesLoadedByOpenCases().insert(module.bundle).second;
    if (opening != Opening::later && loadedBefore)
    {
        state.SkipWithError("the module was loaded before: run each cold and first case in a process of its own");
        return;
    }
    if (cold)
    {
        // Kept for the rest of the process: later cases find the files this one wrote.
        static const korvale::test::TemporaryFolder cacheFolder { "korvale-bench-cache" };
        for (const auto& file : cacheFolder.path().findChildFiles(juce::File::findFilesAndDirectories, false))
            file.deleteRecursively();
        ::setenv("XDG_CACHE_HOME", cacheFolder.path().getFullPathName().toRawUTF8(), 1);
    }

    juce::ScopedJuceInitialiser_GUI juce;
    auto host = bench_host::loadOrSkip(state, module.bundle);
    if (host == nullptr)
        return;
    if (! bench_editor::restoreEditorSettings(*host, { { "editorScale", juce::String(state.range(0)) } }))
    {
        state.SkipWithError("cannot set the window size");
        return;
    }
    std::unique_ptr<EditorWindow> window;
    if (opening == Opening::later && openUntilShown(module, *host, window) < 0.0)
    {
        state.SkipWithError("the editor did not show");
        return;
    }
    window.reset();
    for (auto _ : state)
    {
        const double seconds = openUntilShown(module, *host, window);
        if (seconds < 0.0)
        {
            state.SkipWithError("the editor did not show");
            return;
        }
        state.SetIterationTime(seconds);
        window.reset();
    }
    state.counters["window_scale"] = static_cast<double>(state.range(0));
}

// Registers "<module>Editor<kind>Open/scale:1" and "/scale:2" for both modules.
void registerOpenCases()
{
    struct Case
    {
        const char* name;
        const Module& module;
        Opening opening;
        int iterations;
    };
    static const Case cases[] = {
        { "QN01EditorColdOpen", bench_editor::qn01, Opening::cold, 1 },
        { "QN01EditorFirstOpen", bench_editor::qn01, Opening::first, 1 },
        { "QN01EditorWarmOpen", bench_editor::qn01, Opening::later, 20 },
#ifdef QN02_VST3_BUNDLE
        { "QN02EditorColdOpen", bench_editor::qn02, Opening::cold, 1 },
        { "QN02EditorFirstOpen", bench_editor::qn02, Opening::first, 1 },
        { "QN02EditorWarmOpen", bench_editor::qn02, Opening::later, 20 },
#endif
    };
    for (const auto& c : cases)
        benchmark::RegisterBenchmark(c.name,
                                     [&c](benchmark::State& state) { timeOpenings(state, c.module, c.opening); })
            ->Apply(bench_editor::inMilliseconds)
            ->ArgName("scale")
            ->Arg(1)
            ->Arg(2)
            ->Iterations(c.iterations);
}

const bool openCasesRegistered = (registerOpenCases(), true);
} // namespace
