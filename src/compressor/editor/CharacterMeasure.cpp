/*
 * Runs the character view's tick. Records are checked for staleness and gaps and folded into
 * smoothed clean and difference energies, and these become an AMOUNT in dB between -60 and +12. A
 * fresh capture updates the waveform's peak scale and how visible the coloured difference is.
 * finishTick then settles what the readout shows, updating the shown amount at most every 125 ms
 * and using hysteresis for the CLEAN floor. characterShape separately computes the drive curve.
 */
#include "compressor/editor/CharacterMeasure.h"

#include <algorithm>
#include <cmath>

namespace
{
// Mean-square smoothing over 12 records (120 ms).
const double energySmoothing = 1.0 - std::exp(-1.0 / 12.0);
constexpr double silentMeanSquare = 1.0e-12;
constexpr float longestTickSeconds = 0.25f;
constexpr float recordsLostAfterSeconds = 0.1f;
constexpr float waveLostAfterSeconds = 0.3f;
constexpr float amountHoldSeconds = 0.125f;
constexpr float floorLeftAboveDb = -57.0f;
constexpr float floorReachedAtDb = -59.5f;
constexpr float ceilingDb = 12.0f;
constexpr float differenceTimeSeconds = 0.1f;
constexpr float scaleFallSeconds = 0.08f;
} // namespace

CharacterMeasure::CharacterMeasure()
{
    snapshot.clean.assign(snapshotSize, 0.0f);
    snapshot.coloured.assign(snapshotSize, 0.0f);
}

void CharacterMeasure::resetHistory()
{
    cleanEnergy = differenceEnergy = 0.0;
    // 1000 silent records is far past silentRecordLimit, so the state reads as no signal until
    // audible records arrive.
    silentRecords = 1000;
    amountDb = amountShownDb = floorDb;
    amountAtFloor = true;
    hasSignal = false;
    hasWave = false;
    waveScale = 0.0f;
    waveDifference = 0.0f;
}

float CharacterMeasure::beginTick(float dt, bool isBypassed)
{
    bypassed = isBypassed;
    // Ticks are clamped to 0..0.25 s, so a long stall cannot advance the timers by more than that
    // in one step.
    return std::clamp(dt, 0.0f, longestTickSeconds);
}

bool CharacterMeasure::takeRecord(const AnalysisRecord& record, int newestRecordIndex)
{
    // Records more than 200 behind the newest are dropped without touching the history.
    if (newestRecordIndex - record.recordIndex > stalestRecord)
        return false;
    // A new reset generation, or a record that does not directly follow the last one, restarts the
    // smoothing. A lastRecordIndex of 0 counts as having no previous record.
    if (record.resetGeneration != lastGeneration || (lastRecordIndex != 0 && record.recordIndex - lastRecordIndex != 1))
    {
        resetHistory();
        lastGeneration = record.resetGeneration;
    }
    lastRecordIndex = record.recordIndex;
    // The index is still tracked while bypassed, before the record is discarded.
    if (bypassed)
        return false;

    // One-pole smoothing with the coefficient 1 - e^(-1/12), about 0.08, so a step gets about 63%
    // of the way in 12 records.
    cleanEnergy += (record.cleanMeanSquare - cleanEnergy) * energySmoothing;
    differenceEnergy += (record.differenceMeanSquare - differenceEnergy) * energySmoothing;
    // Flushes tiny leftovers to exactly zero, so the check in finishRecords can treat the
    // difference as absent.
    if (differenceEnergy < 1.0e-30)
        differenceEnergy = 0.0;
    silentRecords = record.cleanMeanSquare > silentMeanSquare ? 0 : silentRecords + 1;
    return true;
}

void CharacterMeasure::finishRecords(bool counted, float d)
{
    if (bypassed)
    {
        resetHistory();
        // Marks records as long lost, so after bypass the signal only returns once records count
        // again.
        timeWithoutRecords = 10.0f;
        return;
    }
    if (! counted)
    {
        timeWithoutRecords += d;
        if (timeWithoutRecords > recordsLostAfterSeconds)
            hasSignal = false;
        return;
    }
    timeWithoutRecords = 0.0f;
    hasSignal = silentRecords < silentRecordLimit;
    // For example, a difference energy of 0.001 times the clean energy gives 10·log10(0.001) = -30
    // dB, which lies within -60..12.
    if (silentRecords < silentRecordLimit && differenceEnergy > 0.0)
        amountDb =
            std::clamp(static_cast<float>(10.0 * std::log10(differenceEnergy / cleanEnergy)), floorDb, ceilingDb);
    else
        amountDb = floorDb;
}

