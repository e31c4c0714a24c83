#pragma once

#include "compressor/QN01Processor.h"

#include <utility>
#include <vector>

namespace qn01::test
{
inline float plain(QN01Processor& processor, const char* id)
{
    return processor.parameters.getRawParameterValue(id)->load();
}

// Sets a parameter as one finished gesture, the way a knob or a host does.
inline void setPlain(QN01Processor& processor, const char* id, float value)
{
    auto* parameter = processor.parameters.getParameter(id);
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
    parameter->endChangeGesture();
}

// Every parameter away from its default, each on its step.
inline const std::vector<std::pair<const char*, float>>& unusualValues()
{
    static const std::vector<std::pair<const char*, float>> values {
        { "threshold", -30.0f }, { "ratio", 8.0f }, { "attack", 20.0f }, { "release", 300.0f }, { "knee", 12.0f },
        { "makeup", 6.0f }, { "sidechainHPF", 100.0f }, { "bypass", 1.0f }, { "drive", 40.0f }, { "contour", 20.0f },
        { "air", 30.0f }, { "sidechainGain", 5.0f }, { "sidechainSource", 1.0f }, { "warmth", 25.0f },
        { "output", -6.0f }, { "adaptiveRecovery", 1.0f }, { "inputTrim", -3.0f }, { "mix", 50.0f },
        { "link", 40.0f }, { "safetyClip", 1.0f }, { "smoothPeak", 0.0f }, { "driveComp", 0.0f },
        { "sidechainSlope", 1.0f },
    };
    return values;
}

inline void setUnusualValues(QN01Processor& processor)
{
    for (const auto& [id, value] : unusualValues())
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

inline void restore(QN01Processor& processor, const juce::MemoryBlock& blob)
{
    processor.setStateInformation(blob.getData(), static_cast<int>(blob.getSize()));
}
} // namespace qn01::test
