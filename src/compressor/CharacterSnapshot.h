#pragma once

#include <vector>

class QN01Processor;
struct WaveformCapture;

// The view's own copy of one waveform capture.
struct CharacterSnapshot
{
    std::vector<float> clean;
    std::vector<float> coloured;
    int length = 0;
    bool triggered = false;
    int captureCount = 0;
};

// Takes the waiting capture, if any, into snapshot and frees the slot for the next one.
// Message thread only; false (snapshot untouched) when nothing is waiting.
bool fetchCharacterSnapshot(WaveformCapture& capture, CharacterSnapshot& snapshot);
bool fetchCharacterSnapshot(QN01Processor& processor, CharacterSnapshot& snapshot);
