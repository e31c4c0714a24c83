/*
 * Turns the preset array into the PRESETS page's folder rows, picks the row marked as current,
 * builds the page title, and decides whether an activation reloads. buildPresetRows walks the
 * array once, starting a header on each change of the factory flag and a folder for each new
 * category within that run; showPresetRows passes the result to the list.
 */
#include "ui/editor/PresetRows.h"

#include <map>

namespace qn01
{
namespace
{
bool isCurrent(const PresetEntry& entry, const CurrentPreset& current)
{
    return entry.isFactory == current.isFactory && entry.category == current.category && entry.name == current.name;
}
} // namespace

PresetRows buildPresetRows(const PresetArray& presets, const CurrentPreset& current)
{
    PresetRows rows;
    // Maps a category to its folder's index in rows.folders; it is cleared at each header, so one
    // category under both FACTORY and USER gets two folders.
    std::map<juce::String, std::size_t> folderOfCategory; // within the current header's run
    bool selectedByFile = false;

    for (int i = 0; i < presets.size(); ++i)
    {
        const auto& entry = presets.getReference(i);

        if (i == 0 || entry.isFactory != presets.getReference(i - 1).isFactory)
        {
            rows.folders.push_back({ entry.isFactory ? "FACTORY" : "USER", true, {} });
            folderOfCategory.clear();
        }

        auto folder = folderOfCategory.find(entry.category);
        if (folder == folderOfCategory.end())
        {
            rows.folders.push_back({ entry.category, false, {} });
            // An index is stored rather than a reference, because later push_back calls may move
            // the vector's elements.
            folder = folderOfCategory.emplace(entry.category, rows.folders.size() - 1).first;
        }
        rows.folders[folder->second].entries.push_back({ entry.name, i });

        // Each later match overwrites selected until one also matches by file; from then on
        // selectedByFile blocks further changes, so the file match wins over later entries of the
        // same name.
        if (isCurrent(entry, current) && ! selectedByFile)
        {
            rows.selected = i;
            // Only a user entry with a non-empty current file can lock the selection.
            selectedByFile = ! entry.isFactory && current.file != juce::File() && entry.file == current.file;
        }
    }
    return rows;
}

void showPresetRows(screen::PresetList& list, const PresetArray& presets, const CurrentPreset& current)
{
    auto rows = buildPresetRows(presets, current);
    list.setFolders(std::move(rows.folders), rows.selected);
}

juce::String presetDisplayName(const juce::String& presetName, bool modified)
{
    return (presetName.isEmpty() ? juce::String("Custom") : presetName) + (modified ? " *" : "");
}

bool PresetTitle::follow(const juce::String& now)
{
    if (now == shown)
        return false;
    shown = now;
    return true;
}

bool activationLoads(const PresetEntry& entry, const CurrentPreset& current, bool modified)
{
    if (modified || entry.isFactory != current.isFactory || entry.name != current.name
        || entry.category != current.category)
        return true;
    // Two user presets may share a name and category in different files.
    return ! entry.isFactory && entry.file != current.file;
}
} // namespace qn01
