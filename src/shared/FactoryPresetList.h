#pragma once

#include "shared/PresetEntry.h"
#include "shared/ResourceTable.h"

namespace korvale
{
// The factory presets embedded in a module: every resource whose original file name ends with
// extension (in any case) and whose text parses as XML becomes a factory entry, its category
// the root's "category" (else "Utility") and its name the root's "name" (else the file name up
// to its first "."); the list is sorted in factory order by categoryOrder.
PresetArray factoryPresetsFrom(const ResourceTable& resources, const juce::String& extension,
                               const juce::StringArray& categoryOrder);
} // namespace korvale
