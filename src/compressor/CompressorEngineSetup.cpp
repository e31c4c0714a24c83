/*
 * Sets up and clears the compressor engine's per-run state, and turns parameter sets into glide
 * targets. prepare() clamps the sample rate and channel count, gives every ramp the target of the
 * sanitised parameters with a glide length taken from rampSeconds, and derives the detector
 * timings, the record timings and the fixed air-shelf filter. It ends by calling reset(), which
 * zeroes the filter, delay, meter and detector state. updateParameters() then only moves ramp
 * targets. prepare() clears parametersApplied so that the first update after it is never skipped.
 */
#include "compressor/CompressorEngine.h"
#include "shared/MathConstants.h"

#include <algorithm>
#include <cmath>

namespace
{
using korvale::pi;
constexpr double defaultSampleRate = 48000.0;
constexpr double lowestSampleRate = 8000.0;
constexpr double highestSampleRate = 768000.0;

// Glide times in seconds: most parameters 20 ms, the sidechain source 10 ms, and the
// bypass crossfade and safety clip 5 ms.
constexpr double rampSeconds[CompressorEngine::rampCount] = {
    0.02, 0.02, 0.02, 0.02, 0.02, 0.02, 0.02, 0.005, 0.02, 0.01, 0.02, 0.02,
    0.02, 0.02, 0.02, 0.02, 0.02, 0.02, 0.02, 0.005, 0.02, 0.02, 0.02, 0.02,
};

// The key high-pass never goes above this share of the sample rate.
constexpr double keyFilterCeiling = 0.45;

// Detector times in seconds: peak hold, peak release, slow gain-reduction average,
// adaptive-release cap, RMS window.
constexpr double holdSeconds = 0.01;
constexpr double peakReleaseSeconds = 0.002;
constexpr double slowAverageSeconds = 0.5;
constexpr double adaptiveCapSeconds = 6.0;
constexpr double meanSquareSeconds = 0.025;

// One level-history record spans 10 ms.
constexpr double recordSeconds = 0.01;

// Air shelf: corner at 10 kHz (at most 0.38 of the sample rate), +9 dB, shelf slope 0.65.
constexpr double airCornerHz = 10000.0;
constexpr double airCornerCeiling = 0.38;
constexpr double airGainExponent = 0.225;           // A = 10^(9 dB / 40)
constexpr double airSlopeTerm = 0.5384615384615383; // 1 / 0.65 - 1

// Maps a sanitised parameter set to one target per ramp, indexed by the engine's ramp constants.
// Percent knobs become 0..1 shares (mix 100 % gives 1.0), flags become 0 or 1, and the listen
// target is forced to 0 while bypassed.
std::array<double, CompressorEngine::rampCount> rampTargets(const CompressorParameters& p,
                                                            const DynamicsCoefficients& c, double sampleRate,
                                                            bool bypassed)
{
    std::array<double, CompressorEngine::rampCount> t {};
    t[CompressorEngine::thresholdRamp] = p.threshold;
    t[CompressorEngine::slopeRamp] = c.slope;
    t[CompressorEngine::kneeRamp] = c.effectiveKneeDb;
    t[CompressorEngine::attackRamp] = c.attackCoefficient;
    t[CompressorEngine::releaseRamp] = c.releaseCoefficient;
    t[CompressorEngine::makeupRamp] = p.makeup;
    // The key high-pass target is tan(pi * fc / fs), the bilinear-transform frequency term.
    // Capping fc at 0.45 of the rate keeps the angle below pi/2, where tan diverges. Example: 100
    // Hz at 48 kHz gives tan(0.00654) ≈ 0.00654, and 0 Hz gives a target of exactly 0.
    t[CompressorEngine::keyFilterRamp] =
        p.sidechainHPF > 0.0 ? std::tan(pi * std::min(keyFilterCeiling * sampleRate, p.sidechainHPF) / sampleRate)
                             : 0.0;
    t[CompressorEngine::activeRamp] = bypassed ? 0.0 : 1.0;
    t[CompressorEngine::sidechainGainRamp] = p.sidechainGain;
    t[CompressorEngine::sourceRamp] = p.sidechainSource ? 1.0 : 0.0;
    t[CompressorEngine::contourRamp] = c.contourAmount;
    t[CompressorEngine::driveRamp] = p.drive / 100.0;
    t[CompressorEngine::airRamp] = p.air / 100.0;
    t[CompressorEngine::warmthRamp] = p.warmth / 100.0;
    t[CompressorEngine::outputRamp] = p.output;
    t[CompressorEngine::inputTrimRamp] = p.inputTrim;
    t[CompressorEngine::adaptiveRamp] = p.adaptiveRecovery ? 1.0 : 0.0;
    t[CompressorEngine::mixRamp] = p.mix / 100.0;
    t[CompressorEngine::linkRamp] = p.link / 100.0;
    t[CompressorEngine::safetyClipRamp] = p.safetyClip ? 1.0 : 0.0;
    t[CompressorEngine::smoothPeakRamp] = p.smoothPeak ? 1.0 : 0.0;
    t[CompressorEngine::driveCompRamp] = p.driveComp ? 1.0 : 0.0;
    t[CompressorEngine::listenRamp] = p.sidechainListen && ! bypassed ? 1.0 : 0.0;
    t[CompressorEngine::keySlopeRamp] = p.sidechainSlope ? 1.0 : 0.0;
    return t;
}

// One-pole smoothing coefficient for a time constant, exp(-1 / (seconds * fs)). Example: 0.5 s at
// 48 kHz gives exp(-1/24000) ≈ 0.99996.
double coefficientFor(double seconds, double sampleRate)
{
    return std::exp(-1.0 / (seconds * sampleRate));
}
} // namespace

