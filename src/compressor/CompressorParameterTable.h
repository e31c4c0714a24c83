#pragma once

#include <array>

// One QN-01 number parameter: the record the host layout, the texts, the engine's sanitising
// and the editor's knobs all read. The limits are written as the decimals they are: the
// engine clamps to them exactly, the host layout takes them as floats.
struct CompressorParameterRow
{
    const char* id;
    const char* name;
    const char* unit;
    double min;
    double max;
    double step;
    double defaultValue;
    double skewCentre; // the value at the middle of the knob's travel
    double fallback;   // what a value that is not a number becomes: how a broken value should sound
};

// The fourteen knob parameters in host order. Every per-knob list of QN-01 follows it.
// clang-format off
inline constexpr std::array<CompressorParameterRow, 14> compressorParameterTable {{
    // id               name         unit     min      max    step  default  centre  fallback
    { "threshold",     "Threshold", "dB",  -60.0,     0.0,  0.1,     0.0,  -30.0,   -18.0 },
    { "ratio",         "Ratio",     ":1",    1.0,    20.0,  0.01,    4.0,    4.0,     4.0 },
    { "attack",        "Attack",    "ms",    0.1,   100.0,  0.01,   10.0,   10.0,    10.0 },
    { "release",       "Release",   "ms",   10.0,  2000.0,  1.0,   100.0,  200.0,   100.0 },
    { "knee",          "Knee",      "dB",    0.0,    24.0,  0.1,     6.0,   12.0,     6.0 },
    { "makeup",        "Makeup",    "dB",  -12.0,    24.0,  0.1,     0.0,    6.0,     0.0 },
    { "sidechainHPF",  "SC HPF",    "Hz",    0.0,   400.0,  1.0,     0.0,  100.0,     0.0 },
    { "drive",         "Drive",     "%",     0.0,   100.0,  0.1,     0.0,   50.0,     0.0 },
    { "contour",       "Contour",   "%",  -100.0,   100.0,  0.1,     0.0,    0.0,     0.0 },
    { "air",           "Air",       "%",     0.0,   100.0,  0.1,     0.0,   50.0,     0.0 },
    { "sidechainGain", "SC Gain",   "dB",  -24.0,    24.0,  0.1,     0.0,    0.0,     0.0 },
    { "warmth",        "Warmth",    "%",     0.0,   100.0,  0.1,     0.0,   50.0,     0.0 },
    { "output",        "Output",    "dB",  -24.0,    12.0,  0.1,     0.0,    0.0,     0.0 },
    { "mix",           "Mix",       "%",     0.0,   100.0,  0.1,   100.0,   50.0,   100.0 },
}};

// The input trim and stereo link: numbers outside the knob table, read the same way.
inline constexpr CompressorParameterRow compressorInputTrimRow { "inputTrim", "Input Trim", "dB",
                                                                 -24.0, 12.0, 0.1, 0.0, 0.0, 0.0 };
inline constexpr CompressorParameterRow compressorLinkRow { "link", "Stereo Link", "%",
                                                            0.0, 100.0, 1.0, 100.0, 100.0, 100.0 };
// clang-format on
