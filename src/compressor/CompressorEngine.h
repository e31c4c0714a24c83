#pragma once

#include "compressor/AnalysisRecord.h"
#include "compressor/CompressorParameters.h"
#include "compressor/DynamicsCoefficients.h"
#include "compressor/WaveformCapture.h"
#include "shared/LinearRamp.h"
#include "shared/OversampledSaturator.h"
#include "shared/SaturatorIdleRun.h"
#include "shared/StereoLanes.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace compressor_record
{
struct RecordTally;
}

// The compressor's signal processor: sidechain filter, detectors, soft-knee gain computer
// with adaptive recovery, the 4x oversampled character stage (drive, warmth, air), dry/wet
// mix, output gain, safety clip and bypass crossfade, all delayed by the saturator's 32
// samples. Plain object: prepare() and reset() while no block runs, updateParameters() and
// process() on the audio thread; nothing is allocated after construction.
struct CompressorEngine
{
    using Parameters = CompressorParameters;

    // Samples every path is delayed by (the character stage's oversampling filters).
    static constexpr int latencySamples = OversampledSaturator::latencySamples;
    static constexpr int maxChannels = 2;
    static constexpr int historySize = 512;

    // Every parameter reaches the signal path through one of these ramps.
    enum RampId
    {
        thresholdRamp,
        slopeRamp,
        kneeRamp,
        attackRamp,
        releaseRamp,
        makeupRamp,
        keyFilterRamp,
        activeRamp,
        sidechainGainRamp,
        sourceRamp,
        contourRamp,
        driveRamp,
        airRamp,
        warmthRamp,
        outputRamp,
        inputTrimRamp,
        adaptiveRamp,
        mixRamp,
        linkRamp,
        safetyClipRamp,
        smoothPeakRamp,
        driveCompRamp,
        listenRamp,
        keySlopeRamp,
        rampCount
    };

    void prepare(double newSampleRate, int numChannels, const Parameters& parameters);
    void reset();
    void updateParameters(const Parameters& parameters, bool hostBypassed);

    void process(float* const* channels, int numChannels, int numSamples, const float* const* key, int numKeyChannels);
    void process(double* const* channels, int numChannels, int numSamples, const double* const* key,
                 int numKeyChannels);

    // Level history for the character view: picks up a change of analysisEnabled (a new
    // generation, a fresh record) and says whether the history runs in this block.
    bool syncAnalysisEnable();
    // Freezes count ring samples from start for the view (see WaveformCapture::capture).
    void captureWaveform(std::int64_t start, int count, bool triggered);

    // Level history: a single-producer single-consumer ring. The engine writes an entry and
    // then raises historyWriteCount (release); the view reads entries and then raises
    // historyReadCount (release). Both sides load the other's counter with acquire.
    std::array<AnalysisRecord, historySize> history {};
    std::atomic<std::uint32_t> historyWriteCount { 0 };
    std::atomic<std::uint32_t> historyReadCount { 0 };
    std::atomic<int> lastRecordIndex { 0 };      // newest completed record, stored or dropped
    std::atomic<bool> analysisEnabled { false }; // written by the view
    // The record being filled: its extremes and sums, and how many samples and channel
    // samples it holds so far. The sample loop works on a copy of it for the block.
    struct PendingRecord
    {
        AnalysisRecord record {};
        int samples = 0;
        int channelSamples = 0;
    };
    PendingRecord pending {};
    int samplesPerRecord = 480;
    int recordCounter = 0;
    int resetGeneration = 0;
    bool lastSeenAnalysisEnabled = false;

    WaveformCapture capture;

    // The display taps of one stretch of samples, left by the sample loop for the level
    // history and the capture to take in one pass after it: the loop then carries none of
    // their state, and the pass none of the loop's. Runs with display work are cut into
    // stretches of at most displayStretch samples.
    static constexpr int displayStretch = 512;
    struct DisplayTaps
    {
        korvale::StereoLanes clean;      // both channels
        korvale::StereoLanes difference; // both channels
    };
    std::array<DisplayTaps, displayStretch> displayTaps {};
    std::array<double, displayStretch> displayActive {}; // the active ramp per sample, while it glides

