/*
 * Loads a VST3 bundle through JUCE's VST3PluginFormat, taking the first plug-in class the format
 * reports, and then drives that one instance. Parameters are looked up by hashing the caller's id
 * string and matching it against each hosted parameter's id text. prepare deactivates the plug-in
 * before it sets precision and rate, and process cuts a buffer into blocks that share its channel
 * memory. load must have returned a host before any other method is called, since each of them
 * dereferences plugin. State goes out and comes back as an opaque MemoryBlock.
 */
#include "host/PluginHost.h"

namespace korvale::test
{
std::unique_ptr<PluginHost> PluginHost::load(const juce::String& bundlePath, juce::String& error, double sampleRate,
                                             int blockSize)
{
    std::unique_ptr<PluginHost> host(new PluginHost());
    juce::OwnedArray<juce::PluginDescription> found;
    host->format.findAllTypesForFile(found, bundlePath);

    if (found.isEmpty())
    {
        error = "No plug-in found in " + bundlePath;
        return nullptr;
    }

    host->pluginDescription = *found.getFirst();
    // On failure the format writes its reason into error, and the half-built host is destroyed
    // when the function returns null.
    host->plugin = host->format.createInstanceFromDescription(host->pluginDescription, sampleRate, blockSize, error);

    if (host->plugin == nullptr)
        return nullptr;

    return host;
}

juce::uint32 PluginHost::vst3ParameterId(const juce::String& id)
{
    // Hash of the id string with the top bit cleared, as the module's wrapper derives it.
    return static_cast<juce::uint32>(id.hashCode()) & 0x7fffffffu;
}

juce::AudioProcessorParameter* PluginHost::parameter(const juce::String& id) const
{
    // The hosted parameter's id is the decimal text of its VST3 id, so the hash is turned into
    // text before comparing. For example, a hash of 0x80000005 masks to 5 and is matched as "5".
    const auto wanted = juce::String(vst3ParameterId(id));

    // Parameters that are not hosted VST3 parameters are skipped. The first match wins, and null
    // means no parameter carries that id.
    for (auto* candidate : plugin->getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*>(candidate))
            if (hosted->getParameterID() == wanted)
                return candidate;

    return nullptr;
}

bool PluginHost::setNormalised(const juce::String& id, float normalisedValue)
{
    auto* target = parameter(id);
    if (target == nullptr)
        return false;
    target->setValueNotifyingHost(normalisedValue);
    return true;
}

bool PluginHost::setFromText(const juce::String& id, const juce::String& text)
{
    auto* target = parameter(id);
    if (target == nullptr)
        return false;
    // The parameter's own text parser turns the text into a normalised value, so units and ranges
    // follow the module's parsing.
    target->setValueNotifyingHost(target->getValueForText(text));
    return true;
}

bool PluginHost::prepare(double sampleRate, int maximumBlockSize, bool doublePrecision)
{
    // A refused double-precision request returns before releaseResources, so the plug-in keeps its
    // previous preparation.
    if (doublePrecision && ! plugin->supportsDoublePrecisionProcessing())
        return false;

    // JUCE's VST3 hosting skips a prepare at unchanged rate and block size, even when the
    // precision changed; deactivating first makes every prepare reach the module.
    plugin->releaseResources();
    plugin->setProcessingPrecision(doublePrecision ? juce::AudioProcessor::doublePrecision
                                                   : juce::AudioProcessor::singlePrecision);
    plugin->setRateAndBufferSizeDetails(sampleRate, maximumBlockSize);
    plugin->prepareToPlay(sampleRate, maximumBlockSize);
    return true;
}

template <typename Sample>
void PluginHost::process(juce::AudioBuffer<Sample>& buffer, int blockSize, bool hostBypassed)
{
    juce::MidiBuffer midi;
    const int total = buffer.getNumSamples();

    for (int start = 0; start < total; start += blockSize)
    {
        // The last block is trimmed. With total 1000 and blockSize 512 the blocks are 512 and 488.
        // blockSize must be positive, or start never advances.
        const int length = juce::jmin(blockSize, total - start);
        // The block points into buffer's channels at offset start, so the plug-in processes the
        // caller's buffer in place.
        juce::AudioBuffer<Sample> block(buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length);

        if (hostBypassed)
            plugin->processBlockBypassed(block, midi);
        else
            plugin->processBlock(block, midi);
        // Clearing stops any MIDI the plug-in wrote into midi from being fed back to it as input
        // with the next block.
        midi.clear();
    }
}

// The template is defined in this file, so only these two sample types can be used by other files.
template void PluginHost::process(juce::AudioBuffer<float>&, int, bool);
template void PluginHost::process(juce::AudioBuffer<double>&, int, bool);

juce::MemoryBlock PluginHost::saveState()
{
    juce::MemoryBlock state;
    plugin->getStateInformation(state);
    return state;
}

void PluginHost::restoreState(const juce::MemoryBlock& state)
{
    plugin->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
}
} // namespace korvale::test
