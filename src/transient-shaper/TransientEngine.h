#pragma once

#include "shared/LinearRamp.h"
#include "shared/OversampledSaturator.h"
#include "shared/SaturatorIdleRun.h"
#include "transient-shaper/DelayLines.h"
#include "transient-shaper/FocusFilters.h"
#include "transient-shaper/TransientCurves.h"
#include "transient-shaper/TransientParameters.h"

#include <array>
#include <cstdint>

struct HitAnalysis;

// QN-02's signal processor: finds hits in the track or the external trigger, shapes each
// hit's strike, body and tail with a gain curve applied ahead of the audio (lookahead),
// drives all or part of each hit, and mixes, clips and crossfades the result.
struct TransientEngine
{
    using Parameters = TransientParameters;

    // Samples the drive stage (and therefore every aligned dry path) delays by.
    static constexpr int driveStageDelay = ShortDelay::length;

    // What each ramp carries, in order.
    enum Ramp
    {
        rampStrike,
        rampBody,
        rampTail,
        rampAmount,
        rampContour,
        rampDrive,
        rampStrikeTime,
        rampBodyTime,
        rampTailTime,
        rampInput,
        rampMix,
        rampOutput,
        rampSensitivity,
        rampEngage,
        rampDelta,
        rampSafetyClip,
        rampDriveComp,
        rampFocusFull,
        rampFocusLow,
        rampFocusMid,
        rampFocusHigh,
        rampTargetAll,
        rampTargetStrike,
        rampTargetBody,
        rampTargetTail,
        numRamps
    };

    struct SegmentWeights
    {
        double strike, body, tail;
    };

    TransientEngine();

    void prepare(double sampleRate, int channelCount, const Parameters& snapshot);
    void reset();
    void resetRamps();
    void updateParameters(const Parameters& snapshot, bool hostBypassed);

    void process(float* const* channels, int numChannels, int numSamples, const float* const* triggerChannels,
                 int triggerChannelCount);
    void process(double* const* channels, int numChannels, int numSamples, const double* const* triggerChannels,
                 int triggerChannelCount);

    // Weights of the three segments t seconds into a hit; c is the contour from 0 (tight)
    // to 1 (smooth). They never sum to more than 1.
    static SegmentWeights segmentWeights(double t, double strikeTimeMs, double bodyTimeMs, double tailTimeMs, double c);

    Parameters params;
    std::array<LinearRamp, numRamps> ramps {};
    std::array<FocusFilterBanks, 2> focusFilters; // [source]: the main signal, the external trigger
    ShortDelay driveWeightDelay;
    double sampleRate = 48000.0;
    double fastEnvelope = 0.0;
    double slowEnvelope = 0.0;
    double inputFollower = 0.0;
    double gainStage2 = 0.0;
    double gainStage1 = 0.0;
    double targetGainDb = 0.0;
    double heldGainDb = 0.0;
    double heldDriveWeight = 1.0;
    double driveWeight = 1.0;
    double preRoll = 0.0035;
    double timeSinceHit = 1.0e9;
    double fastAttack = 0.0, fastRelease = 0.0, slowAttack = 0.0, slowRelease = 0.0, gainSmoothing = 0.0;
    int numChannels = 2;
    int lookahead = 192;
    bool prepared = false;
    bool armed = true;
    bool active = false;
    std::int64_t hitCount = 0;
    HitAnalysis* analysis = nullptr;
    StereoDelayRing lookaheadDelay; // the input of both channels
    DelayRing riseHistory;
    AlignedDryDelay dryDelay; // the lookahead-delayed input, raw and trimmed, both channels
    OversampledSaturator saturator;
    // The drive stage as a plain stereo delay while it is idle, kept open from block to block
    // until the drive comes on (or the stage is reset).
    SaturatorIdleRun idleRun;
    std::array<double, 2> blockInputPeak {};
    // Per channel, the block's largest magnitude written to the buffer (as stored, so narrowed
    // for float buffers), for the first blockChannels channels: those the engine processed.
    std::array<double, 2> blockOutputPeak {};
    int blockChannels = 0;

private:
    // Everything the ramps decide for one sample, worked out again only while a ramp moves.
    struct Controls
    {
        std::array<double, numRamps> value {};
        FocusFilterBanks::Lanes focusFull {}, focusLow {}, focusMid {}, focusHigh {}; // band weights
        int focusBand = -1; // the focus choice whose weight is exactly 1 with all others 0, or -1
        double inGain = 1.0, outGain = 1.0, mixPercent = 100.0;
        double driveAmount = 0.0, preGain = 1.0, compensation = 1.0;
        double riseThreshold = 0.0, slowEnvelopeScale = 0.0, sensitivityScale = 0.0, holdOff = 0.0;
        transient::SegmentShape segments;
        double hitLength = 0.0;              // strike + body + tail, s
        bool shapesOrDrivesSegments = false; // any segment gain or segment drive weight is non-zero
    };

    void updateControls();

    // What one run of the sample loop has to do, fixed for the run, so the loop carries no
    // step or branch for work it cannot have. rampsMove: some ramp glides, so every sample
    // steps the ramps and works the controls out again, and the run ends after the sample where
    // the last one settles; otherwise the controls are constants of the run. idleStage: the
    // drive is settled at 0 and the drive stage holds no residue, so the stage runs as one
    // stereo delay (a settled run without the hit display only).
    template <bool rampsMoveInRun, bool idleStageInRun>
    struct LoopShape
    {
        static constexpr bool rampsMove = rampsMoveInRun;
        static constexpr bool idleStage = idleStageInRun;
    };

    template <typename Sample>
    void processBlock(Sample* const* channels, int numChannels, int numSamples, const Sample* const* triggerChannels,
                      int triggerChannelCount);
    // The block as runs of the sample loop, each of the narrowest shape it allows.
    template <typename Sample, int Channels>
    void processRuns(Sample* const* channels, int numSamples, const Sample* const* triggerChannels,
                     int triggerChannelCount, bool wide);
    // Samples start..end in the AVX2 build of the loop (processSamples in the plain one);
    // returns where the run stopped: a run with moving ramps stops after they settle.
    template <typename Sample, int Channels, typename Shape>
    int processSamplesWide(Sample* const* channels, int start, int end, const Sample* const* triggerChannels,
                           int triggerChannelCount);
    // The sample loop, written once and inlined into a plain and an AVX2 build of itself.
    template <typename Sample, int Channels, typename Shape>
    int processSamples(Sample* const* channels, int start, int end, const Sample* const* triggerChannels,
                       int triggerChannelCount);

    Controls controls;
    int rampSamplesLeft = 0; // samples until every ramp has settled
    // The snapshot the ramps were last given, and the host's bypass then: a block whose
    // parameters did not change (most blocks) sets the same targets, so it skips that work.
    Parameters appliedSnapshot;
    bool appliedHostBypassed = false;
    bool snapshotApplied = false; // false after the ramps jumped (prepare, reset)
    double samplePeriod = 1.0 / 48000.0;
    double lastGainDb = 0.0; // the gain in dB whose linear value is cached below
    double lastGain = 1.0;
};
