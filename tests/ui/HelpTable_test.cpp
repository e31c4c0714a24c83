// Help lookup over an editor's table: the shared leading rows, the editor's own rows and the
// shared closing rows, searched in that order, first exact match wins.
#include "ui/editor/HelpTable.h"
#include "ui/editor/MakerLinks.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
// An editor's own rows, including keys the shared rows hold too, and a repeated key.
const qn01::HelpEntry ownRows[] = {
    { "Threshold", "First threshold." },
    { "Threshold", "Second threshold." },
    { "Power", "An editor's own power row." },
    { "Presets", "An editor's own presets row." },
    { "Times", "Up to 3" KORVALE_UTF8_TIMES ", QN-01" KORVALE_UTF8_APOSTROPHE "s." },
};

const qn01::HelpTable table { qn01::helpRows(ownRows) };
} // namespace

TEST(HelpTable, FirstRowWithExactlyTheKeyInTableOrder)
{
    const juce::String minus(juce::CharPointer_UTF8(KORVALE_UTF8_MINUS));
    const struct
    {
        const char* key;
        juce::String text;
    } cases[] = {
        { "Threshold", "First threshold." },
        { "Power", "Bypass." },                        // the shared leading row comes first
        { "Presets", "An editor's own presets row." }, // own rows come before the closing ones
        { "A/B", "A/B: click to switch between settings;\nright-click to copy this side to the other." },
        { "Redo", "Redo: restore the edit that was undone." },
        { "Manual", "Manual: open the user manual\non " + qn01::makerSiteName() + "." },
        { "Support", "Support: open the support page.\nEmail " + qn01::makerSupportAddress() + "." },
        { "IN meter", "Input: shows the peak level after Input Trim, in dBFS. Amber begins at " + minus
                          + "6 dBFS; red at " + minus + "1 dBFS." },
        { "Times", juce::String(juce::CharPointer_UTF8("Up to 3\xc3\x97, QN-01\xe2\x80\x99s.")) },
        { "power", {} }, // case counts
        { "Threshold ", {} },
        { "Input trim", {} },
        { "", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(qn01::findHelpText(table, c.key), c.text) << c.key;

    // Decoded, not read byte by byte: the minus is one character.
    EXPECT_EQ(qn01::findHelpText(table, "OUT meter").indexOfChar(0x2212), 61);
}

TEST(HelpTable, SharedRowsFrameEveryEditorsTable)
{
    const auto leading = qn01::sharedLeadingHelpRows();
    const auto closing = qn01::sharedClosingHelpRows();
    ASSERT_EQ(leading.count + closing.count, 22u);

    std::set<std::string> keys;
    for (const auto run : { leading, closing })
        for (const auto& row : run)
        {
            EXPECT_TRUE(keys.insert(row.key).second) << row.key;
            EXPECT_FALSE(qn01::helpText(row).isEmpty()) << row.key;
        }

    // Whole-table order: leading rows, the editor's own, closing rows.
    ASSERT_EQ(table.size(), 22u + std::size(ownRows));
    EXPECT_STREQ(table[0].key, "Power");
    EXPECT_STREQ(table[leading.count - 1].key, "Support");
    EXPECT_EQ(&table[leading.count], &ownRows[0]);
    EXPECT_EQ(&table[leading.count + std::size(ownRows) - 1], &ownRows[std::size(ownRows) - 1]);
    EXPECT_STREQ(table[table.size() - 2].key, "A/B");
    EXPECT_STREQ(table[table.size() - 1].key, "Presets");

    // An editor with no rows of its own still answers the shared keys.
    const qn01::HelpTable sharedOnly {};
    EXPECT_EQ(sharedOnly.size(), 22u);
    EXPECT_EQ(qn01::findHelpText(sharedOnly, "Presets"), "Presets: browse factory and user presets.");
    EXPECT_EQ(qn01::findHelpText(sharedOnly, "Threshold"), juce::String());
}
