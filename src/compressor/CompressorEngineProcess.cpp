#include "compressor/CompressorEngine.h"

#include "shared/FastTanh.h"

#include <algorithm>
#include <cmath>

namespace
{
// Input and key samples are clamped to this magnitude; non-finite ones count as 0.
constexpr double inputLimit = 1.0e6;
// Filter and detector states below this are flushed; the envelope below envelopeFloor.
constexpr double flushLevel = 1e-30;
constexpr double envelopeFloor = 1e-12;
// Levels below this read as -240 dB.
constexpr double levelFloor = 1e-12;
// Safety clip: linear up to -1 dBFS, then a tanh knee that approaches 1.0 without reaching it.
constexpr double clipThreshold = 0.8912509381337456;
constexpr double clipWidth = 0.10874906186625444;
// Adaptive recovery reaches its full three-fold slower release at 12 dB average reduction.
constexpr double adaptiveFullReductionDb = 12.0;
// A detector level this far (as a factor) under the knee's lower edge certainly reduces
// nothing, whatever the rounding of its logarithm.
constexpr double quietMargin = 1.0 - 1e-9;

inline double sanitisedInput(double x) noexcept
{
    return std::isfinite(x) ? std::clamp(x, -inputLimit, inputLimit) : 0.0;
}

// a at t = 0 and b at t = 1 exactly, a straight line between.
inline double blend(double a, double b, double t) noexcept
{
    if (t == 0.0)
        return a;
    if (t == 1.0)
        return b;
    return a + (b - a) * t;
}

inline double decibels(double x) noexcept
{
    return 20.0 * std::log10(std::max(x, levelFloor));
}

// Decibels to gain for two values at once: 10^(d / 20) as exp(d ln10 / 20), exactly 1 at 0 dB.
inline void gainsOf(double db0, double db1, double& gain0, double& gain1) noexcept
{
    constexpr double nepersPerDecibel = 0.11512925464970229; // ln 10 / 20
    constexpr double limit = 700.0;                          // keeps exp finite
#if defined(__GNUC__)
    korvale::fastmath::Double2 y = { db0 * nepersPerDecibel, db1 * nepersPerDecibel };
    y = y > limit ? y - y + limit : y;
    y = y < -limit ? y - y - limit : y;
    const auto g = korvale::fastmath::expLanes(y);
    gain0 = g[0];
    gain1 = g[1];
#else
    gain0 = std::exp(std::clamp(db0 * nepersPerDecibel, -limit, limit));
    gain1 = std::exp(std::clamp(db1 * nepersPerDecibel, -limit, limit));
#endif
}

inline double gainOf(double db) noexcept
{
    double gain = 1.0, unused = 1.0;
    gainsOf(db, 0.0, gain, unused);
    return gain;
}

inline double flushed(double value, double floor) noexcept
{
    return std::abs(value) < floor ? 0.0 : value;
}

inline double safetyClip(double v) noexcept
{
    const double magnitude = std::abs(v);
    if (magnitude <= clipThreshold)
        return v;
    const double clipped = clipThreshold + clipWidth * std::tanh((magnitude - clipThreshold) / clipWidth);
    return v < 0.0 ? -clipped : clipped;
}

// One trapezoidal one-pole high-pass stage; share = g / (1 + g), 0 when the filter is off.
inline double highPassStage(double u, double& state, double share) noexcept
{
    if (share <= 0.0)
    {
        state = u;
        return u;
    }
    const double v = (u - state) * share;
    const double low = state + v;
    state = flushed(low + v, flushLevel);
    return u - low;
}

// Both stages, blended from 6 to 12 dB per octave by the key-slope ramp.
inline double keyHighPass(double u, CompressorEngine::KeyFilter& filter, double share, double slope) noexcept
{
    const double h1 = highPassStage(u, filter.first, share);
    const double h2 = highPassStage(h1, filter.second, share);
    return blend(h1, h2, slope);
}
} // namespace

