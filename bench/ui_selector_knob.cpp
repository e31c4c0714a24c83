// The selector knob image the message thread renders inside paint: once per position and
// physical pixel size (165 px at scale 1, 330 px at scale 2), and what a repaint at a kept
// position costs.
#include "ui/controls/RotarySelector.h"
#include "ui/controls/SelectorKnobImage.h"

#include "shared/ModuleResources.h"

#include <benchmark/benchmark.h>

// The kit finds its typefaces in the module it is linked into; this program carries none, so
// the labels draw with the system stand-in.
korvale::ResourceBytes korvale::findModuleResource(const char*)
{
    return {};
}

namespace
{
void selectorKnobRender(benchmark::State& state)
{
    const int pixels = static_cast<int>(state.range(0));
    float angle = 0.0f;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(qn01::renderSelectorKnobImage(pixels, angle).getWidth());
        angle = angle >= 120.0f ? 0.0f : angle + 40.0f;
    }
}
BENCHMARK(selectorKnobRender)->Arg(165)->Arg(330)->Unit(benchmark::kMillisecond);

// Repainting a selector whose four positions are all kept: only the scale and the image
// are drawn.
void selectorRepaintKept(benchmark::State& state)
{
    const float scale = static_cast<float>(state.range(0));
    qn01::RotarySelector selector({ "FULL", "LOW", "MID", "HIGH" }, true);
    selector.setSize(157, 106);
    juce::Image target(juce::Image::ARGB, juce::roundToInt(157 * scale), juce::roundToInt(106 * scale), true);
    const auto paintAt = [&](int value) {
        selector.setValue(value, juce::dontSendNotification);
        juce::Graphics g(target);
        g.addTransform(juce::AffineTransform::scale(scale));
        selector.paintEntireComponent(g, false);
    };
    for (int value = 0; value < 4; ++value)
        paintAt(value);

    int value = 0;
    for (auto _ : state)
    {
        paintAt(value);
        value = (value + 1) % 4;
    }
    state.counters["renders"] = selector.getKnobRenders();
}
BENCHMARK(selectorRepaintKept)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
} // namespace
