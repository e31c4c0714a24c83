/*
 * Hands a finished waveform capture to the view: the ready flag, loaded with acquire, gates the
 * copy.
 */
#include "compressor/CharacterSnapshot.h"

#include "compressor/WaveformCapture.h"

bool fetchCharacterSnapshot(WaveformCapture& capture, CharacterSnapshot& snapshot)
{
    if (! capture.ready.load(std::memory_order_acquire))
        return false;

    snapshot.clean.assign(capture.cleanCapture.begin(), capture.cleanCapture.end());
    snapshot.coloured.assign(capture.colouredCapture.begin(), capture.colouredCapture.end());
    snapshot.length = capture.length;
    snapshot.triggered = capture.triggered;
    snapshot.captureCount = capture.captureCount;
    // Cleared last, with release, so the slot is freed only after every field is copied.
    capture.ready.store(false, std::memory_order_release);
    return true;
}
