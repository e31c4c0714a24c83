#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace korvale::test
{
// A plug-in state document in JUCE's binary wrapper, as the plug-in itself stores it.
inline juce::MemoryBlock wrap(const juce::XmlElement& document)
{
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary(document, blob);
    return blob;
}

// The document the plug-in wrote into a host's record of its state; null when there is none.
inline std::unique_ptr<juce::XmlElement> pluginDocument(const juce::MemoryBlock& hostState)
{
    const auto record =
        juce::AudioProcessor::getXmlFromBinary(hostState.getData(), static_cast<int>(hostState.getSize()));
    if (record == nullptr || record->getChildByName("IComponent") == nullptr)
        return nullptr;
    juce::MemoryBlock pluginState;
    pluginState.fromBase64Encoding(record->getChildByName("IComponent")->getAllSubText());
    return juce::AudioProcessor::getXmlFromBinary(pluginState.getData(), static_cast<int>(pluginState.getSize()));
}

// The host's record of a component state around the plug-in's own bytes, as a project keeps it.
inline juce::MemoryBlock hostRecord(const juce::MemoryBlock& pluginState)
{
    juce::XmlElement record("VST3PluginState");
    record.createNewChildElement("IComponent")->addTextElement(pluginState.toBase64Encoding());
    return wrap(record);
}
} // namespace korvale::test
