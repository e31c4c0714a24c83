// The QN-01 editor's painting and timer: the faceplate render alone and within a paint whose
// physical scale differs from the cached one (minus a warm paint), a whole warm repaint, the screen's own
// repaint (the bezel, overlay included), the moving needle's repaint, the LED meters' repaint and one timer tick without
// painting, at scales 1 and 2. Needs an X display: run under xvfb-run.
#include "EditorOpen.h"
#include "FaceplateRender.h"
#include "PaintLikeWindow.h"

#include "compressor/QN01Processor.h"
#include "compressor/editor/QN01Editor.h"
#include "ui/screen/EditorLedMeters.h"
#include "ui/screen/ScreenLayout.h"

#include <memory>

namespace
{
struct OpenEditor
{
    OpenEditor() : editor(dynamic_cast<QN01Editor*>(processor.createEditor())) { editor->stopTimer(); }
    const juce::ScopedJuceInitialiser_GUI juce;
    QN01Processor processor;
    std::unique_ptr<QN01Editor> editor;
};

void paintInto(QN01Editor& editor, juce::Image& image, float scale, const juce::RectangleList<int>& clip)
{
    juce::Graphics g(image);
    g.addTransform(juce::AffineTransform::scale(scale));
    g.reduceClipRegion(clip);
    editor.paintEntireComponent(g, true);
}

juce::Image imageFor(float scale)
{
    return { juce::Image::RGB, juce::roundToInt(1160 * scale), juce::roundToInt(329 * scale), true };
}

// An editor (moved to page when one is given), painted whole once at the benchmark's scale
// (its first argument), so its caches are warm.
struct WarmEditor : OpenEditor
{
    explicit WarmEditor(const benchmark::State& state, int page = -1)
        : scale(static_cast<float>(state.range(0))),
          image(imageFor(scale))
    {
        if (page >= 0)
            editor->setPage(page);
        paintInto(*editor, image, scale, editor->getLocalBounds());
    }

    // Out of line, so callgrind can count one iteration's paint alone:
    // --toggle-collect='*WarmEditor::paint*' (or '*paintLikeWindow*')
    [[gnu::noinline]] void paint(const juce::RectangleList<int>& clip) { paintInto(*editor, image, scale, clip); }
    void paintAsWindow(const juce::RectangleList<int>& clip)
    {
        bench_paint::paintLikeWindow(*editor, windowImage, scale, clip);
    }

