#pragma once

// One 10 ms entry of the character view's level history: extremes and mean squares of the
// signal before the character stage (clean) and of what the stage adds (difference), over
// every channel sample of the record.
struct AnalysisRecord
{
    float cleanMin = 0.0f;
    float cleanMax = 0.0f;
    float colouredMin = 0.0f;
    float colouredMax = 0.0f;
    double cleanMeanSquare = 0.0;
    double differenceMeanSquare = 0.0;
    int recordIndex = 0;     // 1-based count of records the engine completed
    int resetGeneration = 0; // the engine's generation when completed; a change is a break
    bool allBypassed = true; // the bypass crossfade was fully off for the whole record
};
