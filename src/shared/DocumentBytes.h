#pragma once

#include <cstddef>

// Also included by the VST3 wrapper copy made at configure time (cmake/Vst3WrapperRunLoop.cmake),
// which refuses a host's state stream above this size before reading it whole: keep this header
// free of everything but the constant.
namespace korvale
{
// The most bytes a project state, or any document given to the XML reader, may have; anything
// larger is refused before it is copied or parsed. A usual state is a few kB. The largest one
// either plug-in saves (every parameter, two A/B sounds and the preset's sound with values of
// the longest number text, a preset name as long as a file name, a category and a file as long
// as a path, every character at its longest in XML: ten bytes) is about 130 kB; even a hostile
// state read back with the most attributes the reader allows, each as long as what a restore
// keeps, saves back under 3 MB, so whatever a plug-in has saved reads again. Preset files stop
// at 1 MiB. Beyond this, a damaged or crafted project no longer costs the host seconds and
// gigabytes before it is refused.
constexpr std::size_t largestDocumentBytes = std::size_t { 4 } << 20;
} // namespace korvale
