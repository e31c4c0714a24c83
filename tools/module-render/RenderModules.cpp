// Renders a fixed signal through each built module, loaded by the VST3 test host, and writes
// the raw output samples of every scene to one file per scene in the given folder. Two
// renders of the same scenes compare bit for bit with cmp: a refactoring that must not change
// the sound is checked by rendering before and after it. Besides the settled scenes in blocks
// of 256, automated scenes run in blocks of 1, 16 and 100 samples while the drive, the mix
// and the bypass (the parameter and the host's) change between blocks, so whatever an engine
// carries from one block to the next is heard as well.
//
//   module-render <output folder> [bundle ...]     (default: the bundles this tree builds)
#include "host/PluginHost.h"

#include <cmath>
#include <cstdio>
#include <iterator>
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

// What changes between the blocks of an automated scene, at the start of each eighth of its
// two seconds after the first: the drive comes on and goes off again (the drive stage leaves
// and re-enters its idle delay), the mix moves, the host bypasses a stretch, then the "bypass"
// parameter does.
struct Change
{
    const char* parameter; // null: the host's bypass
    float value;
};
const Change automation[] = {
    { "drive", 0.6f }, { "mix", 0.5f },    { "drive", 0.0f },  { nullptr, 1.0f },
    { nullptr, 0.0f }, { "bypass", 1.0f }, { "bypass", 0.0f },
};

void apply(PluginHost& host, const Change& change, bool& hostBypassed)
{
    if (change.parameter == nullptr)
        hostBypassed = change.value > 0.5f;
    else
        host.setNormalised(change.parameter, change.value);
}

struct Scene
{
    int setting = 0; // 0: defaults; 1 and 2: everything on at 0.7 and at 0.3 of each range
    bool sideBus = false;
    int blockLength = blockSize;
    bool automated = false;
};

template <typename Sample>
bool renderScene(const juce::String& bundle, const Scene& scene, const juce::File& output)
{
    juce::String error;
    auto host = PluginHost::load(bundle, error, sampleRate, scene.blockLength);
    if (host == nullptr)
    {
        std::fprintf(stderr, "%s\n", error.toRawUTF8());
        return false;
    }
    auto& plugin = host->instance();
    if (scene.sideBus)
        plugin.enableAllBuses();
    if (scene.setting > 0)
        setEverythingOn(*host, scene.setting == 1 ? 0.7f : 0.3f);
    if (! host->prepare(sampleRate, scene.blockLength, sizeof(Sample) == sizeof(double)))
        return false;

    const int inputs = plugin.getTotalNumInputChannels();
    const int mainInputs = plugin.getMainBusNumInputChannels();
    const int channels = juce::jmax(inputs, plugin.getTotalNumOutputChannels());
    juce::AudioBuffer<Sample> buffer(channels, lengthInSamples);
    buffer.clear();
    for (int c = 0; c < inputs; ++c)
        for (int i = 0; i < lengthInSamples; ++i)
            buffer.setSample(c, i, static_cast<Sample>(sourceSample(c, i, c >= mainInputs)));

    if (scene.automated)
    {
        bool hostBypassed = false;
        size_t applied = 0;
        for (int start = 0; start < lengthInSamples; start += scene.blockLength)
        {
            for (; applied < std::size(automation) && start >= static_cast<int>(applied + 1) * lengthInSamples / 8;
                 ++applied)
                apply(*host, automation[applied], hostBypassed);
            const int length = juce::jmin(scene.blockLength, lengthInSamples - start);
            juce::AudioBuffer<Sample> block(buffer.getArrayOfWritePointers(), channels, start, length);
            host->process(block, length, hostBypassed);
        }
    }
    else
    {
        host->process(buffer, scene.blockLength);
    }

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

bool renderBothPrecisions(const juce::String& bundle, const Scene& scene, const juce::File& folder,
                          const juce::String& stem)
{
    const bool ok = renderScene<float>(bundle, scene, folder.getChildFile(stem + "-float.raw"));
    return renderScene<double>(bundle, scene, folder.getChildFile(stem + "-double.raw")) && ok;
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
        for (int setting = 0; setting < 3; ++setting)
            for (const bool sideBus : { false, true })
            {
                const auto stem = module + "-" + juce::String(setting) + (sideBus ? "-side" : "");
                ok = renderBothPrecisions(bundle, { setting, sideBus }, folder, stem) && ok;
            }
        for (const int blockLength : { 1, 16, 100 })
        {
            const auto stem = module + "-automated-" + juce::String(blockLength);
            ok = renderBothPrecisions(bundle, { 0, false, blockLength, true }, folder, stem) && ok;
        }
    }
    return ok ? 0 : 1;
}
