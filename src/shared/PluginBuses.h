#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace korvale
{
// The bus rule both plug-ins share: exactly a main input and output of the same width, mono
// or stereo, and a second input (sidechain or trigger) that is disabled, mono or stereo.
bool isMainWithOptionalSideInput(const juce::AudioProcessor::BusesLayout& layouts);
} // namespace korvale
