#pragma once

#include <juce_graphics/juce_graphics.h>

// The ".body" file of one rendered knob body: a zlib stream holding "QNKB", the width and
// height (little-endian int32) and the premultiplied ARGB rows, top to bottom.
namespace qn01::knob
{
// The body in file, which must be size x size; a null image if the file is absent,
// foreign, of another size, short or damaged (its zlib checksum does not match). Up to
// ZlibContent::leftOverAllowed bytes after the last row are ignored; a file with more is
// refused.
juce::Image readBodyFile(const juce::File& file, int size);

// Writes img to file through a temporary; returns false if the disk copy was lost.
bool writeBodyFile(const juce::File& file, const juce::Image& img);

// The four bytes "QNKB" read as a little-endian int32.
constexpr int bodyFileMagic = 'Q' | ('N' << 8) | ('K' << 16) | ('B' << 24);
} // namespace qn01::knob