    double sampleRate = 48000.0;
    double gainReductionDisplayDb = 0.0; // of the last sample, crossfaded with the bypass
    int channelCount = 2;

    std::array<LinearRamp, rampCount> ramps {};

    double keyLevelDb = -240.0;      // loudest key level of the last block
    double detectorLevelDb = -240.0; // loudest detector level of the last block

    // Detector: peak hold, slow average of the gain reduction for adaptive recovery, RMS.
    std::array<double, maxChannels> heldLevel {};
    std::array<int, maxChannels> holdCounter {};
    int holdLength = 0;
    double peakReleaseCoefficient = 0.0;
    std::array<double, maxChannels> slowAverage {};
    double slowAverageCoefficient = 0.0;
    double adaptiveCapCoefficient = 0.0;
    std::array<double, maxChannels> meanSquare {};
    double meanSquareCoefficient = 0.0;

    struct DelayLine
    {
        std::array<double, latencySamples> samples {};
        int index = 0;

        // Stores value and returns the one stored latencySamples calls earlier.
        double push(double value) noexcept
        {
            const double out = samples[static_cast<size_t>(index)];
            samples[static_cast<size_t>(index)] = value;
            index = index + 1 == latencySamples ? 0 : index + 1;
            return out;
        }
    };
    // The same delay for both channels at once (the raw and the trimmed dry signal).
    struct StereoDelayLine
    {
        std::array<std::array<double, maxChannels>, latencySamples> samples {};
        int index = 0;
    };
    StereoDelayLine rawDry {};
    StereoDelayLine trimmedDry {};
    DelayLine gainReductionDelay {};

    // Two one-pole high-pass stages in series on a key signal.
    struct KeyFilter
    {
        double first = 0.0;
        double second = 0.0;
    };
    std::array<KeyFilter, maxChannels> internalKey {};
    std::array<KeyFilter, maxChannels> externalKey {};

    std::array<double, maxChannels> inputPeak {}; // largest trimmed input of the last block
    std::array<double, maxChannels> envelope {};  // gain reduction, dB

    OversampledSaturator saturator;
    // The drive stage as a plain stereo delay while it is idle, kept open from block to block
    // until the drive comes on (or the stage is reset).
    SaturatorIdleRun idleRun;

    // Air: a +9 dB high shelf, transposed direct form II.
    std::array<double, maxChannels> airState1 {};
    std::array<double, maxChannels> airState2 {};
    double airB0 = 1.0, airB1 = 0.0, airB2 = 0.0, airA1 = 0.0, airA2 = 0.0;

    // Values derived from the ramps for one sample; recomputed only while ramps move.
    struct Controls
    {
        std::array<double, rampCount> ramp {};
        double sidechainGain = 1.0;
        double trimGain = 1.0;
        double outputGain = 1.0;
        double makeupGain = 1.0;
        double driveGain = 1.0;
        double compensation = 1.0;
        double keyFilterShare = 0.0; // g / (1 + g) of the key high-pass, 0 when off
        double adaptiveAmount = 0.0; // adaptive recovery, on the internal key only
        double logRelease = 0.0;     // ln of the release coefficient, for its adaptive powers
        double quietLevel = 0.0;     // detector levels at or below this reduce nothing
    };

private:
    // The parameters the ramps were last given, and the host's bypass then: a block whose
    // parameters did not change (most blocks) sets the same targets, so it skips that work.
    Parameters appliedParameters;
    bool appliedHostBypassed = false;
    bool parametersApplied = false; // false until the first block after prepare()

    // The controls the last block started with: worked out again only when a ramp's value has
    // moved since, or after prepare() (the loudness table may have changed with the rate).
    Controls blockStartControls;
    bool blockStartControlsKnown = false;
    bool rampsStandAt(const Controls& controls) const noexcept;
    bool anyRampMoves() const noexcept;

