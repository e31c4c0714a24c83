#pragma once

#include <array>

// One QN-02 knob parameter: the record the host layout, the texts, the engine's sanitising
// and the editor's knobs all read.
struct TransientParameterRow
{
    const char* id;
    const char* name;
    const char* unit;
    float min;
    float max;
    float step;
    float defaultValue;
};

// The twelve knob parameters in host order. Every per-parameter list of QN-02 follows it.
// clang-format off
inline constexpr std::array<TransientParameterRow, 12> transientParameterTable {{
    { "strike",     "Strike",        "dB",  -12.0f,   12.0f, 0.1f,   0.0f },
    { "body",       "Body",          "dB",  -24.0f,   12.0f, 0.1f,   0.0f },
    { "tail",       "Tail",          "dB",  -24.0f,   12.0f, 0.1f,   0.0f },
    { "amount",     "Amount",        "%",     0.0f,  100.0f, 0.1f, 100.0f },
    { "contour",    "Contour",       "%",  -100.0f,  100.0f, 0.1f,   0.0f },
    { "drive",      "Drive",         "%",     0.0f,  100.0f, 0.1f,   0.0f },
    { "strikeTime", "Strike length", "ms",    5.0f,   80.0f, 0.1f,  20.0f },
    { "bodyTime",   "Body length",   "ms",   20.0f,  250.0f, 1.0f,  90.0f },
    { "tailTime",   "Tail reach",    "ms",   50.0f, 1200.0f, 1.0f, 300.0f },
    { "input",      "Input",         "dB",  -24.0f,   12.0f, 0.1f,   0.0f },
    { "mix",        "Mix",           "%",     0.0f,  100.0f, 0.1f, 100.0f },
    { "output",     "Output",        "dB",  -24.0f,   12.0f, 0.1f,   0.0f },
}};

// The detector sensitivity: not a knob of the table, but parsed and sanitised the same way.
inline constexpr TransientParameterRow transientSensitivityRow { "sensitivity", "Sensitivity", "%",
                                                                    0.0f, 100.0f, 1.0f, 50.0f };
// clang-format on
