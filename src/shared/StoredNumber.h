#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace korvale
{
// A number kept in a value tree: a text (as read from a document) parsed as a strict decimal
// number, or a finite number (as built in memory). False, value untouched, for anything else.
bool parseStoredNumber(const juce::var& property, double& value);

// The tree's property name as a stored number, or fallback when the tree has no such property;
// false when it is there but unreadable.
bool parseStoredPropertyOr(const juce::ValueTree& tree, const juce::Identifier& name, double fallback, double& value);

// Switches, two-way choices and the live A/B slot are stored as numbers and read as on from
// this value up.
constexpr double storedSwitchOnThreshold = 0.5;
} // namespace korvale
