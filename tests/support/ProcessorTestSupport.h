#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <utility>
#include <vector>

// Helpers for tests that drive a plug-in processor directly: any processor that keeps its
// parameters in a juce::AudioProcessorValueTreeState named parameters.
namespace korvale::test
{
using PlainValues = std::vector<std::pair<const char*, float>>;

template <typename Processor>
float plain(Processor& processor, const char* id)
{
    return processor.parameters.getRawParameterValue(id)->load();
}

// Sets a parameter as one finished gesture, the way a knob or a host does.
template <typename Processor>
void setPlain(Processor& processor, const char* id, float value)
{
    auto* parameter = processor.parameters.getParameter(id);
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
    parameter->endChangeGesture();
}

template <typename Processor>
void setPlainValues(Processor& processor, const PlainValues& values)
{
    for (const auto& [id, value] : values)
        setPlain(processor, id, value);
}

// A plug-in state blob holding this document, as a host stores it.
inline juce::MemoryBlock stateBlob(const juce::XmlElement& document)
{
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary(document, blob);
    return blob;
}

// Any text inside the binary wrapper, as a crafted project could carry it.
inline juce::MemoryBlock wrappedText(const void* text, size_t size)
{
    juce::MemoryBlock blob;
    juce::MemoryOutputStream out(blob, false);
    out.writeInt(0x21324356); // "VC2!"
    out.writeInt(static_cast<int>(size));
    out.write(text, size);
    out.writeByte(0);
    return blob;
}

inline void restore(juce::AudioProcessor& processor, const juce::MemoryBlock& blob)
{
    processor.setStateInformation(blob.getData(), static_cast<int>(blob.getSize()));
}

// The document a saved state holds.
inline std::unique_ptr<juce::XmlElement> savedDocument(juce::AudioProcessor& processor)
{
    juce::MemoryBlock blob;
    processor.getStateInformation(blob);
    return juce::AudioProcessor::getXmlFromBinary(blob.getData(), static_cast<int>(blob.getSize()));
}
} // namespace korvale::test
