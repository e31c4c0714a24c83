// Opening the QN-02 panel: every child built, bound and placed, no painting. The first panel
// of a process also builds the gain-knob frame bank; the measured ones find it built (warm).
// And opening its PRESETS page with a large user preset folder.
#include "FaceplateRender.h"
#include "PaintLikeWindow.h"
#include "support/TemporaryHome.h"
#include "transient-shaper/QN02Processor.h"
#include "transient-shaper/editor/QN02RackPanel.h"
#include "transient-shaper/editor/QN02ScreenMath.h"
#include "ui/screen/EditorLedMeters.h"

#include <benchmark/benchmark.h>

#include <array>

namespace
{
void panelConstruction(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    QN02Processor processor;
    std::make_unique<QN02RackPanel>(processor).reset(); // the cold first one, not measured

    for (auto _ : state)
    {
        auto panel = std::make_unique<QN02RackPanel>(processor);
        benchmark::DoNotOptimize(panel.get());
        state.PauseTiming();
        panel.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(panelConstruction)->Unit(benchmark::kMillisecond)->Iterations(30);
} // namespace

namespace
{
// Opening the PRESETS page with the 28 factory presets and 500 user presets in 50 folders (a
// few nested), from a warm file system: the user folder searched, the rows built and handed
// to the list. The page is left again between runs, unmeasured.
void openPresetsPage(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    const korvale::test::TemporaryHome home;
    const auto folder = QN02Processor::getUserPresetFolder();
    for (int i = 0; i < 500; ++i)
    {
        const int sub = i % 50;
        const auto path = "Folder " + juce::String(sub) + (sub % 5 == 0 ? "/Nested/" : "/");
        const auto file = folder.getChildFile(path + "Preset " + juce::String(i) + ".qn02preset");
        file.getParentDirectory().createDirectory();
        file.replaceWithText("<QN02Preset/>");
    }

    QN02Processor processor;
    QN02RackPanel panel(processor);
    for (auto _ : state)
    {
        panel.setPage(QN02RackPanel::presetsPage);
        benchmark::DoNotOptimize(panel.presetBrowser.presetList.currentPreset);
        state.PauseTiming();
        panel.setPage(QN02RackPanel::shapePage);
        state.ResumeTiming();
    }
    state.counters["presets"] = panel.presetBrowser.presets.size();
}
BENCHMARK(openPresetsPage)->Unit(benchmark::kMillisecond);
} // namespace

namespace
{
// The panel's pictures, with the screen on TRANSIENTS over a bar of written columns.
struct PaintedPanel
{
    PaintedPanel()
    {
        panel = std::make_unique<QN02RackPanel>(processor);
        panel->setPage(QN02RackPanel::transientsPage);
        BarColumn column;
        column.outputMax = 0.6f;
        column.outputMin = -0.5f;
        column.dryMax = 0.4f;
        column.dryMin = -0.4f;
        column.gainMaxDb = 4.0f;
        column.gainMinDb = -6.0f;
        for (auto& c : panel->hitDisplay.columns)
            c = column;
        panel->hitDisplay.newestColumn = 400;
    }
    // Paints the part of the panel in area at scale into image, as a repaint does.
    void paint(juce::Image& image, float scale, juce::Rectangle<int> area)
    {
        juce::Graphics g(image);
        g.addTransform(juce::AffineTransform::scale(scale));
        g.reduceClipRegion(area);
        panel->paintEntireComponent(g, true);
    }
    const juce::ScopedJuceInitialiser_GUI gui;
    QN02Processor processor;
    std::unique_ptr<QN02RackPanel> panel;
};

juce::Image imageAt(float scale)
{
    return juce::Image(juce::Image::ARGB, juce::roundToInt(1160 * scale), juce::roundToInt(329 * scale), true);
}

// The static faceplate rendered once (what a scale change costs), with the module's shadows
// and texture copies already made (by the paint before the loop).
void faceplateRender(benchmark::State& state)
{
    PaintedPanel p;
    const float scale = static_cast<float>(state.range(0));
    auto image = imageAt(scale);
    p.paint(image, scale, p.panel->getLocalBounds());
    const auto render = [&](juce::Graphics& g) { p.panel->renderFaceplate(g); };
    for (auto _ : state)
        bench_faceplate::renderFaceplateOnce(scale, render);
}
BENCHMARK(faceplateRender)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(20);

// Repaints with warm caches: the screen bezel (a parameter, page or switch change; argument
// 0) and the whole editor (argument 1), at scale 1 or 2.
void warmRepaint(benchmark::State& state)
{
    PaintedPanel p;
    const float scale = static_cast<float>(state.range(0));
    const auto area = state.range(1) == 0 ? juce::Rectangle<int>(399, 19, 357, 178) : p.panel->getLocalBounds();
    auto image = imageAt(scale);
    p.paint(image, scale, p.panel->getLocalBounds());
    for (auto _ : state)
        p.paint(image, scale, area);
}
BENCHMARK(warmRepaint)->ArgsProduct({ { 1, 2 }, { 0, 1 } })->Unit(benchmark::kMillisecond)->Iterations(30);

// A frame of the drum loop on TRANSIENTS as the window paints it, at scale 1 or 2 (first
// argument): the whole plot (second argument 0), the whole plot and both LED meters (1), or
// what the timer repaints now while the bar carries signal, the strip five columns wrote and
// both meters (2). Per frame, instructions (callgrind, --toggle-collect='*paintLikeWindow*')
// should grow with the pixels at most.
void transientsFrame(benchmark::State& state)
{
    PaintedPanel p;
    const float scale = static_cast<float>(state.range(0));
    auto image = imageAt(scale);
    p.paint(image, scale, p.panel->getLocalBounds());
    juce::RectangleList<int> frame;
    if (state.range(1) == 2)
    {
        std::array<juce::Rectangle<int>, 2> strip;
        const int n = qn02::screen::barStripAreas(395, 400, strip, qn02::screen::hitMarkerReach);
        for (int i = 0; i < n; ++i)
            frame.add(strip[static_cast<std::size_t>(i)]);
    }
    else
        frame.add(qn02::screen::plotArea);
    if (state.range(1) != 0)
        for (const auto side : { qn01::LedMeterSide::input, qn01::LedMeterSide::output })
            frame.add(qn01::ledMeterRepaintArea(side));
    for (auto _ : state)
        bench_paint::paintLikeWindow(*p.panel, image, scale, frame);
}
BENCHMARK(transientsFrame)->ArgsProduct({ { 1, 2 }, { 0, 1, 2 } })->Unit(benchmark::kMillisecond)->Iterations(60);

// One timer tick of the panel the frames paint (the copies and the repaint decision, no
// painting); no blocks arrive, so after the first tick no bar column is copied.
void timerTick(benchmark::State& state)
{
    PaintedPanel p;
    for (auto _ : state)
        p.panel->tick();
}
BENCHMARK(timerTick)->Unit(benchmark::kMicrosecond)->Iterations(600);

// One timer tick of an open editor with nothing to show: transport stopped, no blocks, nothing
// moved (what a stopped track's editor does 60 times a second). Instructions per tick:
// callgrind with --toggle-collect='*QN02RackPanel::timerCallback*', divided by the ticks.
void stoppedTick(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    QN02Processor processor;
    QN02RackPanel panel(processor);
    panel.setPage(QN02RackPanel::transientsPage);
    panel.tick(); // the first tick takes in what the panel opened on
    for (auto _ : state)
        panel.tick();
}
BENCHMARK(stoppedTick)->Unit(benchmark::kMicrosecond)->Iterations(600);
} // namespace

namespace
{
// Opening an editor in process: the panel built and painted whole once at scale 1 or 2,
// with the module's faceplate image dropped first (argument 1: a scale the module has not
// drawn yet) or kept (0: a second editor). Knob bodies come from the warm cache.
void editorOpen(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    QN02Processor processor;
    const float scale = static_cast<float>(state.range(0));
    auto image = imageAt(scale);
    std::make_unique<QN02RackPanel>(processor).reset();
    for (auto _ : state)
    {
        if (state.range(1) == 1)
            QN02RackPanel::sharedFaceplate().invalidate();
        QN02RackPanel panel(processor);
        juce::Graphics g(image);
        g.addTransform(juce::AffineTransform::scale(scale));
        panel.paintEntireComponent(g, true);
    }
}
BENCHMARK(editorOpen)->ArgsProduct({ { 1, 2 }, { 1, 0 } })->Unit(benchmark::kMillisecond)->Iterations(10);
} // namespace
