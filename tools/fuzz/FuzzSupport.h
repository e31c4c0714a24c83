#pragma once

#include <juce_events/juce_events.h>

// Every fuzz target runs its inputs on a JUCE message thread, as hosts call state and preset
// functions on theirs.
inline void ensureMessageThread()
{
    static juce::ScopedJuceInitialiser_GUI juce;
}
