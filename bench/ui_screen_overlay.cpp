// The screen overlay is drawn on every editor repaint that touches the screen: a rendering
// of the page and its widgets at the physical scale, the colour fringe filtered from it, and
// the glass. These measure it alone and as part of a full repaint of the screen area, and the
// glass alone, drawn as vectors and from its images.
#include "ui/faceplate/FaceplateCache.h"
#include "ui/kit/RackPalette.h"
#include "ui/screen/ScreenButtons.h"
#include "ui/screen/ScreenLayout.h"
#include "ui/screen/ScreenOverlay.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// A faceplate with a busy screen page (lines, text, a filled bar) and the footer icons.
struct ScreenHost : juce::Component
{
    ScreenHost()
    {
        setSize(1160, 329);
        for (int i = 0; i < 5; ++i)
        {
            auto b = std::make_unique<qn01::screen::NavMark>("Page");
            b->setBounds(545 + 16 * i, 21, 16, 10);
            b->lit = i == 0;
            addAndMakeVisible(*b);
            buttons.push_back(std::move(b));
        }
        page = [](juce::Graphics& g) {
            const auto c = ScreenLayout::content.toFloat();
            g.setColour(RackPalette::screenInk);
            for (int i = 0; i < 12; ++i)
                g.drawLine(c.getX(), c.getY() + 10.0f * static_cast<float>(i), c.getRight(),
                           c.getY() + 6.0f * static_cast<float>(i), 1.0f);
            g.setFont(14.0f);
            g.drawText("THRESHOLD  -18.0 dB", ScreenLayout::readout, juce::Justification::centredLeft);
            g.fillRect(c.getX() + 20.0f, c.getBottom() - 20.0f, 140.0f, 8.0f);
        };
    }
    ~ScreenHost() override { removeAllChildren(); }

    void paint(juce::Graphics& g) override
    {
        if (cachedFaceplate)
            faceplate.draw(g, getLocalBounds(), [](juce::Graphics& r) {
                r.fillAll(juce::Colour(0xffa3aaad));
                qn01::drawScreenWindow(r);
            });
        else
            qn01::drawScreenWindow(g);
        page(g);
    }
    void paintOverChildren(juce::Graphics& g) override
    {
        if (! vectorGlass)
            qn01::drawScreenOverlay(g, *this, page);
        else if (qn01::drawScreenFringe(g, *this, page))
            qn01::drawScreenGlass(g);
    }

    // The overlay as it was drawn before its glass came from images.
    bool vectorGlass = false;
    // The screen window from a cached faceplate image, as the editors draw it.
    bool cachedFaceplate = false;
    qn01::FaceplateCache faceplate;

    std::function<void(juce::Graphics&)> page;
    std::vector<std::unique_ptr<juce::Component>> buttons;
};

// The overlay alone over the whole screen at scale 1 or 2, its glass from vectors (glass = 0)
// or from images (glass = 1, as the editors draw it).
void screenOverlay(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto scale = static_cast<float>(state.range(0));
    ScreenHost host;
    host.vectorGlass = state.range(1) == 0;
    const auto area = ScreenLayout::bezel;
    juce::Image target(juce::Image::ARGB, juce::roundToInt(static_cast<float>(area.getWidth()) * scale),
                       juce::roundToInt(static_cast<float>(area.getHeight()) * scale), true);
    for (auto _ : state)
    {
        juce::Graphics g(target);
        g.addTransform(
            juce::AffineTransform::translation(static_cast<float>(-area.getX()), static_cast<float>(-area.getY()))
                .scaled(scale));
        host.paintOverChildren(g);
    }
}
BENCHMARK(screenOverlay)
    ->ArgNames({ "scale", "glass" })
    ->ArgsProduct({ { 1, 2 }, { 0, 1 } })
    ->Unit(benchmark::kMillisecond);

// A full repaint of the screen area: window, page, widgets and overlay (glass as above).
void fullScreenRepaint(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto scale = static_cast<float>(state.range(0));
    ScreenHost host;
    host.vectorGlass = state.range(1) == 0;
    const auto area = ScreenLayout::bezel.expanded(4);
    for (auto _ : state)
        benchmark::DoNotOptimize(host.createComponentSnapshot(area, true, scale));
}
BENCHMARK(fullScreenRepaint)
    ->ArgNames({ "scale", "glass" })
    ->ArgsProduct({ { 1, 2 }, { 0, 1 } })
    ->Unit(benchmark::kMillisecond);

// The glass over a drawn screen window: vectors (cached = 0) or its images (cached = 1).
void screenGlass(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto scale = static_cast<float>(state.range(0));
    const bool cached = state.range(1) != 0;
    const auto area = ScreenLayout::bezel.expanded(4);
    juce::Image window(juce::Image::RGB, juce::roundToInt(static_cast<float>(area.getWidth()) * scale),
                       juce::roundToInt(static_cast<float>(area.getHeight()) * scale), true);
    const auto toArea =
        juce::AffineTransform::translation(static_cast<float>(-area.getX()), static_cast<float>(-area.getY()))
            .scaled(scale);
    {
        juce::Graphics g(window);
        g.addTransform(toArea);
        qn01::drawScreenWindow(g);
    }
    auto target = window.createCopy();
    for (auto _ : state)
    {
        juce::Graphics g(target);
        g.addTransform(toArea);
        if (cached)
            qn01::drawCachedScreenGlass(g);
        else
            qn01::drawScreenGlass(g);
    }
}
BENCHMARK(screenGlass)
    ->ArgNames({ "scale", "cached" })
    ->ArgsProduct({ { 1, 2 }, { 0, 1 } })
    ->Unit(benchmark::kMillisecond);
} // namespace

namespace
{
// A repaint of the screen area as an editor does it: the faceplate (with the screen window)
// from its cached image, the page, the widgets and the overlay with the glass from images.
void editorScreenRepaint(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto scale = static_cast<float>(state.range(0));
    ScreenHost host;
    host.cachedFaceplate = true;
    const auto area = ScreenLayout::bezel.expanded(4);
    host.createComponentSnapshot(area, true, scale); // renders the faceplate, outside the timing
    for (auto _ : state)
        benchmark::DoNotOptimize(host.createComponentSnapshot(area, true, scale));
    state.counters["faceplateRenders"] = host.faceplate.renderCount();
}
BENCHMARK(editorScreenRepaint)->ArgName("scale")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
} // namespace
