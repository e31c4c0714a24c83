/*
 * Sets up and retunes the transient engine. prepare clamps the sample rate and channel count,
 * sizes the lookahead buffers, derives the one-pole coefficients and stores a sanitised snapshot.
 * reset clears every buffer, envelope and hit state. resetRamps jumps each ramp straight to its
 * target with no glide. updateParameters sets new ramp targets only when the snapshot or the host
 * bypass has changed. updateControls turns the ramps' current values into the derived control
 * block.
 */
#include "transient-shaper/TransientCurves.h"
#include "transient-shaper/TransientEngine.h"

#include <algorithm>
#include <cmath>

namespace
{
// Used in place of a host rate that is not finite; the result is then clamped to 8 kHz..384 kHz.
constexpr double fallbackSampleRate = 48000.0;
constexpr double minimumSampleRate = 8000.0;
constexpr double maximumSampleRate = 384000.0;
constexpr double lookaheadSeconds = 0.004;      // the gain curve runs this far ahead of the audio
constexpr double preRollSeconds = 0.0035;       // shaping fades in this long before a hit
constexpr double rampSeconds = 0.02;            // every parameter glide ...
constexpr double safetyClipRampSeconds = 0.005; // ... but the safety clip's

// One-pole time constants, seconds.
constexpr double fastAttackSeconds = 0.00025;
constexpr double fastReleaseSeconds = 0.012;
constexpr double slowAttackSeconds = 0.008;
constexpr double slowReleaseSeconds = 0.1;
constexpr double gainSmoothingSeconds = 0.0004;

constexpr double maximumDriveGainDb = 12.0; // drive into the saturator at full drive

// Per-sample coefficient of a one-pole smoother with the given time constant:
// exp(-1/(rate*seconds)); at 48 kHz, 0.012 s gives exp(-1/576) ≈ 0.99827.
double onePole(double sampleRate, double seconds)
{
    return std::exp(-1.0 / (sampleRate * seconds));
}

double flag(bool on)
{
    return on ? 1.0 : 0.0;
}

// Builds every ramp's target. Indices 0..11 take the table values in table order, flags become 0
// or 1, and focus and drive target become one-hot slots: focus 2 sets rampFocusFull+2 to 1 and the
// other three slots to 0.
std::array<double, TransientEngine::numRamps> rampValues(const TransientParameters& p, bool engaged)
{
    // Zero-initialised, so any slot the loops do not write targets 0.
    std::array<double, TransientEngine::numRamps> v {};
    for (int i = 0; i < TransientParameters::numTableValues; ++i)
        v[static_cast<size_t>(i)] = p.tableValue(i);
    v[TransientEngine::rampSensitivity] = p.sensitivity;
    v[TransientEngine::rampEngage] = flag(engaged);
    v[TransientEngine::rampDelta] = flag(p.delta);
    v[TransientEngine::rampSafetyClip] = flag(p.safetyClip);
    v[TransientEngine::rampDriveComp] = flag(p.driveComp);
    for (int i = 0; i < TransientParameters::numFocusChoices; ++i)
        v[static_cast<size_t>(TransientEngine::rampFocusFull + i)] = flag(p.focus == i);
    for (int i = 0; i < TransientParameters::numDriveTargets; ++i)
        v[static_cast<size_t>(TransientEngine::rampTargetAll + i)] = flag(p.driveTarget == i);
    return v;
}

} // namespace

TransientEngine::TransientEngine()
{
    lookaheadDelay.resize(0);
    riseHistory.resize(0);
    // Fills the controls from the ramps' initial state, so they hold values even before prepare
    // runs.
    updateControls();
}

void TransientEngine::prepare(double newSampleRate, int channelCount, const Parameters& snapshot)
{
    if (! std::isfinite(newSampleRate))
        newSampleRate = fallbackSampleRate;
    sampleRate = std::clamp(newSampleRate, minimumSampleRate, maximumSampleRate);
    samplePeriod = 1.0 / sampleRate;
    // Only mono or stereo: 0 channels becomes 1, and 6 becomes 2.
    numChannels = std::clamp(channelCount, 1, 2);
    // Rounded up to whole samples: 44100*0.004 = 176.4 gives 177, while 48 kHz gives exactly 192.
    lookahead = static_cast<int>(std::ceil(sampleRate * lookaheadSeconds));
    preRoll = preRollSeconds;

    lookaheadDelay.resize(lookahead);
    riseHistory.resize(static_cast<int>(std::ceil(sampleRate * lookaheadSeconds)));

    saturator.prepare(sampleRate);
    for (auto& banks : focusFilters)
        banks.prepare(sampleRate);

    fastAttack = onePole(sampleRate, fastAttackSeconds);
    fastRelease = onePole(sampleRate, fastReleaseSeconds);
    slowAttack = onePole(sampleRate, slowAttackSeconds);
    slowRelease = onePole(sampleRate, slowReleaseSeconds);
    gainSmoothing = onePole(sampleRate, gainSmoothingSeconds);

    // Sanitised before resetRamps reads params, so the ramps start at in-range values.
    params = snapshot.sanitised();
    // resetRamps needs the new sampleRate for its lengths; reset then clears the runtime state,
    // which depends on the buffers being sized first.
    resetRamps();
    reset();
    prepared = true;
}

