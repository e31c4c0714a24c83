// The QN-01 screen views: paint of the curve and character views at scales 1 and 2, one
// character-view tick with a full ring of 512 records and a waiting capture, and what the
// engine's display work (level history and capture) costs per stereo frame at defaults.
#include "BenchAudio.h"
#include "EngineLoop.h"

#include "compressor/QN01Processor.h"
#include "compressor/editor/ColourView.h"
#include "compressor/editor/DynamicsView.h"
#include "support/ProcessorTestSupport.h"

#include <cmath>
#include <memory>

namespace
{
constexpr int viewWidth = 312;
constexpr int viewHeight = 131;

// History and capture off (0) or on (1), read after every block (see EngineLoop.h).
void EngineDisplayWork(benchmark::State& state)
{
    bench_engine::runEngine(state, CompressorParameters {}, state.range(0) != 0);
}
BENCHMARK(EngineDisplayWork)->ArgName("display")->Arg(0)->Arg(1)->Apply(bench_audio::addStatistics);

// A processor at a busy setting with a second of drum loop behind it, so the views have a
// level dot, a wave and an amount to draw.
struct Scene
{
    Scene()
    {
        using namespace bench_audio;
        korvale::test::setPlainValues(processor, { { "threshold", -24.0f },
                                                   { "drive", 50.0f },
                                                   { "warmth", 40.0f },
                                                   { "makeup", 3.0f },
                                                   { "contour", 30.0f } });
        processor.prepareToPlay(sampleRate, blockSize);
        colour = std::make_unique<ColourView>(processor);
        colour->setSize(viewWidth, viewHeight);
        dynamics = std::make_unique<DynamicsView>(processor);
        dynamics->setSize(viewWidth, viewHeight);
        const auto audio = drumLoop();
        juce::AudioBuffer<float> buffer(2, blockSize);
        juce::MidiBuffer midi;
        for (int start = 0; start + blockSize <= static_cast<int>(audio[0].size()) / 2; start += blockSize)
        {
            for (int c = 0; c < 2; ++c)
                buffer.copyFrom(c, 0, audio[static_cast<size_t>(c)].data() + start, blockSize);
            processor.processBlock(buffer, midi);
            colour->tick(static_cast<float>(blockSize / sampleRate));
        }
        processor.lastBlockDurationMs = 0x10000000u; // the level dot stays on
    }

    const juce::ScopedJuceInitialiser_GUI juce;
    QN01Processor processor;
    std::unique_ptr<ColourView> colour;
    std::unique_ptr<DynamicsView> dynamics;
};

void paintView(benchmark::State& state, juce::Component& view)
{
    const auto scale = static_cast<float>(state.range(0));
    juce::Image target(juce::Image::ARGB, viewWidth * static_cast<int>(scale), viewHeight * static_cast<int>(scale),
                       true);
    for (auto _ : state)
    {
        juce::Graphics g(target);
        g.addTransform(juce::AffineTransform::scale(scale));
        view.paint(g);
    }
}

void DynamicsViewPaint(benchmark::State& state)
{
    Scene scene;
    paintView(state, *scene.dynamics);
}
BENCHMARK(DynamicsViewPaint)->ArgName("scale")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void ColourViewPaint(benchmark::State& state)
{
    Scene scene;
    paintView(state, *scene.colour);
}
BENCHMARK(ColourViewPaint)->ArgName("scale")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The heaviest tick: 512 waiting records (the most one tick takes) and a waiting capture.
void ColourViewTick(benchmark::State& state)
{
    Scene scene;
    auto& engine = scene.processor.engine;
    auto& capture = engine.capture;
    capture.length = WaveformCapture::captureSize;
    int nextIndex = engine.lastRecordIndex.load() + 1000;
    for (auto _ : state)
    {
        state.PauseTiming();
        const std::uint32_t read = engine.historyReadCount.load();
        for (std::uint32_t n = 0; n < CompressorEngine::historySize; ++n)
        {
            auto& record = engine.history[(read + n) % CompressorEngine::historySize];
            record.recordIndex = nextIndex++;
            record.cleanMeanSquare = 0.1;
            record.differenceMeanSquare = 0.001;
        }
        engine.lastRecordIndex = nextIndex - 1;
        engine.historyWriteCount = read + CompressorEngine::historySize;
        capture.ready = true;
        state.ResumeTiming();
        scene.colour->tick(1.0f / 30.0f);
    }
}
BENCHMARK(ColourViewTick)->Unit(benchmark::kMicrosecond);
} // namespace