void CompressorEngine::deriveControls(Controls& c, std::uint32_t changed) const
{
    const auto moved = [changed](RampId id) { return (changed & (1u << id)) != 0; };
    for (int i = 0; i < rampCount; ++i)
        c.ramp[static_cast<size_t>(i)] = ramps[static_cast<size_t>(i)].current;
    const auto& r = c.ramp;

    if (moved(sidechainGainRamp))
        c.sidechainGain = gainOf(r[sidechainGainRamp]);
    if (moved(inputTrimRamp))
        c.trimGain = gainOf(r[inputTrimRamp]);
    if (moved(outputRamp))
        c.outputGain = gainOf(r[outputRamp]);
    if (moved(makeupRamp))
        c.makeupGain = gainOf(r[makeupRamp]);
    if (moved(driveRamp))
        c.driveGain = OversampledSaturator::driveGain(std::clamp(r[driveRamp], 0.0, 1.0));
    if (moved(driveRamp) || moved(driveCompRamp))
        c.compensation = r[driveCompRamp] == 0.0
                             ? 1.0
                             : 1.0 + (saturator.loudnessCompensation(r[driveRamp]) - 1.0) * r[driveCompRamp];
    if (moved(keyFilterRamp))
        c.keyFilterShare = r[keyFilterRamp] > 0.0 ? r[keyFilterRamp] / (1.0 + r[keyFilterRamp]) : 0.0;
    if (moved(adaptiveRamp) || moved(sourceRamp))
        c.adaptiveAmount = r[adaptiveRamp] * (1.0 - r[sourceRamp]);
    if (moved(thresholdRamp) || moved(kneeRamp) || moved(slopeRamp))
    {
        if (r[slopeRamp] == 0.0)
            c.quietLevel = HUGE_VAL;
        else
        {
            const double edgeDb = r[kneeRamp] > 0.0 ? r[thresholdRamp] - r[kneeRamp] / 2.0 : r[thresholdRamp];
            c.quietLevel = gainOf(edgeDb) * quietMargin;
        }
    }
}

void CompressorEngine::process(float* const* channels, int numChannels, int numSamples,
                               const float* const* key, int numKeyChannels)
{
    processBlock(channels, numChannels, numSamples, key, numKeyChannels);
}

void CompressorEngine::process(double* const* channels, int numChannels, int numSamples,
                               const double* const* key, int numKeyChannels)
{
    processBlock(channels, numChannels, numSamples, key, numKeyChannels);
}

template <typename Sample>
void CompressorEngine::processBlock(Sample* const* channels, int numChannels, int numSamples,
                                    const Sample* const* key, int numKeyChannels)
{
    if (numChannels < 1 || numSamples < 1)
        return;

    const int activeChannels = std::min(numChannels, channelCount);
    const int keyChannels = key == nullptr ? 0 : std::clamp(numKeyChannels, 0, maxChannels);

    const bool historyRuns = syncAnalysisEnable();
    const bool captureRuns = capture.captureEnabled.load(std::memory_order_relaxed);
    if (captureRuns != capture.lastSeenEnabled)
    {
        capture.restart();
        capture.lastSeenEnabled = captureRuns;
    }

    inputPeak.fill(0.0);
    double keyBlockMax = 0.0;
    double detectorBlockMax = 0.0;

    Controls controls;
    deriveControls(controls, ~0u);

    if (activeChannels == 1)
        processSamples<Sample, 1>(channels, 0, numSamples, key, keyChannels, historyRuns, captureRuns,
                                  controls, keyBlockMax, detectorBlockMax);
    else
        processSamples<Sample, 2>(channels, 0, numSamples, key, keyChannels, historyRuns, captureRuns,
                                  controls, keyBlockMax, detectorBlockMax);

    keyLevelDb = decibels(keyBlockMax);
    detectorLevelDb = decibels(detectorBlockMax);
}

