#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// Which document version introduced each parameter, and the value an older document gets.
namespace qn01::schema
{
struct Introduction
{
    const char* id;
    int version;         // first schema version that stores the parameter
    double valueIfOlder; // what a document of an older version means by its absence
};

// Every parameter, in host order.
const std::vector<Introduction>& introductions();

// The version that introduced id (1 for an id not in the table).
int introducedIn(const juce::String& id);

// The parameters a preset or stored sound leaves alone.
bool isBypass(const juce::String& id);
bool isPresetExempt(const juce::String& id); // bypass and safety clip
} // namespace qn01::schema
