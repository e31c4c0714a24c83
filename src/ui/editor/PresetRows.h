#pragma once

#include "shared/PresetEntry.h"
#include "ui/screen/PresetList.h"

#include <vector>

namespace qn01
{
// The preset a processor reports as current: what the list marks and the save page starts
// from. file is the processor's "save over" file when it has one (it tells apart two user
// presets of one name and category), else empty.
struct CurrentPreset
{
    juce::String name;
    juce::String category;
    bool isFactory = false;
    juce::File file;
};

// What the PRESETS page's list shows: folders under "FACTORY" and "USER" headers, each
// with its presets as {name, index into the preset array}, and the current preset's index
// (-1 for none).
struct PresetRows
{
    std::vector<screen::PresetList::Folder> folders;
    int selected = -1;
};

// Rows for presets in their list order (factory entries, then user entries sorted by
// category). A header starts each run of factory or user entries; within a run every
// category gets one folder, even when its entries do not follow each other (categories that
// differ only in case sort together). The selected entry is the last one with the current
// preset's factory flag, category and name, preferring the one whose file is the current
// preset's file.
PresetRows buildPresetRows(const PresetArray& presets, const CurrentPreset& current);

// Builds the rows and hands them to list (which appends its own "Open file..." row).
void showPresetRows(screen::PresetList& list, const PresetArray& presets, const CurrentPreset& current);

// The PRESETS page's title: the preset's name, "Custom" without one, then " *" while the
// sound differs from the preset.
juce::String presetDisplayName(const juce::String& presetName, bool modified);

// The PRESETS page's title as the screen last showed it. A load, a step, a save, an A/B
// switch, an undo or a moved control can each change the title without any page change, so
// the editor's timer hands it the title on every pass while the page shows:
//     if (page == presets && presetTitle.follow(presetDisplayName(...))) repaint(pageTitleArea());
struct PresetTitle
{
    juce::String shown;

    // True when now differs from the title shown, which it then becomes.
    bool follow(const juce::String& now);
};

// Whether a preset list's activation (a double-click) must load entry: its first click has
// loaded it already, so when entry is the current preset and its sound is untouched, loading
// it again would change nothing but file one more undo step.
bool activationLoads(const PresetEntry& entry, const CurrentPreset& current, bool modified);
} // namespace qn01
