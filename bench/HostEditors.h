#pragma once

// Editors of the built modules through the test host, in a real window on an X display:
// which module, at which window size and page, and when its first paint is on screen.
#include "EditorOpen.h"

#include "host/EditorWindow.h"
#include "host/PluginHost.h"
#include "host/QN01EditorShown.h"
#include "host/ScreenProbes.h"
#include "host/StateRecord.h"

#include <initializer_list>
#include <utility>

namespace bench_editor
{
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
