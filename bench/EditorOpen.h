#pragma once

// Editors of the built modules in a real window on an X display (run the benchmarks under
// Xvfb): which module, at which window size and page, and when its first paint is on screen.
// Needs the window-manager atoms a bare X server lacks; see support/PrivateDisplay.h.
#include "host/EditorWindow.h"
#include "host/PluginHost.h"
#include "host/QN01EditorShown.h"
#include "host/ScreenProbes.h"
#include "host/StateRecord.h"
#include "support/PrivateDisplay.h"

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <utility>

namespace bench_editor
{
// False, with the benchmark skipped, when there is no X display to open windows on.
inline bool prepareDisplay(benchmark::State& state)
{
    if (juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isEmpty()
        || ! korvale::test::internWindowManagerAtoms())
    {
        state.SkipWithError("needs an X display: run under xvfb-run -s \"-screen 0 2560x1024x24\"");
        return false;
    }
    return true;
}

// Reports milliseconds per iteration of manually timed work.
inline void inMilliseconds(benchmark::internal::Benchmark* b)
{
    b->UseManualTime()->Unit(benchmark::kMillisecond);
}

struct Module
{
    const char* bundle;
    // True once the editor's first complete paint is on screen (waits for it).
    bool (*shows)(korvale::test::EditorWindow&);
};

inline bool qn02Shows(korvale::test::EditorWindow& window)
{
    return window.waitUntil([&] { return korvale::test::qn02EditorPainted(window); });
}

inline const Module qn01 { QN01_VST3_BUNDLE, &korvale::test::qn01EditorShows };
#ifdef QN02_VST3_BUNDLE
inline const Module qn02 { QN02_VST3_BUNDLE, &qn02Shows };
#endif

// Sets attributes of the instance's state document ("editorScale", "editorPage") as a
// restored project would; false when the state could not be read.
inline bool restoreEditorSettings(korvale::test::PluginHost& host,
                                  std::initializer_list<std::pair<const char*, juce::String>> attributes)
{
    auto document = korvale::test::pluginDocument(host.saveState());
    if (document == nullptr)
        return false;
    for (const auto& [name, value] : attributes)
        document->setAttribute(name, value);
    host.restoreState(korvale::test::hostRecord(korvale::test::wrap(*document)));
    return true;
}
} // namespace bench_editor
