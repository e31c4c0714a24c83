// Help texts of the QN-01 controls and painted regions, keyed by the control's help key.
// The rows both editors share come from the kit, around these.
#include "compressor/editor/QN01Editor.h"

#include "ui/editor/HelpTable.h"

namespace
{
// Appended by literal concatenation to the rows that end with it. Rows such as Input trim, the
// switches, the pages and the readouts go without it, and Stereo link carries its own reset text
// because it resets to 100 %.
#define KNOB_HINT "\n\nDouble-click to reset;\nright-click to enter a value."

// Each row pairs a help key with its text. A key counts only when it matches the control's key
// character for character, and a second row with the same key would never be found. The
// KORVALE_UTF8_ macros splice their characters between plain literals, so each text still joins
// into one string.
const qn01::HelpEntry qn01HelpRows[] = {
    { "Previous page", "Previous page." },
    { "Next page", "Next page." },
    { "Threshold", "Threshold: sets where compression begins.\nLower to increase gain reduction." KNOB_HINT },
    { "Ratio", "Ratio: sets compression strength above Threshold. Higher ratios apply stronger compression; 1:1 "
               "applies none." KNOB_HINT },
    { "Knee", "Knee: softens compression around Threshold. Higher values make the transition more gradual." KNOB_HINT },
    { "Attack", "Attack: sets compression response time.\nSlower lets more of the initial transient\nthrough. "
                "Contour affects timing." KNOB_HINT },
    { "Release", "Release: sets gain reduction recovery speed.\nLonger settings hold compression for longer.\n"
                 "Contour and Adaptive Recovery affect timing." KNOB_HINT },
    { "Makeup", "Makeup: adjusts level after compression\nand before Drive." KNOB_HINT },
    { "SC HPF",
      "Sidechain high-pass: reduces bass sensitivity\nin the detector without filtering the audio." KNOB_HINT },
    { "SC Gain", "Sidechain gain: adjusts level reaching the\ndetector from either INT or EXT. Increase\nto trigger "
                 "more compression." KNOB_HINT },
    { "Contour", "Contour: adjusts timing, knee and detector response together - left for tight/fast compression, "
                 "right for smooth/slow compression." KNOB_HINT },
    { "Drive", "Drive: adds saturation after compression and Makeup, rounding peaks and adding harmonics." KNOB_HINT },
    { "Warmth", "Warmth: changes Drive towards asymmetric saturation. Requires Drive above 0 %." KNOB_HINT },
    { "Air", "Air: adds a broad high-frequency\nlift after Drive." KNOB_HINT },
    { "Mix", "Mix: blends the original with the\ncompressed and coloured signal." KNOB_HINT },
    { "Output", "Output: adjusts level after Mix\nand before Safety Clip." KNOB_HINT },
    { "Input trim", "Input trim: adjusts level into compression, Drive and the internal detector." },
    { "SIDECHAIN switch",
      "Sidechain source: INT listens to this track. EXT listens to the signal routed to QN-01" KORVALE_UTF8_APOSTROPHE
      "s "
      "sidechain input in your host." },
    { "ADAPTIVE switch", "Adaptive recovery: extends release after\nsustained compression, up to 3" KORVALE_UTF8_TIMES
                         ".\nActive only with "
                         "the INT source." },
    { "Stereo link", "Stereo link: at 100 %, both channels receive the same compression. Lower values let each "
                     "respond more to its own level. External keys remain linked.\n\nDouble-click to reset to 100 %." },
    { "Safety clip", "Safety clip: soft-clips after Mix and Output, keeping the processed output at or below 0 dBFS. "
                     "Levels below " KORVALE_UTF8_MINUS "1 dBFS are unchanged." },
    { "Smooth peak", "Smooth peak: the detector follows each cycle" KORVALE_UTF8_APOSTROPHE
                     "s peak instead of every sample, so gain reduction "
                     "matches the curve and bass does not ripple at fast settings. Release starts about 10 ms later." },
    { "Drive comp",
      "Drive comp: restores level after Drive so colour can be judged at equal loudness. Matched for "
      "material peaking around " KORVALE_UTF8_MINUS "6 dBFS; louder material still comes down slightly." },
    { "Sidechain listen",
      "Sidechain listen: plays the detector key, after SC HPF and SC Gain, instead of the output so "
      "the filtering can be heard. Turns off when the window closes; never saved or automated." },
    { "SC HPF slope", "Sidechain high-pass slope: 6 dB per octave is gentle; 12 dB per octave keeps kick out of the "
                      "detector with less effect on the low mids. Off (0 Hz) is unaffected." },
    { "VU face", "VU: shows the output RMS level relative\nto the VU reference setting." },
    { "VU reference", "VU reference: sets the output RMS level that\nreads 0 VU. Changes the meter reference,\nnot the "
                      "audio level." },
    { "Gain-reduction bar", "Gain reduction: shows compression before Mix. Blending in dry signal reduces the "
                            "compression heard at the output." },
    { "Dynamics page", "Dynamics: the curve shows Threshold (T), Ratio (R), Knee (K) and Makeup (M). The envelope "
                       "shows attack and release timing. Right-click the corresponding knob to enter a value." },
    { "Sidechain page", "Sidechain: shows the key level and gain-reduction history. The lamp responds when the key "
                        "exceeds Threshold. Blue: INT, Red: EXT." },
    { "Character page", "Character: compares clean (grey) and coloured\n(blue) signals, with shading highlighting the\n"
                        "difference. The curve reflects Drive and Warmth.\nMeasured after Mix, before Output." },
    { "Character AMOUNT readout",
      "Amount: shows the change relative to the clean signal, including level changes. "
      "The scale runs from 0 % at " KORVALE_UTF8_MINUS "60 dB to 100 % at 0 dB. This is not a THD measurement." },
};

#undef KNOB_HINT
} // namespace

const qn01::HelpTable& qn01HelpTable()
{
    // A function-local static is built once, on the first call, from these rows through
    // qn01::helpRows. C++ makes that first construction thread-safe, and every later call returns
    // the same table.
    static const qn01::HelpTable table { qn01::helpRows(qn01HelpRows) };
    return table;
}

juce::String findHelpText(const juce::String& key)
{
    // Each lookup reuses that single table, so a call costs only the search and never a rebuild of
    // the rows.
    return qn01::findHelpText(qn01HelpTable(), key);
}
