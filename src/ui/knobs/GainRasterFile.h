#pragma once

#include "ui/knobs/GainTracer.h"

#include <juce_core/juce_core.h>

#include <future>

// The ".raster" file of the traced gain knob: a zlib stream holding "QNGR", version 1, the
// sample count, 105 bytes per sample (13 little-endian doubles and the onCap byte) and
// "END!". It sits in the knob-cache folder named by a hash of a small reference trace.
namespace qn01::knob
{
// Frame size of the gain knob the editors draw, and its sample count.
constexpr int gainRasterSize = 192;
constexpr int gainRasterSamples = (2 * gainRasterSize) * (2 * gainRasterSize);
// Bytes of one sample in the file.
constexpr int rasterSampleBytes = 13 * 8 + 1;

// Reads the raster file, or traces the knob (on every core, the caller waits) and starts
// rewriting the file in the background when there is none that passes every check.
// Any thread.
SharedGainRaster loadGainRaster();

// loadGainRaster on a thread of its own, so the caller can get on with other work meanwhile.
// Neither the future nor the module's unload waits for it (the thread keeps the module mapped
// until it is done).
std::future<SharedGainRaster> loadGainRasterInBackground();

// The file loadGainRaster reads and writes for this tracer.
juce::File gainRasterFile();

// The samples of a valid raster file with exactly gainRasterSamples samples and a matching
// zlib checksum, or nothing. Never inflates much more than one valid file's worth of data.
std::vector<RasterSample> readGainRaster(const juce::File& file);
std::vector<RasterSample> readGainRaster(juce::InputStream& compressed);

// Writes samples through a temporary; returns false if the disk copy was lost.
bool writeGainRaster(const juce::File& file, const std::vector<RasterSample>& samples);

// The samples as the file stores them, 105 bytes each.
juce::MemoryBlock encodeRasterSamples(const std::vector<RasterSample>& samples);

constexpr int rasterFileMagic = 'Q' | ('N' << 8) | ('G' << 16) | ('R' << 24);
constexpr int rasterEndMarker = 'E' | ('N' << 8) | ('D' << 16) | ('!' << 24);
constexpr int rasterFileVersion = 1;
} // namespace qn01::knob
