// How long a host's thread spends removing a plug-in right after its first editor on an empty
// knob cache, as a DAW does when a plug-in is taken off a track in a heavy session: closing the
// editor, deleting the instance and unloading the module, each timed on the host's thread, in
// the bare host that unloads modules (no run loop). busy:1 keeps every core busy twice over
// meanwhile (tests/support/BusyCores.h), busy:0 leaves the machine as it is. The knob bodies
// the editor renders ahead are still being rendered then (at the batch policy), and the gain
// raster a first editor traces may still be being written.
//
// Each iteration loads the module afresh on an empty cache folder (the gain knob traced, the
// bodies rendered) and, after the timed steps, waits untimed until the module's background
// work has ended and the module is unmapped. Counters, in milliseconds: close_ms, delete_ms,
// unload_ms (means over the iterations), worst_ms (the longest of close + delete + unload) and
// host_cpu_ms (the host's thread's own time on a CPU over the three steps, mean): what is left
// of the steps' time beyond it the thread spent waiting, for a core or for another thread.
//
//   HOME=$(mktemp -d) xvfb-run -a -s "-screen 0 2560x1024x24 -noreset"
//       build/bench/host_bench --benchmark_filter=CloseAndUnload
// (as one command line).
#include "EditorOpen.h"

#include "host/BareHostEditor.h"
#include "host/ModuleFactory.h"
#include "support/BusyCores.h"
#include "support/MessagePump.h"
#include "support/TemporaryFolder.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>

#include <time.h>

namespace
{
using Clock = std::chrono::steady_clock;

// Upper bound for an editor to show, and for the module's background work to end once the
// module is gone: waited on, never timed.
constexpr int settleTimeoutMs = 180000;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The calling thread's time on a CPU so far, in milliseconds.
double threadCpuMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) * 1.0e-6;
}

void closeAndUnload(benchmark::State& state, const char* bundlePath)
{
    if (! bench_editor::prepareDisplay(state))
        return;
    const juce::File bundle(bundlePath);
    juce::ScopedJuceInitialiser_GUI juce;
    const bool busyMachine = state.range(0) != 0;
    double close = 0.0, remove = 0.0, unload = 0.0, worst = 0.0, cpu = 0.0;

    for (auto _ : state)
    {
        if (! korvale::test::unloadLibraryLeftUnused(bundle))
        {
            state.SkipWithError("the module is loaded in this process and cannot be unloaded");
            return;
        }
        const korvale::test::TemporaryFolder cache { "korvale-bench-cache" };
        ::setenv("XDG_CACHE_HOME", cache.path().getFullPathName().toRawUTF8(), 1);
        juce::String error;
        auto host = korvale::test::loadWithEditorShowing(bundle, settleTimeoutMs, error);
        if (host == nullptr)
        {
            state.SkipWithError(error.toRawUTF8());
            return;
        }

        // Untimed: the test host's own audio thread waits out its block's pacing to stop.
        host->stopAudio();
        double steps[3] {};
        {
            std::unique_ptr<korvale::test::BusyCores> busy;
            if (busyMachine)
                busy = std::make_unique<korvale::test::BusyCores>();
            const double cpuBefore = threadCpuMilliseconds();
            auto start = Clock::now();
            host->closeEditor();
            steps[0] = millisecondsSince(start);
            start = Clock::now();
            host->deleteInstance();
            steps[1] = millisecondsSince(start);
            start = Clock::now();
            host->unloadModule();
            steps[2] = millisecondsSince(start);
            cpu += threadCpuMilliseconds() - cpuBefore;
        }
        host.reset();
        state.SetIterationTime((steps[0] + steps[1] + steps[2]) / 1000.0);
        close += steps[0];
        remove += steps[1];
        unload += steps[2];
        worst = std::max(worst, steps[0] + steps[1] + steps[2]);

        // Untimed: what the module left running ends on its own, before the next iteration.
        if (! korvale::test::pumpUntil(korvale::test::noModuleBackgroundThreadLeft, settleTimeoutMs))
        {
            state.SkipWithError("the module's knob worker or raster write never ended");
            return;
        }
    }

    const auto iterations = static_cast<double>(state.iterations());
    state.counters["close_ms"] = close / iterations;
    state.counters["delete_ms"] = remove / iterations;
    state.counters["unload_ms"] = unload / iterations;
    state.counters["worst_ms"] = worst;
    state.counters["host_cpu_ms"] = cpu / iterations;
}

void QN01CloseAndUnload(benchmark::State& state)
{
    closeAndUnload(state, QN01_VST3_BUNDLE);
}
BENCHMARK(QN01CloseAndUnload)->ArgName("busy")->Arg(0)->Arg(1)->Iterations(5)->Apply(bench_editor::inMilliseconds);

#ifdef QN02_VST3_BUNDLE
void QN02CloseAndUnload(benchmark::State& state)
{
    closeAndUnload(state, QN02_VST3_BUNDLE);
}
BENCHMARK(QN02CloseAndUnload)->ArgName("busy")->Arg(0)->Arg(1)->Iterations(5)->Apply(bench_editor::inMilliseconds);
#endif
} // namespace
