#pragma once

#include <juce_events/juce_events.h>

// Every fuzz target runs its inputs on a JUCE message thread, as hosts call state and preset
// functions on theirs. Deliberately never shut down: libFuzzer leaves through exit(), and
// JUCE's own shutdown list may already be gone by the time a static would be destroyed.
inline void ensureMessageThread()
{
    static auto* juce = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused(juce);
}
