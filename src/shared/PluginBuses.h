#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace korvale
{
// The bus rule both plug-ins share: exactly a main input and output of the same width, mono
// or stereo, and a second input (sidechain or trigger) that is disabled, mono or stereo.
bool isMainWithOptionalSideInput(const juce::AudioProcessor::BusesLayout& layouts);

// Where the side input's channels (sidechain or trigger) sit in a process buffer. None when
// the bus is missing or disabled, or when the host handed fewer channels than the layout has.
struct SideInputChannels
{
    int first = 0;
    int count = 0;
};

SideInputChannels findSideInput(const juce::AudioProcessor& processor, int bufferChannels);

// Read pointers to the first two side input channels; returns how many were set.
template <typename Sample>
int sideInputPointers(const juce::AudioBuffer<Sample>& buffer, SideInputChannels side, const Sample* (&pointers)[2])
{
    // findSideInput was asked about this buffer's width.
    jassert(side.first >= 0 && side.first + side.count <= buffer.getNumChannels());
    const int used = juce::jmin(side.count, 2);
    for (int k = 0; k < used; ++k)
        pointers[k] = buffer.getReadPointer(side.first + k);
    return used;
}
} // namespace korvale