void CompressorEngine::prepare(double newSampleRate, int numChannels, const Parameters& parameters)
{
    // A non-finite rate falls back to 48 kHz before the clamp, because std::clamp passes NaN
    // through unchanged.
    sampleRate = std::isfinite(newSampleRate) ? newSampleRate : defaultSampleRate;
    sampleRate = std::clamp(sampleRate, lowestSampleRate, highestSampleRate);
    channelCount = std::clamp(numChannels, 1, maxChannels);

    const Parameters p = parameters.sanitised();
    // Bypass here comes from the parameter alone; the host's bypass only arrives through
    // updateParameters().
    const auto targets = rampTargets(p, computeDynamicsCoefficients(p, sampleRate), sampleRate, p.bypass);
    // Each ramp gets its target and a glide length of rampSeconds times the rate, kept at least
    // one sample. Example: 0.02 s at 48 kHz is 960 samples and 0.005 s is 240.
    for (int i = 0; i < rampCount; ++i)
        ramps[static_cast<size_t>(i)].jumpTo(targets[static_cast<size_t>(i)],
                                             std::max(1, static_cast<int>(rampSeconds[i] * sampleRate)));
    // Cleared so the next updateParameters() runs in full even when its parameters match the ones
    // applied before this prepare().
    parametersApplied = false;
    blockStartControlsKnown = false;

    // Hold is 10 ms rounded to whole samples: 480 at 48 kHz, 441 at 44.1 kHz.
    holdLength = static_cast<int>(std::lround(holdSeconds * sampleRate));
    peakReleaseCoefficient = coefficientFor(peakReleaseSeconds, sampleRate);
    slowAverageCoefficient = coefficientFor(slowAverageSeconds, sampleRate);
    adaptiveCapCoefficient = coefficientFor(adaptiveCapSeconds, sampleRate);
    meanSquareCoefficient = coefficientFor(meanSquareSeconds, sampleRate);

    saturator.prepare(sampleRate);

    // Each level record is 10 ms of samples (480 at 48 kHz) and never less than one sample.
    samplesPerRecord = std::max(1, static_cast<int>(std::lround(recordSeconds * sampleRate)));
    capture.configure(sampleRate);

    // The air corner is capped at 0.38 of the rate so it stays below Nyquist at low rates: 8 kHz
    // gives 3040 Hz, while 48 kHz keeps 10 kHz.
    const double f0 = std::min(airCornerCeiling * sampleRate, airCornerHz);
    const double a = std::pow(10.0, airGainExponent);
    const double w0 = 2.0 * pi * f0 / sampleRate;
    const double cosW0 = std::cos(w0);
    const double alpha = std::sin(w0) / 2.0 * std::sqrt((a + 1.0 / a) * airSlopeTerm + 2.0);
    const double k = 2.0 * std::sqrt(a) * alpha;
    // High-shelf biquad coefficients, each divided by a0 so that the first feedback coefficient is
    // normalised to 1.
    const double a0 = (a + 1.0) - (a - 1.0) * cosW0 + k;
    airB0 = a * ((a + 1.0) + (a - 1.0) * cosW0 + k) / a0;
    airB1 = -2.0 * a * ((a - 1.0) + (a + 1.0) * cosW0) / a0;
    airB2 = a * ((a + 1.0) + (a - 1.0) * cosW0 - k) / a0;
    airA1 = 2.0 * ((a - 1.0) - (a + 1.0) * cosW0) / a0;
    airA2 = ((a + 1.0) - (a - 1.0) * cosW0 - k) / a0;

    // reset() comes last, so state is cleared after the new rate has configured the saturator and
    // the capture.
    reset();
}

void CompressorEngine::reset()
{
    envelope.fill(0.0);
    // Key filters and delay lines are replaced by default-constructed objects rather than zeroed
    // field by field.
    internalKey.fill(KeyFilter {});
    externalKey.fill(KeyFilter {});
    saturator.reset();
    idleRun.discard();
    airState1.fill(0.0);
    airState2.fill(0.0);
    rawDry = StereoDelayLine {};
    trimmedDry = StereoDelayLine {};
    gainReductionDelay = DelayLine {};
    meanSquare.fill(0.0);
    inputPeak.fill(0.0);
    heldLevel.fill(0.0);
    holdCounter.fill(0);
    slowAverage.fill(0.0);
    gainReductionDisplayDb = 0.0;
    // The key meter starts at -240 dB rather than 0, so it reads as silence until a block measures
    // a key.
    keyLevelDb = -240.0;
    restartRecord();
    capture.restart();
}

void CompressorEngine::updateParameters(const Parameters& parameters, bool hostBypassed)
{
    // Skips all work when neither the raw parameters nor the host bypass changed. The check uses
    // the unsanitised values bit for bit, so any changed bit reapplies, even one that sanitises to
    // the same number.
    if (parametersApplied && hostBypassed == appliedHostBypassed && parameters.sameAs(appliedParameters))
        return;
    appliedParameters = parameters;
    appliedHostBypassed = hostBypassed;
    parametersApplied = true;

    const Parameters p = parameters.sanitised();
    // Either the host's bypass or the bypass parameter sends the active ramp toward 0.
    const bool bypassed = hostBypassed || p.bypass;
    const auto targets = rampTargets(p, computeDynamicsCoefficients(p, sampleRate), sampleRate, bypassed);
    // Only targets move here; the glide lengths stay as prepare() set them.
    for (int i = 0; i < rampCount; ++i)
        ramps[static_cast<size_t>(i)].setTarget(targets[static_cast<size_t>(i)]);
}

// Passes the request straight to the waveform capture that prepare() configured.
void CompressorEngine::captureWaveform(std::int64_t start, int count, bool triggered)
{
    capture.capture(start, count, triggered);
}
