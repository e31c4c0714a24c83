#pragma once

#include "ui/knobs/GainTracer.h"

#include <juce_core/juce_core.h>

#include <vector>

// The raster file only spares the next process a trace, so the editor that traced does not
// wait for its compression: one background thread per module writes it from the finished,
// never again changed raster it shares with the frame bank, through a temporary that is renamed into place when complete. Readers (another
// module, another process) therefore see no file or a whole one.
namespace qn01::knob
{
// Starts writing samples to file on the module's writer thread and returns at once. A write
// still running is finished first, so writes land in the order they were asked for.
void writeGainRasterInBackground(const juce::File& file, SharedGainRaster raster);

// Waits until every write asked for has finished (or failed and cleaned up). The module's
// unload does this too, so the process never drops a write halfway.
void finishGainRasterWrites();
} // namespace qn01::knob
