// What a first editor open costs: the gain-knob raster (traced cold, or read from its
// file), the raster file write a cold open also pays, a fluted body the message thread
// renders itself, and shading one gain-knob frame.
#include "ui/knobs/FrameBank.h"
#include "ui/knobs/GainRasterFile.h"
#include "ui/knobs/BodyProfile.h"
#include "ui/knobs/KnobBody.h"
#include "ui/knobs/ParallelRows.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace qn01::knob;

const GainRaster& tracedRaster()
{
    static const GainRaster raster = traceGainKnob(gainRasterSize, GainKnobParams {}, synchronousRowThreads());
    return raster;
}

juce::File benchFolder()
{
    static const juce::TemporaryFile folder;
    folder.getFile().createDirectory();
    return folder.getFile();
}

void coldGainTrace(benchmark::State& state)
{
    const int threads = (int) state.range(0) == 0 ? synchronousRowThreads() : (int) state.range(0);

    for (auto _ : state)
        benchmark::DoNotOptimize(traceGainKnob(gainRasterSize, GainKnobParams {}, threads).samples.data());
}
BENCHMARK(coldGainTrace)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void rasterFileWrite(benchmark::State& state)
{
    const auto file = benchFolder().getChildFile("write.raster");

    for (auto _ : state)
        benchmark::DoNotOptimize(writeGainRaster(file, tracedRaster().samples));

    state.counters["fileBytes"] = (double) file.getSize();
}
BENCHMARK(rasterFileWrite)->Unit(benchmark::kMillisecond);

void rasterFileRead(benchmark::State& state)
{
    const auto file = benchFolder().getChildFile("read.raster");
    writeGainRaster(file, tracedRaster().samples);

    for (auto _ : state)
    {
        const auto samples = readGainRaster(file);

        if (samples.size() != (size_t) gainRasterSamples)
            state.SkipWithError("the raster file did not read back");

        benchmark::DoNotOptimize(samples.data());
    }
}
BENCHMARK(rasterFileRead)->Unit(benchmark::kMillisecond);

void flutedBody150(benchmark::State& state)
{
    const int threads = (int) state.range(0) == 0 ? synchronousRowThreads() : (int) state.range(0);

    for (auto _ : state)
        benchmark::DoNotOptimize(renderBody(flutedStyle, 150, 0.1f, threads));
}
BENCHMARK(flutedBody150)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void shadeOneFrame(benchmark::State& state)
{
    const int threads = (int) state.range(0) == 0 ? synchronousRowThreads() : (int) state.range(0);
    const auto& raster = tracedRaster();
    double angle = -2.0;

    for (auto _ : state)
    {
        benchmark::DoNotOptimize(ovrane::knob::FrameBank::shadeFrame(raster, angle, threads));
        angle += 0.0261799;
    }
}
BENCHMARK(shadeOneFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
