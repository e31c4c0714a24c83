/*
 * Lets a character snapshot be fetched from a processor by forwarding to its engine's capture.
 */
#include "compressor/CharacterSnapshot.h"
#include "compressor/QN01Processor.h"

bool fetchCharacterSnapshot(QN01Processor& processor, CharacterSnapshot& snapshot)
{
    return fetchCharacterSnapshot(processor.engine.capture, snapshot);
}
