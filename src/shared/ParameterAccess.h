#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// How state, preset and A/B code reaches a processor's parameters: in host order, in plain
// units, each change as one gesture.
namespace korvale::parameters
{
// Every ranged parameter of the processor, in host order.
std::vector<juce::RangedAudioParameter*> ranged(const juce::AudioProcessor& processor);

// The ranged parameters whose id keep accepts, in host order.
std::vector<juce::RangedAudioParameter*> rangedWhere(const juce::AudioProcessor& processor,
                                                     bool (*keep)(const juce::String& id));

// The ids of every ranged parameter of the processor, in host order.
juce::StringArray ids(const juce::AudioProcessor& processor);

double plainValue(const juce::RangedAudioParameter& parameter);

// value limited to the parameter's range.
double clampToRange(const juce::RangedAudioParameter& parameter, double value);

// Sets a plain value as one begin/set/end gesture, so the host and the undo recorder each
// see one change.
void setAsGesture(juce::RangedAudioParameter& parameter, double value);

// A tree of the given type holding each parameter's plain value under its id.
juce::ValueTree captureValues(const juce::Identifier& type, const std::vector<juce::RangedAudioParameter*>& parameters);

// Sets each parameter the tree holds a readable value for, limited to its range, as one
// gesture each; the others keep their values.
void applyValues(const std::vector<juce::RangedAudioParameter*>& parameters, const juce::ValueTree& values);
} // namespace korvale::parameters
