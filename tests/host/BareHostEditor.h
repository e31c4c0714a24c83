#pragma once

// A module in the bare host (no run loop, as some DAWs host) with its editor on screen, the way
// a session has a plug-in before the host removes it; and the module's background work that
// may outlive the instance.
#include "host/NoRunLoopHost.h"
#include "support/ProcessThreads.h"

#include <memory>

namespace korvale::test
{
// The module at bundle loaded with audio running and its editor showing; null, with error set,
// when a step failed or the editor did not show within timeoutMs.
inline std::unique_ptr<NoRunLoopHost> loadWithEditorShowing(const juce::File& bundle, int timeoutMs,
                                                            juce::String& error)
{
    auto host = NoRunLoopHost::load(bundle, NoRunLoopHost::HostWindow::plainX, error);
    if (host == nullptr || ! host->startAudio(error) || ! host->openEditor(error)
        || ! host->waitUntilEditorShows(timeoutMs, error))
        return nullptr;
    return host;
}

// True when no knob-body worker thread of any module is left in this process (each module's
// worker ends on its own once its cache is gone).
inline bool noKnobWorkerLeft()
{
    return threadsNamed("Korvale knobs").empty();
}

// True when no thread a module leaves to finish on its own is left in this process: knob-body
// workers, gain-raster loads and writes. Each keeps its module mapped until it has ended.
inline bool noModuleBackgroundThreadLeft()
{
    return noKnobWorkerLeft() && threadsNamed("Korvale gain").empty() && threadsNamed("Korvale raster").empty();
}
} // namespace korvale::test
