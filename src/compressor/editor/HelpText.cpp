/*
 * Keeps a fixed table of key/text pairs for the editor's help and looks a key up by a linear scan,
 * with each text held as a UTF-8 byte string.
 */
#include "compressor/editor/HelpText.h"

#include <array>

namespace
{
struct HelpEntry
{
    const char* key;
    const char* text;
};

// Rows of the two screen views; the editor's controls add theirs.
const std::array<HelpEntry, 3> helpTable{ {
    { "Dynamics page",
      "Dynamics: the curve shows Threshold (T), Ratio (R), Knee (K) and Makeup (M). The envelope shows attack and "
      "release timing. Right-click the corresponding knob to enter a value." },
    { "Character page", "Character: compares clean (grey) and coloured\n(blue) signals, with shading highlighting "
                        "the\ndifference. The curve reflects Drive and Warmth.\nMeasured after Mix, before Output." },
    { "Character AMOUNT readout",
      "Amount: shows the change relative to the clean signal, including level changes. The scale runs from 0 % at "
      "\xe2\x88\x92"
      "60 dB to 100 % at 0 dB. This is not a THD measurement." },
} };
} // namespace

juce::String findHelpText(const juce::String& key)
{
    // Rows are compared in table order, so with a duplicate key the earlier row wins; fromUTF8 is
    // used because one text holds escaped non-ASCII bytes.
    for (const auto& row : helpTable)
        if (key == row.key)
            return juce::String::fromUTF8(row.text);
    return {};
}
