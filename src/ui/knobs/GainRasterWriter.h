#pragma once

#include "ui/knobs/GainTracer.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

// The raster file only spares the next process a trace, so the editor that traced does not
// wait for its compression, and neither does a host removing the plug-in: a background thread
// writes it from the finished, never again changed raster it shares with the frame bank,
// through a temporary that is renamed into place when complete. Readers (another module,
// another process) therefore see no file or a whole one.
namespace qn01::knob
{
// Starts writing samples to file on a thread of its own and returns at once. Writes land in
// the order they were asked for. The thread keeps the module mapped until it is done, so the
// module's unload never waits for it.
void writeGainRasterInBackground(const juce::File& file, SharedGainRaster raster);

// Runs load (reading or tracing the raster, which may start a write) on a thread of its own
// that keeps the module mapped until it is done, so the module's unload never waits for it;
// false, with load not run, when no thread can be started.
bool startGainRasterLoad(std::function<void()> load);

// Waits until every load started and every write asked for has finished (or failed and cleaned
// up). The process's exit does this too, so it never drops one halfway.
void finishGainRasterWrites();
} // namespace qn01::knob
