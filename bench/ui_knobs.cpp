// What a first editor open costs: the gain-knob raster (traced cold, or read from its
// file), the raster file write a cold open also pays, a fluted body the message thread
// renders itself, shading one gain-knob frame, and a knob shadow image.
#include "ui/knobs/BodyCache.h"
#include "ui/knobs/BodyFile.h"
#include "ui/knobs/BodyProfile.h"
#include "ui/knobs/CacheFiles.h"
#include "ui/knobs/FrameBank.h"
#include "ui/knobs/GainRasterFile.h"
#include "ui/knobs/KnobBody.h"
#include "ui/knobs/ParallelRows.h"
#include "ui/knobs/RotaryKnobDrawing.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace qn01::knob;

const GainRaster& tracedRaster()
{
    static const GainRaster raster = traceGainKnob(gainRasterSize, GainKnobParams {}, synchronousRowThreads());
    return raster;
}

// A scratch folder for the raster files, removed when the program ends.
struct ScratchFolder
{
    ScratchFolder() { folder.createDirectory(); }
    ~ScratchFolder() { folder.deleteRecursively(); }

    juce::File folder = juce::File::createTempFile("knob-bench");
};

juce::File benchFolder()
{
    static const ScratchFolder scratch;
    return scratch.folder;
}

void coldGainTrace(benchmark::State& state)
{
    const int threads = (int) state.range(0) == 0 ? synchronousRowThreads() : (int) state.range(0);

    for (auto _ : state)
        benchmark::DoNotOptimize(traceGainKnob(gainRasterSize, GainKnobParams {}, threads).samples.data());
}
BENCHMARK(coldGainTrace)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One knob-shadow image of each kind, 700 px as at 200 %, on one thread (CPU work).
void knobShadowRender(benchmark::State& state)
{
    const int kind = (int) state.range(0);

    for (auto _ : state)
        benchmark::DoNotOptimize(renderKnobShadow(kind, 700, 1).getWidth());
}
BENCHMARK(knobShadowRender)->ArgName("kind")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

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

// Reading one 150-pixel fluted body file, checksum included (what a body costs that the
// cache finds on disk instead of rendering it).
void bodyFileRead(benchmark::State& state)
{
    const auto file = benchFolder().getChildFile("read-150.body");
    writeBodyFile(file, renderBody(flutedStyle, 150, 0.1f));

    for (auto _ : state)
    {
        const auto body = readBodyFile(file, 150);

        if (! body.isValid())
            state.SkipWithError("the body file did not read back");

        benchmark::DoNotOptimize(body);
    }
}
BENCHMARK(bodyFileRead)->Unit(benchmark::kMicrosecond);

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
// Points the knob cache at the scratch folder, so nothing lands in the user's real cache.
void useScratchCache()
{
    setenv("XDG_CACHE_HOME", benchFolder().getChildFile("cache").getFullPathName().toRawUTF8(), 1);
}

// The gain knob's part of a first editor open: with no raster file (trace and write) and
// with a valid one (reference trace for the key, then read).
void firstOpenGainRaster(benchmark::State& state)
{
    useScratchCache();
    const bool cold = state.range(0) != 0;
    const auto file = gainRasterFile();
    loadGainRaster();

    for (auto _ : state)
    {
        if (cold)
        {
            state.PauseTiming();
            file.deleteFile();
            state.ResumeTiming();
        }

        benchmark::DoNotOptimize(loadGainRaster()->samples.data());
    }
}
BENCHMARK(firstOpenGainRaster)->ArgName("cold")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// A fresh cache's first 150 px fluted body: rendered with its folder key (no file) or
// read from its file.
void firstOpenFlutedBody(benchmark::State& state)
{
    useScratchCache();
    const bool cold = state.range(0) != 0;
    juce::File file;
    {
        BodyCache cache;
        file = cache.bodies->cacheFileFor(150, 0);
    }

    for (auto _ : state)
    {
        state.PauseTiming();
        if (cold)
            knobCacheFolder().deleteRecursively();
        else if (! file.existsAsFile())
            writeBodyFile(file, renderBody(flutedStyle, 150, 0.0f, synchronousRowThreads()));
        auto cache = std::make_unique<BodyCache>();
        state.ResumeTiming();

        benchmark::DoNotOptimize(cache->getBody(flutedStyle, 150, 0));

        state.PauseTiming();
        cache.reset(); // drops the prefetch queued behind the body
        state.ResumeTiming();
    }
}
BENCHMARK(firstOpenFlutedBody)->ArgName("cold")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
