#pragma once

#include "compressor/CompressorParameters.h"

// The compressor's timing and knee, derived once per block from the parameters and glided
// by the engine's ramps; also read by the editor's transfer-curve view.
struct DynamicsCoefficients
{
    double slope = 0.0;             // 1 - 1 / ratio: dB of reduction per dB over threshold
    double attackCoefficient = 0.0; // one-pole coefficient per sample
    double releaseCoefficient = 0.0;
    double effectiveKneeDb = 0.0; // knee width after the contour has widened or narrowed it
    double contourAmount = 0.0;   // 0..1: how far the detector leans from peak toward RMS
};

// Contour moves timing, knee and detector together: +100 % doubles the attack time,
// multiplies the release time by 2.5 and widens the knee by 6 dB; -100 % halves the attack
// time, shortens the release to 0.4 and halves the knee.
DynamicsCoefficients computeDynamicsCoefficients(const CompressorParameters& p, double sampleRate);

// Static gain reduction in dB (0 or positive) of the soft-knee curve for a detector level.
inline double computeGainReduction(double levelDb, double thresholdDb, double slope, double kneeDb)
{
    const double over = levelDb - thresholdDb;
    if (kneeDb <= 0.0)
        return (over > 0.0 ? over : 0.0) * slope;
    if (over <= -kneeDb / 2.0)
        return 0.0;
    if (over >= kneeDb / 2.0)
        return over * slope;
    const double into = over + kneeDb / 2.0;
    return into * into * slope / (2.0 * kneeDb);
}
