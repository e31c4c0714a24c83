#pragma once

#include "compressor/AnalysisRecord.h"
#include "compressor/CharacterSnapshot.h"

#include <cstdint>

// The character view's measurement, fed on the message thread with the engine's
// 10 ms level records and its waveform captures: the AMOUNT (energy the
// character stage adds relative to the clean signal, smoothed over about 120
// ms, with a floor the readout leaves only above -57 dB) and the scale and
// difference visibility of the waveform. A plain struct so the state machine
// can be driven with made-up records and captures.
struct CharacterMeasure
{
    static constexpr int snapshotSize = 4096;
    static constexpr int maxRecordsPerTick = 512;
    // Records further behind the engine's newest than this (about 2 s) are too
    // old to show.
    static constexpr int stalestRecord = 200;
    static constexpr int silentRecordLimit = 15;
    static constexpr float floorDb = -60.0f;

    CharacterMeasure();

    CharacterSnapshot snapshot;
    bool hasWave = false;
    float waveScale = 0.0f;
    float timeSinceSnapshot = 10.0f;
    float waveDifference = 0.0f;
    int lastGeneration = 0;
    int lastRecordIndex = 0;
    double cleanEnergy = 0.0;
    double differenceEnergy = 0.0;
    int silentRecords = 1000;
    float amountDb = floorDb;
    float timeWithoutRecords = 10.0f;
    float amountTimer = 0.0f;
    float amountShownDb = floorDb;
    bool hasSignal = false;
    bool bypassed = false;
    bool amountAtFloor = true;

    void resetHistory();

    // One display tick of dt seconds. records are the ones taken from the engine
    // since the last tick (oldest first), newestRecordIndex the engine's newest
    // completed record; fetchSnapshot(snapshot) copies a waiting capture and says
    // whether there was one. It is not called while bypassed, so a capture waits
    // for the view.
    template <typename FetchSnapshot>
    void tick(float dt, bool isBypassed, const AnalysisRecord* records, int recordCount, int newestRecordIndex,
              FetchSnapshot&& fetchSnapshot)
    {
        const float d = beginTick(dt, isBypassed);
        bool counted = false;
        for (int i = 0; i < recordCount; ++i)
            counted = takeRecord(records[i], newestRecordIndex) || counted;
        finishRecords(counted, d);
        if (bypassed || ! fetchSnapshot(snapshot))
            timeSinceSnapshot += d;
        else
            takeSnapshot(d);
        finishTick(d);
    }

    // The AMOUNT readout text and how much of the bar is lit (0..1).
    const char* amountStateText() const; // "BYPASSED", "NO SIGNAL", "CLEAN", or nullptr for a percentage
    int amountPercent() const;
    float barFraction() const;
    // Caption under the wave box: a free-running capture spans the last 20 ms.
    const char* waveCaption() const { return hasWave && ! snapshot.triggered ? "LAST 20 ms" : "WAVE"; }
    // Range of the capture's clean samples, for the highlighted stretch of the
    // drive curve.
    void cleanRange(float& lowest, float& highest) const;

private:
    float beginTick(float dt, bool isBypassed);
    bool takeRecord(const AnalysisRecord& record, int newestRecordIndex);
    void finishRecords(bool counted, float d);
    void takeSnapshot(float d);
    void finishTick(float d);
};

// The static curve of the character stage's drive law (without its DC removal),
// for drive and warmth in percent: what the stage does to a steady input x.
double characterShape(double drivePercent, double warmthPercent, double x);