void TransientEngine::reset()
{
    lookaheadDelay.clear();
    dryDelay.clear();
    riseHistory.clear();

    saturator.reset();
    idleRun.discard();
    for (auto& banks : focusFilters)
        banks.clear();

    fastEnvelope = slowEnvelope = 0.0;
    armed = true;
    blockInputPeak.fill(0.0);
    blockOutputPeak.fill(0.0);
    // A huge elapsed time, so a freshly reset engine counts as long past any hit.
    timeSinceHit = 1.0e9;
    active = false;
    inputFollower = gainStage1 = gainStage2 = targetGainDb = heldGainDb = 0.0;
    hitCount = 0;

    resetRamps();

    // With the drive on everything, the first samples after a reset are already driven.
    const double weight = params.driveTarget == Parameters::driveAll ? 1.0 : 0.0;
    // The delay line and both weights start equal, so drive neither fades in nor fades out on the
    // first samples.
    driveWeightDelay.fill(weight);
    heldDriveWeight = driveWeight = weight;
}

void TransientEngine::resetRamps()
{
    // Ramp lengths in samples, at least 1: at 48 kHz, 960 for every glide and 240 for the safety
    // clip.
    const int length = std::max(1, static_cast<int>(sampleRate * rampSeconds));
    const int clipLength = std::max(1, static_cast<int>(sampleRate * safetyClipRampSeconds));
    // Only the parameter bypass counts here; updateParameters also takes the host bypass into
    // account.
    const auto values = rampValues(params, ! params.bypass);

    for (size_t i = 0; i < ramps.size(); ++i)
        ramps[i].jumpTo(values[i], i == rampSafetyClip ? clipLength : length);

    rampSamplesLeft = 0;
    // Forces the next updateParameters call to apply even a snapshot identical to the last one.
    snapshotApplied = false;
    updateControls();
}

void TransientEngine::updateParameters(const Parameters& snapshot, bool hostBypassed)
{
    // Compared bit for bit against the raw, unsanitised snapshot, so a host repeating the same
    // values each block sets no new targets.
    if (snapshotApplied && hostBypassed == appliedHostBypassed && snapshot.sameAs(appliedSnapshot))
        return;
    appliedSnapshot = snapshot;
    appliedHostBypassed = hostBypassed;
    snapshotApplied = true;

    const auto s = snapshot.sanitised();

    if (s.externalTrigger != params.externalTrigger)
    {
        // The detector changes source: it starts from silence, armed. A hit being shaped
        // carries on.
        fastEnvelope = slowEnvelope = 0.0;
        armed = true;
        riseHistory.clear();
    }

    params = s;
    // Engaged only when neither the host nor the bypass parameter bypasses the engine.
    const auto values = rampValues(params, ! hostBypassed && ! params.bypass);

    for (size_t i = 0; i < ramps.size(); ++i)
    {
        ramps[i].setTarget(values[i]);
        // Holds the longest glide still running among all ramps.
        rampSamplesLeft = std::max(rampSamplesLeft, ramps[i].remaining);
    }
}

void TransientEngine::updateControls()
{
    auto& c = controls;
    for (size_t i = 0; i < ramps.size(); ++i)
        c.value[i] = ramps[i].current;

    const auto& v = c.value;
    using korvale::bothLanes;
    c.focusFull = bothLanes(v[rampFocusFull]);
    c.focusLow = bothLanes(v[rampFocusLow]);
    c.focusMid = bothLanes(v[rampFocusMid]);
    c.focusHigh = bothLanes(v[rampFocusHigh]);
    // focusBand becomes the choice whose ramp is exactly 1 while all the others are exactly 0; it
    // stays -1 while a focus change is still gliding.
    c.focusBand = -1;
    for (int band = 0; band < Parameters::numFocusChoices; ++band)
    {
        bool alone = true;
        for (int other = 0; other < Parameters::numFocusChoices; ++other)
            alone = alone && v[static_cast<size_t>(rampFocusFull + other)] == (other == band ? 1.0 : 0.0);
        if (alone)
            c.focusBand = band;
    }
    c.inGain = transient::decibelsToGain(v[rampInput]);
    c.outGain = transient::decibelsToGain(v[rampOutput]);
    c.mixPercent = v[rampMix];
    c.driveAmount = v[rampDrive] / 100.0;
    const double kd = std::clamp(c.driveAmount, 0.0, 1.0);
    // Drive gain is 12 dB * kd^1.5: kd 0.25 gives 12*0.25*0.5 = 1.5 dB, and full drive gives 12
    // dB.
    c.preGain = transient::decibelsToGain(maximumDriveGainDb * kd * std::sqrt(kd));
    const double compensationRamp = v[rampDriveComp];
    c.compensation =
        compensationRamp == 0.0 ? 1.0 : 1.0 + (saturator.loudnessCompensation(kd) - 1.0) * compensationRamp;

    // Contour -100..100 maps to cp 0..1. At contour 0, cp is 0.5, which gives riseThreshold 0.37
    // and holdOff 0.021 s.
    const double cp = (v[rampContour] + 100.0) / 200.0;
    c.riseThreshold = 0.28 + 0.18 * cp;
    c.slowEnvelopeScale = 1.08 + 0.14 * cp;
    // Sensitivity 50 gives a scale of 0.5, and 100 gives 0.
    c.sensitivityScale = 1.0 - v[rampSensitivity] / 100.0;
    c.holdOff = 0.012 + 0.018 * cp;
    c.segments = transient::SegmentShape::of(v[rampStrikeTime], v[rampBodyTime], v[rampTailTime], cp);
    // Milliseconds to seconds: the defaults 20+90+300 give 0.41 s.
    c.hitLength = (v[rampStrikeTime] + v[rampBodyTime] + v[rampTailTime]) * 0.001;

    // Also true while any segment gain or segment drive-target slot is still ramping away from 0.
    c.shapesOrDrivesSegments = v[rampStrike] != 0.0 || v[rampBody] != 0.0 || v[rampTail] != 0.0
                               || v[rampTargetStrike] != 0.0 || v[rampTargetBody] != 0.0 || v[rampTargetTail] != 0.0;
}
