#pragma once

// The plain per-block copy of every value the compressor engine needs, in parameter units
// (dB, ms, Hz, percent, ratio), never normalised. Field order follows the host order, with
// sidechainListen (an editor flag, not a parameter) placed before sidechainSlope.
struct CompressorParameters
{
    double threshold = 0.0;
    double ratio = 4.0;
    double attack = 10.0;
    double release = 100.0;
    double knee = 6.0;
    double makeup = 0.0;
    double sidechainHPF = 0.0;
    bool bypass = false;
    double drive = 0.0;
    double contour = 0.0;
    double air = 0.0;
    double sidechainGain = 0.0;
    bool sidechainSource = false; // true = External
    double warmth = 0.0;
    double output = 0.0;
    bool adaptiveRecovery = false;
    double inputTrim = 0.0;
    double mix = 100.0;
    double link = 100.0;
    bool safetyClip = false;
    bool smoothPeak = true;
    bool driveComp = true;
    bool sidechainListen = false;
    bool sidechainSlope = false; // true = 12 dB/oct

    // A copy in which every number that is not finite is replaced by its fallback and then
    // clamped to its range; booleans are copied unchanged.
    CompressorParameters sanitised() const;

    // Whether every field holds exactly what other's holds, bit for bit (so -0 differs from
    // 0, and a NaN from another NaN only when their bits differ).
    bool sameAs(const CompressorParameters& other) const;

    // The numbers of the knob table (compressorParameterTable), in its order.
    static constexpr double CompressorParameters::*tableValues[] = {
        &CompressorParameters::threshold,    &CompressorParameters::ratio,         &CompressorParameters::attack,
        &CompressorParameters::release,      &CompressorParameters::knee,          &CompressorParameters::makeup,
        &CompressorParameters::sidechainHPF, &CompressorParameters::drive,         &CompressorParameters::contour,
        &CompressorParameters::air,          &CompressorParameters::sidechainGain, &CompressorParameters::warmth,
        &CompressorParameters::output,       &CompressorParameters::mix,
    };
};
