#pragma once

#include <juce_core/juce_core.h>

// QN-01's help texts, its own rows and the kit's shared ones in the editor's order: the text
// of the first row whose key equals key exactly, or an empty string when no row has it.
juce::String findHelpText(const juce::String& key);

namespace qn01
{
struct HelpTable;
}
// The table findHelpText reads.
const qn01::HelpTable& qn01HelpTable();
