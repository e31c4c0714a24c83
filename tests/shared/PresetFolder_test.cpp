/*
 * Tests that findUserPresets lists the preset files under a folder in a fixed order, follows
 * symbolic links without looping, and deletes stale save temporaries as it goes; it also tests the
 * factory and user sort orders and how PresetArray handles an out-of-range lookup. The fixture
 * builds a tree inside a temporary folder with add and link. The rows helper turns each result
 * into "category|name" strings, so a whole listing can be checked with one comparison.
 */
#include "shared/PresetFolder.h"
#include "shared/PresetSort.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
class PresetFolderTest : public testing::Test
{
protected:
    // Creates the parent directory first, because replaceWithText writes only the file itself. The
    // content is just a bare root element, since these tests look only at names and places.
    void add(const char* relativePath)
    {
        const auto file = folder.getChildFile(relativePath);
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE(file.replaceWithText("<QN01State/>"));
    }

    void link(const char* relativePath, const char* target)
    {
        // POSIX stores the target exactly as given, so a relative target such as ".." resolves
        // from the directory that holds the link, not from the working directory.
        ASSERT_EQ(::symlink(target, folder.getChildFile(relativePath).getFullPathName().toRawUTF8()), 0);
    }

    // For example, a top-level y.qn01preset becomes "User|y", and a/Deep/Nested/w.qn01preset
    // becomes "a/Deep/Nested|w".
    static juce::StringArray rows(const PresetArray& presets)
    {
        juce::StringArray result;
        for (const auto& entry : presets)
            result.add(entry.category + "|" + entry.name);
        return result;
    }

    korvale::test::TemporaryFolder temporary { "presets" };
    // Members are initialised in declaration order, so this needs temporary to be declared above
    // it.
    const juce::File folder = temporary.path();
};

TEST_F(PresetFolderTest, TopLevelFirstThenCategoriesAndNamesNaturally)
{
    add("B/x.qn01preset");
    add("y.qn01preset");
    add("a/z.qn01preset");
    add("a/Take 10.qn01preset");
    add("a/take 2.qn01preset");
    add("a/Deep/Nested/w.qn01preset");
    add("a/notes.txt");

    const auto presets = korvale::findUserPresets(folder, "*.qn01preset");
    // Top-level files come first under category "User". Categories then sort naturally and ignore
    // case, so "a" comes before "B", and the nested path "a/Deep/Nested" follows "a". Names sort
    // the same way, so "take 2" comes before "Take 10". notes.txt is left out because it does not
    // match the pattern.
    EXPECT_EQ(rows(presets), juce::StringArray({ "User|y", "a|take 2", "a|Take 10", "a|z", "a/Deep/Nested|w", "B|x" }));

    const auto& first = presets.getReference(0);
    EXPECT_FALSE(first.isFactory);
    EXPECT_EQ(first.file, folder.getChildFile("y.qn01preset"));
    // A user entry carries its file and no factory XML.
    EXPECT_TRUE(first.factoryXml.isEmpty());
}

TEST_F(PresetFolderTest, AMissingFolderListsNothing)
{
    // A folder that does not exist gives an empty list, not a failure.
    EXPECT_TRUE(korvale::findUserPresets(folder.getChildFile("absent"), "*.qn01preset").isEmpty());
}