    const float scale;
    juce::Image image;
    juce::Image windowImage { juce::Image::ARGB, image.getWidth(), image.getHeight(), true };
};

// Every iteration drops the module's faceplate images, so every paint renders the faceplate
// again (as the module's first editor at a scale does).
void QN01PaintWithFaceplateRender(benchmark::State& state)
{
    if (! bench_editor::prepareDisplay(state))
        return;
    OpenEditor open;
    const float scale = static_cast<float>(state.range(0));
    auto image = imageFor(scale);
    for (auto _ : state)
    {
        state.PauseTiming();
        QN01Editor::sharedFaceplate().invalidate();
        state.ResumeTiming();
        paintInto(*open.editor, image, scale, open.editor->getLocalBounds());
    }
    state.counters["renders"] = open.editor->getFaceplateRenderCount();
}

// The faceplate render alone, with the module's shadows and texture copies already made (by
// the paint before the loop).
void QN01FaceplateRender(benchmark::State& state)
{
    if (! bench_editor::prepareDisplay(state))
        return;
    WarmEditor open(state);
    for (auto _ : state)
        bench_faceplate::renderFaceplateOnce(open.scale,
                                             [&](juce::Graphics& g) { open.editor->renderFaceplateInto(g); });
}

void QN01WarmRepaint(benchmark::State& state)
{
    if (! bench_editor::prepareDisplay(state))
        return;
    WarmEditor open(state);
    for (auto _ : state)
        open.paint(open.editor->getLocalBounds());
}

void QN01ScreenRepaint(benchmark::State& state)
{
    if (! bench_editor::prepareDisplay(state))
        return;
    WarmEditor open(state, static_cast<int>(state.range(1)));
    for (auto _ : state)
        open.paint(ScreenLayout::bezel.expanded(4));
}

// What the timer repaints of a meter whose bars both rose by one segment.
juce::RectangleList<int> barsRisenByOne(qn01::LedMeterSide side)
{
    LedMeterSegments before = qn01::silentLedMeterSegments(), after = before;
    for (size_t c = 0; c < 2; ++c)
    {
        before.channels[c].litSegments = 8;
        after.channels[c].litSegments = 9;
    }
    return qn01::ledMeterChangedAreas(side, before, after);
}

// What a playing METER page repaints most: the needle's area as it moves by a small step,
// alone (second argument 0), in one frame with the two LED meters beside the screen whole (1),
// or with what the timer repaints of them when both bars of both meters rise by one segment
// (2), as the window system then paints one region of several rectangles.
void QN01NeedleRepaint(benchmark::State& state)
{
    if (! bench_editor::prepareDisplay(state))
        return;
    WarmEditor open(state);
    juce::RectangleList<int> areas(
        QN01Editor::getVuNeedleBounds(-0.30f).getUnion(QN01Editor::getVuNeedleBounds(-0.28f)).expanded(1));
    for (const auto side : { qn01::LedMeterSide::input, qn01::LedMeterSide::output })
        if (state.range(1) == 1)
            areas.add(qn01::ledMeterRepaintArea(side));
        else if (state.range(1) == 2)
            areas.add(barsRisenByOne(side));
    for (auto _ : state)
        open.paint(areas);
}

// A frame of the two LED meters alone: both whole (second argument 0), or what the timer
// repaints when both bars of both meters rise by one segment (1).
void QN01LedMeterRepaint(benchmark::State& state)
{
    if (! bench_editor::prepareDisplay(state))
        return;
    WarmEditor open(state);
    juce::RectangleList<int> areas;
    for (const auto side : { qn01::LedMeterSide::input, qn01::LedMeterSide::output })
        areas.add(state.range(1) == 0 ? juce::RectangleList<int>(qn01::ledMeterRepaintArea(side))
                                      : barsRisenByOne(side));
    for (auto _ : state)
        open.paint(areas);
}

// A playing METER page's fuller frame, painted as the window peer paints it: the needle moving
// by a small step, three segments of the gain-reduction bar, its number and both LED meters'
// bars risen by one segment (second argument 1), or the needle alone (0): what the timer
// repaints on its two kinds of tick.
void QN01MeterFrame(benchmark::State& state)
{
    if (! bench_editor::prepareDisplay(state))
        return;
    WarmEditor open(state);
    const auto v = QN01Editor::getVuGeometry();
    juce::RectangleList<int> areas(
        qn01::vu::needleFaceBounds(v, -0.30f).getUnion(qn01::vu::needleFaceBounds(v, -0.28f)).expanded(1));
    areas.add(qn01::vu::gainReductionSegmentsBounds(QN01Editor::getVuGeometry(), 9, 12));
    areas.add(QN01Editor::getGrValueBounds());
    areas.add(barsRisenByOne(qn01::LedMeterSide::input));
    areas.add(barsRisenByOne(qn01::LedMeterSide::output));
    if (state.range(1) == 0)
        areas = juce::RectangleList<int>(areas.getRectangle(0));
    for (auto _ : state)
        open.paintAsWindow(areas);
}

void QN01TimerTick(benchmark::State& state)
{
    if (! bench_editor::prepareDisplay(state))
        return;
    OpenEditor open;
    for (auto _ : state)
    {
        open.processor.rmsSumOfSquares = 48.0;
        open.processor.rmsSampleCount = 800;
        open.processor.inputPeak[0] = 0.5f;
        open.editor->timerCallback();
    }
}

// One tick of an open editor with nothing to show, on the page of the second argument (0
// METER, 1 SIDECHAIN, 2 DYNAMICS, 3 CHARACTER): no blocks, nothing moved (what a stopped
// track's editor does 60 times a second). Instructions per tick: callgrind with
// --toggle-collect='*QN01Editor::timerCallback*', divided by the ticks.
void QN01StoppedTick(benchmark::State& state)
{
    if (! bench_editor::prepareDisplay(state))
        return;
    OpenEditor open;
    open.editor->setPage(static_cast<int>(state.range(0)));
    open.editor->timerCallback(); // the first tick takes in what the editor opened on
    for (auto _ : state)
        open.editor->timerCallback();
}
} // namespace

BENCHMARK(QN01PaintWithFaceplateRender)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(QN01FaceplateRender)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(QN01WarmRepaint)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(QN01ScreenRepaint)
    ->Args({ 1, 0 })
    ->Args({ 2, 0 })
    ->Args({ 1, 2 })
    ->Args({ 2, 2 })
    ->Unit(benchmark::kMillisecond);
BENCHMARK(QN01NeedleRepaint)
    ->Args({ 1, 0 })
    ->Args({ 2, 0 })
    ->Args({ 1, 1 })
    ->Args({ 2, 1 })
    ->Args({ 1, 2 })
    ->Args({ 2, 2 })
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(QN01LedMeterRepaint)
    ->Args({ 1, 0 })
    ->Args({ 2, 0 })
    ->Args({ 1, 1 })
    ->Args({ 2, 1 })
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(QN01MeterFrame)
    ->Args({ 1, 0 })
    ->Args({ 2, 0 })
    ->Args({ 1, 1 })
    ->Args({ 2, 1 })
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(QN01TimerTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(QN01StoppedTick)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond)->Iterations(600);