void CharacterMeasure::takeSnapshot(float d)
{
    const float t = d + timeSinceSnapshot;
    const int n =
        std::clamp(snapshot.length, 0, static_cast<int>(std::min(snapshot.clean.size(), snapshot.coloured.size())));
    timeSinceSnapshot = 0.0f;
    hasWave = n > 1;
    float peak = 0.0f;
    float difference = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        const float clean = snapshot.clean[static_cast<size_t>(i)];
        const float coloured = snapshot.coloured[static_cast<size_t>(i)];
        peak = std::max({ peak, std::abs(clean), std::abs(coloured) });
        difference = std::max(difference, std::abs(coloured - clean));
    }
    // One per cent of the peak counts as fully visible.
    const float visible = peak > 1.0e-9f ? std::clamp(difference / (0.01f * peak), 0.0f, 1.0f) : 0.0f;
    // Smooths with a 0.1 s time constant over the real time since the last capture, including
    // ticks that brought none.
    waveDifference += (visible - waveDifference) * (1.0f - std::exp(-t / differenceTimeSeconds));
    if (visible == 0.0f && waveDifference < 0.002f)
        waveDifference = 0.0f;
    // The scale jumps up to a new peak at once but falls back with a 0.08 s time constant.
    if (peak > waveScale)
        waveScale = peak;
    else
        waveScale += (peak - waveScale) * (1.0f - std::exp(-t / scaleFallSeconds));
}

void CharacterMeasure::finishTick(float d)
{
    // Without signal, the wave is hidden only once no capture has arrived for 0.3 s.
    if (bypassed || (! hasSignal && timeSinceSnapshot > waveLostAfterSeconds))
    {
        hasWave = false;
        waveDifference = 0.0f;
    }
    amountTimer += d;
    // Bypass or no signal updates the shown amount at once; otherwise it changes at most every 125
    // ms.
    if (amountTimer >= amountHoldSeconds || bypassed || ! hasSignal)
    {
        amountShownDb = amountDb;
        amountTimer = 0.0f;
        // Hysteresis: once at the floor, the readout leaves it only above -57 dB, and it returns
        // to the floor only at -59.5 dB or below.
        amountAtFloor = amountShownDb <= (amountAtFloor ? floorLeftAboveDb : floorReachedAtDb);
    }
}

const char* CharacterMeasure::amountStateText() const
{
    if (bypassed)
        return "BYPASSED";
    if (! hasSignal)
        return "NO SIGNAL";
    return amountAtFloor ? "CLEAN" : nullptr;
}

int CharacterMeasure::amountPercent() const
{
    // Maps -60 dB to 0% and 0 dB to 100%, so -30 dB gives 50 and +12 dB gives 120.
    return static_cast<int>(std::lround((amountShownDb - floorDb) / -floorDb * 100.0f));
}

float CharacterMeasure::barFraction() const
{
    if (! hasSignal || bypassed)
        return 0.0f;
    // The same mapping as amountPercent, but using the unheld amount, clamped to 0..1.
    return std::clamp((amountDb - floorDb) / -floorDb, 0.0f, 1.0f);
}

void CharacterMeasure::cleanRange(float& lowest, float& highest) const
{
    // Only the first length samples belong to this capture; the rest are older
    // ones.
    const int n = std::clamp(snapshot.length, 0, static_cast<int>(snapshot.clean.size()));
    float smallest = 0.0f;
    float largest = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        smallest = std::min(smallest, snapshot.clean[static_cast<size_t>(i)]);
        largest = std::max(largest, snapshot.clean[static_cast<size_t>(i)]);
    }
    // The range always contains 0 and stays within -1..1.
    lowest = std::clamp(smallest, -1.0f, 0.0f);
    highest = std::clamp(largest, 0.0f, 1.0f);
}

double characterShape(double drivePercent, double warmthPercent, double x)
{
    const double drive = drivePercent / 100.0;
    const double warmth = warmthPercent / 100.0;
    const double a = std::clamp(drive, 0.0, 1.0);
    // The gain rises from 1 at no drive to 12 dB, about 3.98, at full drive, following drive to
    // the power 1.5.
    const double g = std::pow(10.0, 12.0 * std::pow(a, 1.5) / 20.0);
    const double symmetric = std::tanh(g * x) / g;
    const double bias = std::tanh(0.3);
    // Subtracting tanh(0.3) keeps 0 at 0. Dividing by the slope there, (1 - tanh²(0.3))·g, gives
    // unit slope at the origin, the same as the symmetric curve.
    const double biased = (std::tanh(g * x + 0.3) - bias) / ((1.0 - bias * bias) * g);
    const double shaped = symmetric + (biased - symmetric) * warmth;
    // Warmth blends the symmetric and biased curves, and drive then blends that result with the
    // identity.
    return x + (shaped - x) * drive;
}
