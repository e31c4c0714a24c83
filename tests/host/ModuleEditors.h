#pragma once

// Both built modules, each with the check that its editor's first paint is on screen: for the
// display cases that run the same steps on either module.
#include "host/EditorWindow.h"
#include "host/QN01EditorShown.h"
#include "host/ScreenProbes.h"

namespace korvale::test
{
struct ModuleEditor
{
    const char* name;
    const char* bundle;
    // True once the editor's first complete paint is on screen (waits for it).
    bool (*editorShows)(EditorWindow&);
};

inline bool qn02EditorShows(EditorWindow& window)
{
    return window.waitUntil([&] { return qn02EditorPainted(window); });
}

inline const ModuleEditor moduleEditors[] = {
    { "QN-01", QN01_VST3_BUNDLE, &qn01EditorShows },
#ifdef QN02_VST3_BUNDLE
    { "QN-02", QN02_VST3_BUNDLE, &qn02EditorShows },
#endif
};
} // namespace korvale::test
