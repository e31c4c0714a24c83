#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// How the state, preset and A/B code reaches the parameters: by id, in plain units.
namespace qn01::parameters
{
// Every ranged parameter of the processor, in parameter order.
std::vector<juce::RangedAudioParameter*> ranged(const juce::AudioProcessor& processor);

double plainValue(const juce::RangedAudioParameter& parameter);

// value limited to the parameter's range.
double clampToRange(const juce::RangedAudioParameter& parameter, double value);

// Sets a plain value as one begin/set/end gesture, so the host and the undo recorder each
// see one change.
void setAsGesture(juce::RangedAudioParameter& parameter, double value);
} // namespace qn01::parameters
