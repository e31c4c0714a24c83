#pragma once

#include <juce_events/juce_events.h>

// Every fuzz target runs its inputs on a JUCE message thread, as hosts call state and preset
// functions on theirs. The initialiser is never destroyed: at exit it would run after the
// static list of objects JUCE deletes at shutdown was itself destroyed, and free it again.
inline void ensureMessageThread()
{
    static auto* juce = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused(juce);
}
