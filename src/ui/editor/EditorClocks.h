#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace qn01
{
// The clocks an editor timer reads: hi-res milliseconds for its intervals, and the
// millisecond counter the processor stamps its blocks with, for staleness. Tests replace them.
struct EditorClocks
{
    std::function<double()> hiResMilliseconds = [] { return juce::Time::getMillisecondCounterHiRes(); };
    std::function<juce::uint32()> milliseconds = [] { return juce::Time::getMillisecondCounter(); };
};
} // namespace qn01
