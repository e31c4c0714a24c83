/*
 * Checks a host's bus layout against the shared mono-or-stereo rule and finds where the second
 * input bus lands in the process buffer. findSideInput reads the processor's current bus state, so
 * its answer holds for the layout in force when it is called.
 */
#include "shared/PluginBuses.h"

namespace korvale
{
bool isMainWithOptionalSideInput(const juce::AudioProcessor::BusesLayout& layouts)
{
    // The side bus slot must exist even when disabled, so a layout with a single input bus is
    // refused.
    if (layouts.inputBuses.size() != 2 || layouts.outputBuses.size() != 1)
        return false;

    const auto mainIn = layouts.getMainInputChannelSet();
    const auto mainOut = layouts.getMainOutputChannelSet();
    const auto monoOrStereo = [](const juce::AudioChannelSet& set) {
        return set == juce::AudioChannelSet::mono() || set == juce::AudioChannelSet::stereo();
    };

    if (! monoOrStereo(mainIn) || mainOut != mainIn)
        return false;

    const auto side = layouts.getChannelSet(true, 1);
    // A disabled side bus is accepted alongside a mono or stereo one.
    return side.isDisabled() || monoOrStereo(side);
}

SideInputChannels findSideInput(const juce::AudioProcessor& processor, int bufferChannels)
{
    const auto* bus = processor.getBusCount(true) >= 2 ? processor.getBus(true, 1) : nullptr;
    const int count = bus != nullptr ? bus->getNumberOfChannels() : 0;
    // A count of 0 covers both a missing bus and a disabled one.
    if (count <= 0)
        return {};

    const int first = processor.getChannelIndexInProcessBlockBuffer(true, 1, 0);
    // For example, a stereo side bus starting at channel 2 needs 4 buffer channels; a 3-channel
    // buffer gets no side input rather than a partial range.
    if (first + count > bufferChannels)
        return {};
    return { first, count };
}
} // namespace korvale