TEST_F(PresetFolderTest, LinksAreFollowedButCyclesEndTheScan)
{
    add("Drums/Kick.qn01preset");
    // Both of these links lead back into folders the scan has already entered, so Kick must still
    // be listed only once.
    link("Drums/back", "..");        // back to the preset folder itself
    link("Drums/again", "../Drums"); // to its own folder
    add("Loop/A/a.qn01preset");
    add("Loop/B/b.qn01preset");
    // Two folders that link to each other twice over: a scan comparing paths as written
    // would go down once per link at every level.
    link("Loop/A/toB", "../B");
    link("Loop/A/toB2", "../B");
    link("Loop/B/toA", "../A");
    link("Loop/B/toA2", "../A");

    // A folder kept elsewhere and linked in is listed under the link's name, once.
    const auto elsewhere = folder.getSiblingFile(folder.getFileName() + "-elsewhere");
    ASSERT_TRUE(elsewhere.getChildFile("Shared").createDirectory());
    ASSERT_TRUE(elsewhere.getChildFile("Shared/s.qn01preset").replaceWithText("<QN01State/>"));
    link("Linked", elsewhere.getFullPathName().toRawUTF8());
    link("Linked2", elsewhere.getFullPathName().toRawUTF8());
    // This closes a second loop that runs through the outside tree: Shared/up points back to the
    // preset folder.
    ASSERT_EQ(::symlink(folder.getFullPathName().toRawUTF8(),
                        elsewhere.getChildFile("Shared/up").getFullPathName().toRawUTF8()),
              0);

    const auto found = rows(korvale::findUserPresets(folder, "*.qn01preset"));
    // The outside tree lives beside the temporary folder, so it is deleted here, before any
    // assertion can end the test early.
    elsewhere.deleteRecursively(false);
    ASSERT_EQ(found.size(), 4) << found.joinIntoString(", ");
    EXPECT_EQ(found[0], "Drums|Kick");
    // Both links reach the same folder, and only one of them is listed. Either name is accepted.
    EXPECT_TRUE(found[1] == "Linked/Shared|s" || found[1] == "Linked2/Shared|s") << found[1];
    EXPECT_EQ(found[2], "Loop/A|a");
    EXPECT_EQ(found[3], "Loop/B|b");
}

// A save killed halfway leaves its temporary beside the preset; the next search of the folder
// deletes ours once no save can still be writing them, and nothing else.
TEST_F(PresetFolderTest, StaleTemporariesOfKilledSavesAreSwept)
{
    add("Drums/Kick.qn01preset");
    // Writes a cut-off document and backdates its modification time, so it looks like what a
    // killed save leaves behind.
    const auto temporary = [this](const char* name, double ageMinutes) {
        const auto file = folder.getChildFile(name);
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE(file.replaceWithText("<QN01St"));
        file.setLastModificationTime(juce::Time::getCurrentTime() - juce::RelativeTime::minutes(ageMinutes));
        return file;
    };
    const juce::String uuid = "0123456789abcdef0123456789abcdef";

    // Each of these is named after its preset with "-", 32 lowercase hex digits and ".tmp", and is
    // 11 minutes old or older.
    const juce::File swept[] = {
        temporary(("Drums/Kick.qn01preset-" + uuid + ".tmp").toRawUTF8(), 30.0),
        temporary(("Mix.qn01preset-" + uuid + ".tmp").toRawUTF8(), 24 * 60.0), // a first save, killed
        temporary(("A/B/Deep Kick.qn01preset-" + uuid + ".tmp").toRawUTF8(), 11.0),
    };
    // These survive because they are too recent (1 minute), belong to another extension, use a
    // suffix that is not lowercase 32-hex, have no preset name, or are unrelated.
    const juce::File kept[] = {
        temporary(("Drums/Snare.qn01preset-" + uuid + ".tmp").toRawUTF8(), 1.0), // a save under way
        temporary(("Drums/Kick.qn02preset-" + uuid + ".tmp").toRawUTF8(), 30.0), // another plug-in's
        temporary("Drums/Kick.qn01preset-mine.tmp", 30.0),
        temporary(("Drums/Kick.qn01preset-" + uuid.toUpperCase() + ".tmp").toRawUTF8(), 30.0),
        temporary(("Drums/" + uuid + ".tmp").toRawUTF8(), 30.0),
        temporary("Drums/notes.tmp", 30.0),
    };

    // The temporaries themselves are never listed as presets.
    EXPECT_EQ(rows(korvale::findUserPresets(folder, "*.qn01preset")), juce::StringArray({ "Drums|Kick" }));
    for (const auto& file : swept)
        EXPECT_FALSE(file.exists()) << file.getFileName();
    for (const auto& file : kept)
        EXPECT_TRUE(file.exists()) << file.getFileName();
}

