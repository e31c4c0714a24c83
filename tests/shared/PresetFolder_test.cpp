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
    void add(const char* relativePath)
    {
        const auto file = folder.getChildFile(relativePath);
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE(file.replaceWithText("<QN01State/>"));
    }

    void link(const char* relativePath, const char* target)
    {
        ASSERT_EQ(::symlink(target, folder.getChildFile(relativePath).getFullPathName().toRawUTF8()), 0);
    }

    static juce::StringArray rows(const PresetArray& presets)
    {
        juce::StringArray result;
        for (const auto& entry : presets)
            result.add(entry.category + "|" + entry.name);
        return result;
    }

    korvale::test::TemporaryFolder temporary { "presets" };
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
    EXPECT_EQ(rows(presets), juce::StringArray({ "User|y", "a|take 2", "a|Take 10", "a|z", "a/Deep/Nested|w", "B|x" }));

    const auto& first = presets.getReference(0);
    EXPECT_FALSE(first.isFactory);
    EXPECT_EQ(first.file, folder.getChildFile("y.qn01preset"));
    EXPECT_TRUE(first.factoryXml.isEmpty());
}

TEST_F(PresetFolderTest, AMissingFolderListsNothing)
{
    EXPECT_TRUE(korvale::findUserPresets(folder.getChildFile("absent"), "*.qn01preset").isEmpty());
}

TEST_F(PresetFolderTest, LinksAreFollowedButCyclesEndTheScan)
{
    add("Drums/Kick.qn01preset");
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
    ASSERT_EQ(::symlink(folder.getFullPathName().toRawUTF8(),
                        elsewhere.getChildFile("Shared/up").getFullPathName().toRawUTF8()),
              0);

    const auto found = rows(korvale::findUserPresets(folder, "*.qn01preset"));
    elsewhere.deleteRecursively(false);
    ASSERT_EQ(found.size(), 4) << found.joinIntoString(", ");
    EXPECT_EQ(found[0], "Drums|Kick");
    EXPECT_TRUE(found[1] == "Linked/Shared|s" || found[1] == "Linked2/Shared|s") << found[1];
    EXPECT_EQ(found[2], "Loop/A|a");
    EXPECT_EQ(found[3], "Loop/B|b");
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

    korvale::sortFactoryPresets(presets, { "Vocals", "Drums" });
    juce::StringArray order;
    for (const auto& entry : presets)
        order.add(entry.category + "|" + entry.name);
    EXPECT_EQ(order, juce::StringArray(
                         { "Vocals|Lead 9", "Vocals|Lead 10", "Drums|kick", "Drums|Snare", "Alpha|a", "Zeta|b" }));
}

TEST(PresetArray, OutOfRangeEntriesAreEmpty)
{
    PresetArray presets;
    presets.add({ "Drums", "Kick", true, {}, "<x/>" });
    EXPECT_EQ(presets.getEntry(0).name, "Kick");
    for (const int index : { -1, 1, 100 })
    {
        const auto entry = presets.getEntry(index);
        EXPECT_TRUE(entry.name.isEmpty() && entry.category.isEmpty() && entry.factoryXml.isEmpty());
        EXPECT_FALSE(entry.isFactory);
        EXPECT_EQ(entry.file, juce::File());
    }
}
} // namespace
