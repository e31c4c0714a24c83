// Renders a fixed signal through each built module, loaded by the VST3 test host, and writes
// the raw output samples of every scene to one file per scene in the given folder. Two
// renders of the same scenes compare bit for bit with cmp: a refactoring that must not change
// the sound is checked by rendering before and after it.
//
//   module-render <output folder> [bundle ...]     (default: the bundles this tree builds)
#include "host/PluginHost.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace
{
using korvale::test::PluginHost;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
constexpr int lengthInSamples = 48000 * 2;

// Hits on a noisy tone, loud enough to reach the clip, with a different key on the side input.
double sourceSample(int channel, int i, bool side)
{
    const double t = i / sampleRate;
    const double beat = std::fmod(t, side ? 0.375 : 0.5);
    const double hit = std::exp(-beat * 18.0) * (side ? 0.7 : 1.6);
    const auto noise =
        static_cast<double>(
            (static_cast<unsigned>(i) * 1103515245u + 12345u + static_cast<unsigned>(channel) * 977u) >> 8 & 0xffff)
            / 32768.0
        - 1.0;
    const double tone = std::sin(2.0 * juce::MathConstants<double>::pi * (side ? 90.0 : 55.0 + 30.0 * channel) * t);
    return hit * (0.6 * tone + 0.4 * noise) + 0.05 * std::sin(2.0 * juce::MathConstants<double>::pi * 3000.0 * t);
}

// Every continuous parameter to one position, every switch on; bypass and the audition
// switches (listen, delta) stay off so the processing itself is heard.
void setEverythingOn(PluginHost& host, float position)
{
    for (auto* parameter : host.instance().getParameters())
    {
        const auto name = parameter->getName(64).toLowerCase();
        if (name.contains("bypass") || name.contains("listen") || name.contains("delta"))
            continue;
        const bool isSwitch = parameter->getNumSteps() == 2;
        parameter->setValueNotifyingHost(isSwitch ? 1.0f : position);
    }
}

template <typename Sample>
bool renderScene(const juce::String& bundle, int scene, bool sideBus, const juce::File& output)
{
    juce::String error;
    auto host = PluginHost::load(bundle, error, sampleRate, blockSize);
    if (host == nullptr)
    {
        std::fprintf(stderr, "%s\n", error.toRawUTF8());
        return false;
    }
    auto& plugin = host->instance();
    if (sideBus)
        plugin.enableAllBuses();
    if (scene > 0)
        setEverythingOn(*host, scene == 1 ? 0.7f : 0.3f);
    if (! host->prepare(sampleRate, blockSize, sizeof(Sample) == sizeof(double)))
        return false;

    const int inputs = plugin.getTotalNumInputChannels();
    const int mainInputs = plugin.getMainBusNumInputChannels();
    const int channels = juce::jmax(inputs, plugin.getTotalNumOutputChannels());
    juce::AudioBuffer<Sample> buffer(channels, lengthInSamples);
    buffer.clear();
    for (int c = 0; c < inputs; ++c)
        for (int i = 0; i < lengthInSamples; ++i)
            buffer.setSample(c, i, static_cast<Sample>(sourceSample(c, i, c >= mainInputs)));

    host->process(buffer, blockSize);

    juce::FileOutputStream stream(output);
    if (! stream.openedOk())
        return false;
    stream.setPosition(0);
    stream.truncate();
    for (int c = 0; c < plugin.getTotalNumOutputChannels(); ++c)
        stream.write(buffer.getReadPointer(c), sizeof(Sample) * static_cast<size_t>(lengthInSamples));
    std::printf("%s: %d in, %d out\n", output.getFileName().toRawUTF8(), inputs, plugin.getTotalNumOutputChannels());
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: module-render <output folder> [bundle ...]\n");
        return 2;
    }
    const juce::File folder(juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]));
    folder.createDirectory();

    juce::StringArray bundles;
    for (int i = 2; i < argc; ++i)
        bundles.add(argv[i]);
    if (bundles.isEmpty())
    {
        bundles.add(QN01_VST3_BUNDLE);
#ifdef QN02_VST3_BUNDLE
        bundles.add(QN02_VST3_BUNDLE);
#endif
    }

    bool ok = true;
    for (const auto& bundle : bundles)
    {
        const auto module = juce::File(bundle).getFileNameWithoutExtension().retainCharacters("QN0123456789");
        for (int scene = 0; scene < 3; ++scene)
            for (const bool sideBus : { false, true })
            {
                const auto stem = module + "-" + juce::String(scene) + (sideBus ? "-side" : "");
                ok = renderScene<float>(bundle, scene, sideBus, folder.getChildFile(stem + "-float.raw")) && ok;
                ok = renderScene<double>(bundle, scene, sideBus, folder.getChildFile(stem + "-double.raw")) && ok;
            }
    }
    return ok ? 0 : 1;
}
