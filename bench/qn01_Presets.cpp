// The QN-01 editor's preset and window work the user waits for: refreshing the PRESETS list
// with the factory presets and 1,000 user files in 20 folders (warm file system), and a
// window-size choice of 200 % up to the first complete paint at that size (the faceplate is
// rendered again for the new scale). Needs an X display: run under xvfb-run.
#include "EditorOpen.h"

#include "compressor/QN01Processor.h"
#include "compressor/editor/QN01Editor.h"
#include "support/TemporaryHome.h"

#include <memory>

namespace
{
void writeUserPresets(QN01Processor& processor, int userCount, int folderCount)
{
    const auto root = QN01Processor::getUserPresetFolder();
    juce::String error;
    for (int i = 0; i < userCount; ++i)
    {
        const int folder = i % folderCount;
        const auto file =
            root.getChildFile("Folder " + juce::String(folder) + "/Preset " + juce::String(i) + ".qn01preset");
        file.getParentDirectory().createDirectory();
        processor.savePreset(file, error);
    }
}

void QN01PresetListRefresh(benchmark::State& state)
{
    if (! bench_editor::prepareDisplay(state))
        return;
    const juce::ScopedJuceInitialiser_GUI juce;
    korvale::test::TemporaryHome home;
    QN01Processor processor;
    writeUserPresets(processor, 1000, 20);
    std::unique_ptr<QN01Editor> editor(dynamic_cast<QN01Editor*>(processor.createEditor()));
    editor->presetBrowser.refreshPresetList(); // warm the file system
    for (auto _ : state)
        editor->presetBrowser.refreshPresetList();
    state.counters["presets"] = static_cast<double>(processor.getPresetList().size());
}

void QN01WindowSizeTo200Percent(benchmark::State& state)
{
    if (! bench_editor::prepareDisplay(state))
        return;
    const juce::ScopedJuceInitialiser_GUI juce;
    korvale::test::TemporaryHome home;
    QN01Processor processor;
    std::unique_ptr<QN01Editor> editor(dynamic_cast<QN01Editor*>(processor.createEditor()));
    juce::Image canvas(juce::Image::ARGB, 2320, 658, true);
    for (auto _ : state)
    {
        state.PauseTiming();
        editor->applyWindowSize(1.0f);
        {
            juce::Graphics g(canvas);
            editor->paintEntireComponent(g, true);
        }
        state.ResumeTiming();
        editor->applyWindowSize(2.0f);
        juce::Graphics g(canvas);
        g.addTransform(juce::AffineTransform::scale(2.0f));
        editor->paintEntireComponent(g, true);
    }
}
} // namespace

BENCHMARK(QN01PresetListRefresh)->Unit(benchmark::kMillisecond);
BENCHMARK(QN01WindowSizeTo200Percent)->Unit(benchmark::kMillisecond)->Iterations(10);
