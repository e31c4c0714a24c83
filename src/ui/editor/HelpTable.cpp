/*
 * Holds the help rows both editors share and answers lookups across a table made of three runs:
 * the shared leading rows, an editor's own rows and the shared closing rows. The shared runs are
 * static arrays wrapped by helpRows, so the HelpRows handed out point into storage that lasts as
 * long as the program. Lookup by position walks the runs in order, and lookup by key scans them in
 * the same order.
 */
#include "ui/editor/HelpTable.h"

// The maker's site name and support address come from the build (MakerLinks).
#if ! defined(KORVALE_MAKER_SITE_NAME) || ! defined(KORVALE_MAKER_SUPPORT_ADDRESS)
#error "the kit's build defines the maker's site name and support address"
#endif
namespace qn01
{
namespace
{
const HelpEntry leadingRows[] = {
    { "Power", "Bypass." },
    { "Value readout", "Selected value: double-click to enter\na value for the selected control." },
    { "Undo", "Undo: restore the previous parameter\nedit or preset selection." },
    { "Redo", "Redo: restore the edit that was undone." },
    { "Save", "Save: save user preset." },
    { "Previous preset", "Previous preset: load the previous preset." },
    { "Next preset", "Next preset: load the next preset." },
    { "Preset name", "Preset name: enter new preset name." },
    { "Preset folder", "Preset folder: choose save location." },
    { "New folder name", "New folder: enter new folder name." },
    { "Save confirmation", "Save: store the preset using\nthis name and folder." },
    { "Save cancellation", "Cancel: cancel preset save." },
    { "About", "About: version, help\nlinks and window-size setting." },
    { "Screen lock", "Screen lock: lock current page." },
    { "Window size", "Window size: choose the interface size." },
    { "IN meter", "Input: shows the peak level after Input Trim, in dBFS. Amber begins at " KORVALE_UTF8_MINUS
                  "6 dBFS; red at " KORVALE_UTF8_MINUS "1 dBFS." },
    { "OUT meter", "Output: shows the output peak level in dBFS. Amber begins at " KORVALE_UTF8_MINUS
                   "6 dBFS; red at " KORVALE_UTF8_MINUS "1 dBFS." },
    { "Manual", "Manual: open the user manual\non " KORVALE_MAKER_SITE_NAME "." },
    { "Notices", "Notices: open the third-party\nlicence notices." },
    { "Support", "Support: open the support page.\nEmail " KORVALE_MAKER_SUPPORT_ADDRESS "." },
};

const HelpEntry closingRows[] = {
    { "A/B", "A/B: click to switch between settings;\nright-click to copy this side to the other." },
    { "Presets", "Presets: browse factory and user presets." },
};
} // namespace

HelpRows sharedLeadingHelpRows()
{
    return helpRows(leadingRows);
}

HelpRows sharedClosingHelpRows()
{
    return helpRows(closingRows);
}

std::size_t HelpTable::size() const
{
    // With the 20 leading rows, the 2 closing rows and an editor's 5 own rows, the size is 27.
    return sharedLeadingHelpRows().count + ownRows.count + sharedClosingHelpRows().count;
}

const HelpEntry& HelpTable::operator[](std::size_t index) const
{
    jassert(index < size());
    // Subtracts each run's count in turn, and whatever index is left after the first two runs
    // falls in the closing run: with 5 own rows, index 26 drops to 6 and then to 1, which gives
    // Presets.
    for (const HelpRows run : { sharedLeadingHelpRows(), ownRows })
    {
        if (index < run.count)
            return run.first[index];
        index -= run.count;
    }
    return sharedClosingHelpRows().first[index];
}

juce::String helpText(const HelpEntry& row)
{
    // Row text is stored as UTF-8 bytes, so it is read through CharPointer_UTF8 to keep the minus
    // sign and the other multi-byte characters whole.
    return juce::String(juce::CharPointer_UTF8(row.text));
}

juce::String findHelpText(const HelpTable& table, const juce::String& key)
{
    // Runs in table order, so the first matching row wins even where an editor's own row
    // repeats a shared key.
    for (const HelpRows run : { sharedLeadingHelpRows(), table.ownRows, sharedClosingHelpRows() })
        for (const auto& row : run)
            if (key == juce::String(juce::CharPointer_UTF8(row.key)))
                return helpText(row);
    return {};
}
} // namespace qn01
