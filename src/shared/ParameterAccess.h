#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// How state, preset and A/B code reaches a processor's parameters: in host order, in plain
// units, each change as one gesture.
namespace korvale::parameters
{
// Every ranged parameter of the processor, in host order.
std::vector<juce::RangedAudioParameter*> ranged(const juce::AudioProcessor& processor);

double plainValue(const juce::RangedAudioParameter& parameter);

// value limited to the parameter's range.
double clampToRange(const juce::RangedAudioParameter& parameter, double value);

// Sets a plain value as one begin/set/end gesture, so the host and the undo recorder each
// see one change.
void setAsGesture(juce::RangedAudioParameter& parameter, double value);
} // namespace korvale::parameters
