#pragma once

#include <juce_core/juce_core.h>

// The editor's help texts: the text of the first row whose key equals key exactly, or an
// empty string when no row has it.
juce::String findHelpText(const juce::String& key);
