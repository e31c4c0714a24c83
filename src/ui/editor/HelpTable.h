#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

// UTF-8 spellings of the typographic characters help texts use, to concatenate into literals.
#define KORVALE_UTF8_MINUS "\xe2\x88\x92"
#define KORVALE_UTF8_APOSTROPHE "\xe2\x80\x99"
#define KORVALE_UTF8_TIMES "\xc3\x97"

namespace qn01
{
// One help row: a control's help key and its tooltip text (UTF-8, "\n" between lines).
struct HelpEntry
{
    const char* key;
    const char* text;
};

// A run of consecutive rows of a static table.
struct HelpRows
{
    const HelpEntry* first = nullptr;
    std::size_t count = 0;

    const HelpEntry* begin() const { return first; }
    const HelpEntry* end() const { return first + count; }
};

template <std::size_t N>
constexpr HelpRows helpRows(const HelpEntry (&rows)[N])
{
    return { rows, N };
}

// The rows both editors' tables hold word for word: every table starts with the leading
// run (Power ... Support) and ends with the closing run (A/B, Presets).
HelpRows sharedLeadingHelpRows();
HelpRows sharedClosingHelpRows();

// One editor's whole help table, in its order: the shared leading rows, the editor's own
// rows, the shared closing rows. The editor keeps only its own rows:
//
//     const qn01::HelpEntry ownHelpRows[] = { { "Threshold", "Threshold: ..." }, ... };
//     juce::String findHelpText(const juce::String& key)
//     {
//         return qn01::findHelpText(qn01::HelpTable { qn01::helpRows(ownHelpRows) }, key);
//     }
struct HelpTable
{
    HelpRows ownRows;

    std::size_t size() const;
    // The row at a position of the whole table (index < size()).
    const HelpEntry& operator[](std::size_t index) const;
};

// The text of a row, decoded from UTF-8.
juce::String helpText(const HelpEntry& row);

// The text of the first row (in table order) whose key equals key exactly, case included;
// empty when no row has that key, so a control without a row gets no tooltip.
juce::String findHelpText(const HelpTable& table, const juce::String& key);
} // namespace qn01
