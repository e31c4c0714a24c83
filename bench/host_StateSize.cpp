// States far larger than any project holds, handed to each built module's IComponent::setState
// as a host restoring a damaged or crafted project would: 64 MiB and 1 GiB, in a stream that
// tells its size and in one that does not. The stream makes its bytes as the module reads
// them, so what the process holds beyond its usual memory is the module's. Counters: taken
// (1 when the module took the state, 0 when it refused it), peak_MiB (how far the process's
// peak memory rose above what it held before the call). The CPU time is the process's.
#include "BenchHost.h"

#include "host/StateRecord.h"
#include "host/StateStream.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace
{
// A figure of /proc/self/status in kB ("VmRSS", "VmHWM"); 0 when it cannot be read.
double statusKilobytes(const char* name)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(name) + ":";
    while (std::getline(status, line))
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::atof(line.c_str() + prefix.size());
    return 0.0;
}

// Sets the process's peak memory back to what it holds now (Linux 4.0 and later).
void resetPeakMemory()
{
    if (FILE* file = std::fopen("/proc/self/clear_refs", "w"))
    {
        std::fputs("5", file);
        std::fclose(file);
    }
}

void runOversizedState(benchmark::State& state, const char* bundle)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    auto host = bench_host::loadOrSkip(state, bundle);
    if (host == nullptr)
        return;
    const auto document = korvale::test::pluginDocument(host->saveState());
    if (document == nullptr)
    {
        state.SkipWithError("the module saved no state");
        return;
    }
    const auto bytes = static_cast<juce::uint64>(state.range(0)) << 20;
    const auto stream = korvale::test::paddedState(*document, bytes, state.range(1) != 0);

    bool taken = false;
    double peakKilobytes = 0.0;
    for (auto _ : state)
    {
        resetPeakMemory();
        const double held = statusKilobytes("VmRSS");
        taken = korvale::test::setComponentState(host->instance(), stream);
        peakKilobytes = std::max(peakKilobytes, statusKilobytes("VmHWM") - held);
    }
    state.counters["taken"] = taken ? 1 : 0;
    state.counters["peak_MiB"] = peakKilobytes / 1024.0;
}

void QN01OversizedState(benchmark::State& state)
{
    runOversizedState(state, QN01_VST3_BUNDLE);
}

#ifdef QN02_VST3_BUNDLE
void QN02OversizedState(benchmark::State& state)
{
    runOversizedState(state, QN02_VST3_BUNDLE);
}
#endif

void addSizes(benchmark::internal::Benchmark* b)
{
    b->ArgNames({ "MiB", "sized" })->ArgsProduct({ { 64, 1024 }, { 1, 0 } });
    b->Iterations(1)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
}
} // namespace

BENCHMARK(QN01OversizedState)->Apply(addSizes);
#ifdef QN02_VST3_BUNDLE
BENCHMARK(QN02OversizedState)->Apply(addSizes);
#endif
