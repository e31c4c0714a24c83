#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace korvale::test
{
// A small VST3 host on JUCE's own hosting code: loads a built module by path, as a DAW would,
// and drives its processor. The base of every host-level test and benchmark.
class PluginHost
{
public:
    // Loads the first plug-in class of the bundle at bundlePath; null with error set on failure.
    static std::unique_ptr<PluginHost> load(const juce::String& bundlePath, juce::String& error,
                                            double sampleRate = 48000.0, int blockSize = 512);

    juce::AudioPluginInstance& instance() { return *plugin; }
    const juce::PluginDescription& description() const { return pluginDescription; }

    // The hosted parameter whose VST3 id is the one the module derives from our id string.
    juce::AudioProcessorParameter* parameter(const juce::String& id) const;

    // Sets a parameter as the host would from automation (normalised) or from typed text.
    bool setNormalised(const juce::String& id, float normalisedValue);
    bool setFromText(const juce::String& id, const juce::String& text);

    // Lays out buses, chooses the precision and calls prepareToPlay.
    bool prepare(double sampleRate, int maximumBlockSize, bool doublePrecision = false);

    // Runs the buffer through the plug-in in consecutive blocks of at most blockSize samples.
    template <typename Sample>
    void process(juce::AudioBuffer<Sample>& buffer, int blockSize, bool hostBypassed = false);

    juce::MemoryBlock saveState();
    void restoreState(const juce::MemoryBlock& state);

    // The VST3 parameter id JUCE's wrapper derives from a parameter id string.
    static juce::uint32 vst3ParameterId(const juce::String& id);

private:
    PluginHost() = default;

    juce::VST3PluginFormat format;
    juce::PluginDescription pluginDescription;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
};
} // namespace korvale::test