    void deriveControls(Controls& controls, std::uint32_t changed) const;
    void restartRecord();
    // The pending record as the sample loop carries it, and back (CompressorEngineRecord.h).
    compressor_record::RecordTally pendingTally() const noexcept;
    void keepTally(const compressor_record::RecordTally& tally, int numChannels) noexcept;
    void completeRecord();

    // How much of the signal path a settled run can know in advance (see LoopShape).
    enum class SettledPath
    {
        general,     // every blend weighed as it stands
        internalKey, // internal key only (no external key signal or filter memory), playing
                     // (not bypassed) and not listening: no external key, source, bypass
                     // or listen work
        plain,       // as internalKey, with full mix, no air and no clip: the output is the
                     // coloured signal times the output gain
    };
    // What one run of the sample loop has to do, fixed for the run, so the loop carries no
    // step or branch for work it cannot have. rampsMove: some ramp glides, so every sample
    // steps the ramps and re-derives what depends on them; otherwise the controls are run
    // constants. display: the level history or the capture runs. path: for settled runs,
    // which blends pass one side through and are not evaluated.
    template <bool rampsMoveInRun, bool displayInRun, SettledPath pathInRun = SettledPath::general>
    struct LoopShape
    {
        static constexpr bool rampsMove = rampsMoveInRun;
        static constexpr bool display = displayInRun;
        static constexpr SettledPath path = pathInRun;
    };
    // What a run hands on to the next one and to the block's end.
    struct BlockTotals
    {
        bool historyRuns = false;
        bool captureRuns = false;
        double keyMax = 0.0;
        double detectorMax = 0.0;
        double delayedReduction = 0.0; // the gain-reduction read-out of the last sample
    };

    template <typename Sample>
    void processBlock(Sample* const* channels, int numChannels, int numSamples, const Sample* const* key,
                      int numKeyChannels);
    // The narrowest path a settled run with these controls may take.
    SettledPath settledPath(const Controls& c, int numKeyChannels) const noexcept;
    // Runs samples start..end in the build (plain or AVX2) and channel count at hand; returns
    // where it stopped: a run with moving ramps stops after the sample where they settle.
    template <typename Sample, typename Shape>
    int runSamples(Sample* const* channels, int numChannels, int start, int end, const Sample* const* key,
                   int numKeyChannels, Controls& controls, BlockTotals& totals);
    // The sample loop, written once and inlined into a plain and an AVX2 build of itself.
    template <typename Sample, int numChannels, typename Shape>
    int processSamplesWide(Sample* const* channels, int start, int end, const Sample* const* key, int numKeyChannels,
                           Controls& controls, BlockTotals& totals);
    template <typename Sample, int numChannels, typename Shape>
    int processSamplesPlain(Sample* const* channels, int start, int end, const Sample* const* key, int numKeyChannels,
                            Controls& controls, BlockTotals& totals);
    // The level history and the capture take the display taps of count samples.
    void takeDisplayTaps(int numChannels, int count, bool activeMoves, double active, const BlockTotals& totals);
    template <int numChannels, bool activeMoves>
    void takeDisplayTapsWide(int count, double active, const BlockTotals& totals);
    template <int numChannels, bool activeMoves>
    void takeDisplayTapsPlain(int count, double active, const BlockTotals& totals);
    template <int numChannels, bool activeMoves>
    void takeDisplayTapsIn(int count, double active, const BlockTotals& totals);
    template <typename Sample, int numChannels, typename Shape>
    int processSamples(Sample* const* channels, int start, int end, const Sample* const* key, int numKeyChannels,
                       Controls& controls, BlockTotals& totals);
};

// The reading side of the level history, for its one consumer (the character view, on the
// message thread): copies at most maxRecords waiting records into out, oldest first, and
// raises historyReadCount after each so the engine may reuse that slot. Returns how many.
int takeHistoryRecords(CompressorEngine& engine, AnalysisRecord* out, int maxRecords);
// Drops every waiting record, one by one, as a reader that had taken them would.
void discardHistoryRecords(CompressorEngine& engine);
