#pragma once

// A user preset folder of many files in many sub-folders, as a long-time user's may be: file i
// lies in "Folder <i mod folders>" (every tenth folder one level deeper, in "Nested"), and all
// hold the same text. Written directly, not through a save, so a large tree is quick to make.
#include "support/TemporaryHome.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace bench_presets
{
inline void writePresetTree(const juce::File& root, const juce::String& extension, const juce::String& text,
                            int userCount, int folderCount)
{
    for (int i = 0; i < userCount; ++i)
    {
        const int folder = i % folderCount;
        const auto path = "Folder " + juce::String(folder) + (folder % 10 == 9 ? "/Nested/" : "/");
        const auto file = root.getChildFile(path + "Preset " + juce::String(i) + extension);
        file.getParentDirectory().createDirectory();
        file.replaceWithText(text);
    }
}

// Fills the processor's user preset folder with the benchmark's tree (its arguments: user
// presets, folders), every file a valid preset of the current sound, and loads a user preset
// from the middle of the list.
template <typename Processor>
void preparePresets(Processor& processor, const juce::String& extension, const benchmark::State& state)
{
    const auto root = Processor::getUserPresetFolder();
    const auto first = root.getChildFile("First" + extension);
    juce::String error;
    root.createDirectory();
    processor.savePreset(first, error);
    const auto text = first.loadFileAsString();
    first.deleteFile();
    writePresetTree(root, extension, text, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));

    const auto list = processor.getPresetList();
    processor.loadPreset(list.getReference(list.size() / 2), error, nullptr);
}

// A processor in a home of its own whose user preset folder preparePresets filled.
template <typename Processor>
struct PresetFixture
{
    PresetFixture(const benchmark::State& state, const juce::String& extension)
    {
        preparePresets(processor, extension, state);
    }

    const juce::ScopedJuceInitialiser_GUI gui;
    const korvale::test::TemporaryHome home;
    Processor processor;
};

// The user counts and folder counts the preset cases run with: a few presets, and a folder
// of 5,000 in 200 sub-folders.
inline void presetTreeSizes(benchmark::internal::Benchmark* b)
{
    b->ArgNames({ "user", "folders" })->Args({ 30, 3 })->Args({ 5000, 200 });
}
} // namespace bench_presets