template <typename Sample, int numChannels>
void CompressorEngine::processSamples(Sample* const* channels, int start, int end, const Sample* const* key,
                                      int numKeyChannels, bool historyRuns, bool captureRuns,
                                      Controls& c, double& keyBlockMax, double& detectorBlockMax)
{
    bool moving = std::any_of(ramps.begin(), ramps.end(), [](const LinearRamp& r) { return ! r.isSettled(); });
    const auto& r = c.ramp;
    double delayedReduction = 0.0;

    for (int n = start; n < end; ++n)
    {
        // A. Ramps: only moving ones advance, and only what depends on them is recomputed.
        if (moving)
        {
            std::uint32_t changed = 0;
            moving = false;
            for (int i = 0; i < rampCount; ++i)
            {
                auto& ramp = ramps[static_cast<size_t>(i)];
                if (ramp.remaining > 0)
                {
                    ramp.next();
                    changed |= 1u << i;
                    moving = moving || ramp.remaining > 0;
                }
            }
            deriveControls(c, changed);
        }

        // B. Input and internal key.
        double x[numChannels];
        double keyLevel[numChannels];
        double y[numChannels];
        double internalMax = 0.0;
        for (int ch = 0; ch < numChannels; ++ch)
        {
            x[ch] = sanitisedInput(static_cast<double>(channels[ch][n]));
            const double xt = x[ch] * c.trimGain;
            inputPeak[static_cast<size_t>(ch)] = std::max(inputPeak[static_cast<size_t>(ch)], std::abs(xt));
            y[ch] = keyHighPass(xt, internalKey[static_cast<size_t>(ch)], c.keyFilterShare, r[keySlopeRamp]);
            keyLevel[ch] = std::abs(y[ch]);
            internalMax = std::max(internalMax, keyLevel[ch]);
        }

        // C. External key, always treated as linked. A silent key on settled filters stays
        // exactly zero, so its filter work is skipped.
        double e[maxChannels];
        for (int k = 0; k < maxChannels; ++k)
        {
            const double in = k < numKeyChannels ? sanitisedInput(static_cast<double>(key[k][n])) : 0.0;
            auto& filter = externalKey[static_cast<size_t>(k)];
            if (in == 0.0 && filter.first == 0.0 && filter.second == 0.0)
                e[k] = 0.0;
            else
                e[k] = keyHighPass(in, filter, c.keyFilterShare, r[keySlopeRamp]);
        }
        const double externalMax = std::max(std::abs(e[0]), std::abs(e[1]));
        const double source = r[sourceRamp];

        // D. Key level.
        keyBlockMax = std::max(keyBlockMax, blend(internalMax, externalMax, source) * c.sidechainGain);

        // E. Mean-square detector.
        double meanSquareMax = 0.0;
        for (int ch = 0; ch < numChannels; ++ch)
        {
            const double k = blend(keyLevel[ch], externalMax, source) * c.sidechainGain;
            const double k2 = k * k;
            auto& ms = meanSquare[static_cast<size_t>(ch)];
            ms = flushed(k2 + (ms - k2) * meanSquareCoefficient, flushLevel);
            meanSquareMax = std::max(meanSquareMax, ms);
        }

        // F. Detector and gain computer.
        double channelGain[numChannels];
        double reductionMax = 0.0;
        for (int ch = 0; ch < numChannels; ++ch)
        {
            const auto i = static_cast<size_t>(ch);
            double d = blend(keyLevel[ch], internalMax, r[linkRamp]);
            d = blend(d, externalMax, source) * c.sidechainGain;

            double& held = heldLevel[i];
            if (d >= held)
            {
                held = d;
                holdCounter[i] = holdLength;
            }
            else if (holdCounter[i] > 0)
                --holdCounter[i];
            else
                held = d + (held - d) * peakReleaseCoefficient;
            held = flushed(held, flushLevel);

            const double peak = blend(d, held, r[smoothPeakRamp]);
            double level = peak;
            if (r[contourRamp] != 0.0)
            {
                const double ms = std::max(blend(meanSquare[i], meanSquareMax, r[linkRamp]), 0.0);
                level = blend(peak, std::sqrt(ms), r[contourRamp]);
            }
            detectorBlockMax = std::max(detectorBlockMax, level);

            const double gr = level <= c.quietLevel
                                  ? 0.0
                                  : computeGainReduction(decibels(level), r[thresholdRamp], r[slopeRamp], r[kneeRamp]);

            double& average = slowAverage[i];
            average = flushed(gr + (average - gr) * slowAverageCoefficient, flushLevel);

            double release = r[releaseRamp];
            if (c.adaptiveAmount != 0.0)
            {
                const double a = std::clamp(average / adaptiveFullReductionDb, 0.0, 1.0);
                release = std::min(adaptiveCapCoefficient, std::pow(release, 1.0 / (1.0 + 2.0 * c.adaptiveAmount * a)));
            }

            double& env = envelope[i];
            const double coefficient = gr > env ? r[attackRamp] : release;
            env = flushed(gr + (env - gr) * coefficient, envelopeFloor);

            reductionMax = std::max(reductionMax, env);
        }
        // Gains of the makeup less the envelope, both channels in one go; a channel at rest
        // takes the makeup gain worked out once.
        {
            double gains[2] = { c.makeupGain, c.makeupGain };
            if (envelope[0] != 0.0 || (numChannels == 2 && envelope[1] != 0.0))
                gainsOf(r[makeupRamp] - envelope[0], r[makeupRamp] - envelope[1], gains[0], gains[1]);
            for (int ch = 0; ch < numChannels; ++ch)
                channelGain[ch] = envelope[static_cast<size_t>(ch)] == 0.0 ? c.makeupGain : gains[ch];
        }

        // G. Audio path.
        const double active = r[activeRamp];
        const double mix = r[mixRamp];
        double cleanTap[numChannels];
        double differenceTap[numChannels];
        for (int ch = 0; ch < numChannels; ++ch)
        {
            const auto i = static_cast<size_t>(ch);
            const double xt = x[ch] * c.trimGain;
            const double sat = saturator.processSample(xt * channelGain[ch], ch, r[driveRamp], c.driveGain, r[warmthRamp]);
            const double wet = sat * c.compensation;

            const double shelved = airB0 * wet + airState1[i];
            airState1[i] = flushed(airB1 * wet - airA1 * shelved + airState2[i], flushLevel);
            airState2[i] = flushed(airB2 * wet - airA2 * shelved, flushLevel);
            const double coloured = blend(wet, shelved, r[airRamp]);

            if (historyRuns || captureRuns)
            {
                const double delayedInput = saturator.channels[i].lastClean;
                cleanTap[ch] = delayedInput * active;
                differenceTap[ch] = (coloured - delayedInput) * mix * active;
            }

            const double raw = rawDry[i].push(x[ch]);
            const double trimmed = trimmedDry[i].push(xt);

            double out = blend(trimmed, coloured, mix) * c.outputGain;
            if (r[safetyClipRamp] != 0.0)
                out = blend(out, safetyClip(out), r[safetyClipRamp]);
            out = blend(raw, out, active);

            if (r[listenRamp] != 0.0)
            {
                const double external = ch < numKeyChannels ? e[ch] : (numKeyChannels == 1 ? e[0] : 0.0);
                double listened = blend(y[ch], external, source) * c.sidechainGain;
                if (r[safetyClipRamp] != 0.0)
                    listened = blend(listened, safetyClip(listened), r[safetyClipRamp]);
                out = blend(out, listened, r[listenRamp]);
            }

            channels[ch][n] = static_cast<Sample>(out);
        }

        // H. Display data and the delayed gain-reduction read-out.
        if (historyRuns)
            recordSample(cleanTap, differenceTap, numChannels, active);
        if (captureRuns)
            capture.push(cleanTap[0], cleanTap[0] + differenceTap[0]);
        delayedReduction = gainReductionDelay.push(reductionMax);
    }

    // Only the last sample's read-out survives the block, so it is worked out once here:
    // the gain reduction of the crossfaded gain while the bypass fades.
    const double active = r[activeRamp];
    if (active == 0.0)
        gainReductionDisplayDb = 0.0;
    else if (active == 1.0)
        gainReductionDisplayDb = delayedReduction;
    else
        gainReductionDisplayDb = -decibels((1.0 - active) + active * gainOf(-delayedReduction));
}
