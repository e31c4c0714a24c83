#pragma once

#include "transient-shaper/QN02Processor.h"

#include <utility>
#include <vector>

namespace qn02::test
{
inline float plain(QN02Processor& processor, const char* id)
{
    return processor.parameters.getRawParameterValue(id)->load();
}

// Sets a parameter as one finished gesture, the way a knob or a host does.
inline void setPlain(QN02Processor& processor, const char* id, float value)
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
        { "strike", 4.5f },      { "body", -6.2f },     { "tail", 3.0f },         { "amount", 75.0f },
        { "contour", -20.0f },   { "drive", 33.3f },    { "strikeTime", 12.5f },  { "bodyTime", 140.0f },
        { "tailTime", 777.0f },  { "input", -3.0f },    { "mix", 60.0f },         { "output", -1.5f },
        { "bypass", 1.0f },      { "focus", 2.0f },     { "driveTarget", 3.0f },  { "externalTrigger", 1.0f },
        { "delta", 1.0f },       { "safetyClip", 1.0f }, { "sensitivity", 70.0f }, { "driveComp", 0.0f },
    };
    return values;
}

inline void setUnusualValues(QN02Processor& processor)
{
    for (const auto& [id, value] : unusualValues())
        setPlain(processor, id, value);
}

inline bool isSoundParameter(const juce::String& id)
{
    return id != "bypass" && id != "delta" && id != "safetyClip";
}

// A plug-in state blob holding this document, as a host stores it.
inline juce::MemoryBlock stateBlob(const juce::XmlElement& document)
{
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary(document, blob);
    return blob;
}

inline void restore(QN02Processor& processor, const juce::MemoryBlock& blob)
{
    processor.setStateInformation(blob.getData(), static_cast<int>(blob.getSize()));
}

// The document a saved state holds.
inline std::unique_ptr<juce::XmlElement> savedDocument(QN02Processor& processor)
{
    juce::MemoryBlock blob;
    processor.getStateInformation(blob);
    return juce::AudioProcessor::getXmlFromBinary(blob.getData(), static_cast<int>(blob.getSize()));
}
} // namespace qn02::test
