// Opening the PRESETS page rebuilds the list: the user preset folder is searched again and the
// rows (headers, category folders, the selection) are built and handed to the list widget.
// These measure the rows alone and the whole refresh from real files, with 28 factory presets
// and a user folder of many presets in many sub-folders.
#include "shared/PresetFolder.h"
#include "support/TemporaryFolder.h"
#include "ui/editor/PresetRows.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
constexpr int factoryCount = 28;

PresetArray factoryPresets()
{
    static const char* const categories[] = { "Kick",   "Snare",       "Toms & Percussion", "Room & Overheads",
                                              "Bass",   "Loops & Mix", "External Trigger",  "Drive",
                                              "Utility" };
    PresetArray presets;
    for (int i = 0; i < factoryCount; ++i)
        presets.add({ categories[i * 9 / factoryCount], "Factory " + juce::String(i), true, {}, "<QN02Preset/>" });
    return presets;
}

// userCount small preset files spread over folderCount sub-folders (a few nested), the
// first of every ten at the top level.
void writeUserPresets(const juce::File& root, int userCount, int folderCount)
{
    for (int i = 0; i < userCount; ++i)
    {
        const int folder = i % folderCount;
        const auto path =
            i % 10 == 0 ? juce::String() : "Folder " + juce::String(folder) + (folder % 5 == 0 ? "/Nested/" : "/");
        const auto file = root.getChildFile(path + "Preset " + juce::String(i) + ".qn02preset");
        file.getParentDirectory().createDirectory();
        file.replaceWithText("<QN02Preset/>");
    }
}

struct PresetFolderFixture
{
    PresetFolderFixture(int userCount, int folderCount)
    {
        writeUserPresets(folder.path(), userCount, folderCount);
        presets = factoryPresets();
        presets.addArray(korvale::findUserPresets(folder.path(), "*.qn02preset"));
        // The current preset: a user preset late in the list.
        const auto& last = presets.getReference(presets.size() - 1);
        current = { last.name, last.category, false, last.file };
    }

    korvale::test::TemporaryFolder folder { "korvale-bench-presets" };
    PresetArray presets;
    qn01::CurrentPreset current;
};

void presetRows(benchmark::State& state)
{
    const PresetFolderFixture fixture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(qn01::buildPresetRows(fixture.presets, fixture.current));
    state.counters["presets"] = fixture.presets.size();
}
BENCHMARK(presetRows)
    ->ArgNames({ "user", "folders" })
    ->Args({ 1000, 20 })
    ->Args({ 1000, 50 })
    ->Args({ 500, 50 })
    ->Unit(benchmark::kMicrosecond);

// The whole refresh with a warm file system: search the folder, copy the factory list,
// build the rows and hand them to the list.
void refreshPresetList(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const PresetFolderFixture fixture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const auto factory = factoryPresets();
    qn01::screen::PresetList list;
    list.setBounds(0, 0, 310, 111);
    for (auto _ : state)
    {
        auto presets = factory;
        presets.addArray(korvale::findUserPresets(fixture.folder.path(), "*.qn02preset"));
        qn01::showPresetRows(list, presets, fixture.current);
        benchmark::DoNotOptimize(list.currentPreset);
    }
}
BENCHMARK(refreshPresetList)
    ->ArgNames({ "user", "folders" })
    ->Args({ 1000, 20 })
    ->Args({ 1000, 50 })
    ->Args({ 500, 50 })
    ->Unit(benchmark::kMillisecond);
} // namespace