TEST(PresetSort, FactoryOrderFollowsTheCategoryList)
{
    PresetArray presets;
    for (const auto& [category, name] : { std::pair { "Zeta", "b" },
                                          { "Drums", "Snare" },
                                          { "Alpha", "a" },
                                          { "Vocals", "Lead 10" },
                                          { "Drums", "kick" },
                                          { "Vocals", "Lead 9" } })
        presets.add({ category, name, true, {}, {} });

    // Categories in the list come first, in list order. The remaining categories follow in natural
    // order, so "Alpha" comes before "Zeta". Within a category, names sort naturally and ignore
    // case, so "Lead 9" comes before "Lead 10" and "kick" before "Snare".
    korvale::sortFactoryPresets(presets, { "Vocals", "Drums" });
    juce::StringArray order;
    for (const auto& entry : presets)
        order.add(entry.category + "|" + entry.name);
    EXPECT_EQ(order, juce::StringArray(
                         { "Vocals|Lead 9", "Vocals|Lead 10", "Drums|kick", "Drums|Snare", "Alpha|a", "Zeta|b" }));
}

// The user order, stated as one comparison: "User" first, then category, then name, both
// naturally and ignoring case; entries that compare equal keep their order.
TEST(PresetSort, UserOrderIsCategoryThenNameNaturally)
{
    const char* const categories[] = { "User", "Drums", "drums", "Drums/Live", "Take 10", "Take 2", "b", "B", "a" };
    const char* const names[] = { "Kick", "kick", "Snare 2", "Snare 10", "snare 3", "A", "z" };
    PresetArray presets;
    // A fixed seed gives the same 400 entries on every run. With only 63 category-name pairs,
    // duplicates are certain, so stability is really tested.
    juce::Random random(30);
    for (int i = 0; i < 400; ++i)
        presets.add({ categories[random.nextInt(9)], names[random.nextInt(7)], false, {}, juce::String(i) });

    auto expected = presets;
    std::stable_sort(expected.begin(), expected.end(), [](const PresetEntry& a, const PresetEntry& b) {
        const bool topA = a.category == "User";
        const bool topB = b.category == "User";
        if (topA != topB)
            return topA;
        // Two "User" entries skip the category step and compare by name only.
        if (! topA)
            if (const int byCategory = a.category.compareNatural(b.category, false); byCategory != 0)
                return byCategory < 0;
        return a.name.compareNatural(b.name, false) < 0;
    });

    // Each entry carries its place in the input, so equal entries must also keep their order.
    korvale::sortUserPresets(presets);
    ASSERT_EQ(presets.size(), expected.size());
    for (int i = 0; i < presets.size(); ++i)
        EXPECT_EQ(presets[i].category + "|" + presets[i].name + "|" + presets[i].factoryXml,
                  expected[i].category + "|" + expected[i].name + "|" + expected[i].factoryXml)
            << i;
}

TEST(PresetArray, OutOfRangeEntriesAreEmpty)
{
    PresetArray presets;
    presets.add({ "Drums", "Kick", true, {}, "<x/>" });
    EXPECT_EQ(presets.getEntry(0).name, "Kick");
    // Indices below zero and at or past the size all give a default entry: empty strings, not
    // factory, and an empty file.
    for (const int index : { -1, 1, 100 })
    {
        const auto entry = presets.getEntry(index);
        EXPECT_TRUE(entry.name.isEmpty() && entry.category.isEmpty() && entry.factoryXml.isEmpty());
        EXPECT_FALSE(entry.isFactory);
        EXPECT_EQ(entry.file, juce::File());
    }
}
} // namespace
