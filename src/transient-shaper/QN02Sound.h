#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// What a QN-02 sound holds: every parameter but the bypass, delta and safety clip switches,
// which stay as they are when a preset or an A/B slot is recalled.
namespace qn02::sound
{
extern const juce::Identifier soundType; // "QN02Sound"

bool isSoundParameter(const juce::String& id);

// The sound parameters of the processor, in host order.
std::vector<juce::RangedAudioParameter*> parameters(const juce::AudioProcessor& processor);
} // namespace qn02::sound
