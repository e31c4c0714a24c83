// Preset browsing both editors share: the list rows and the selection, the title's display
// name, the save page's folder names and menus, and the Save icon's choice. User presets are
// real files under a temporary home.
#include "ui/editor/PresetBrowsing.h"

#include "shared/PresetFolder.h"
#include "support/TemporaryHome.h"
#include "ui/kit/RackLookAndFeel.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
// Joined to "*" to make the pattern findUserPresets matches, so a file with any other ending, such
// as Drums/Live/Tom.txt below, stays out of the list.
constexpr const char* extension = ".qntest";

// A user preset folder in a temporary home, filled with real (empty) preset files.
struct PresetHome
{
    juce::File folder() const { return home.path().getChildFile(".config/Korvale Audio/QN-Test/Presets"); }

    juce::File write(const juce::String& relativePath) const
    {
        const auto file = folder().getChildFile(relativePath);
        file.getParentDirectory().createDirectory();
        file.replaceWithText("<QNTest/>");
        return file;
    }

    korvale::test::TemporaryHome home;
};

// Builds a factory entry from a category and a name, with the factory flag set and the same text
// the user files hold.
PresetEntry factory(const char* category, const char* name)
{
    return { category, name, true, {}, "<QNTest/>" };
}

// The factory part of a list, in factory order.
PresetArray factoryPresets()
{
    // These take indices 0 to 2 in this order; user presets appended after them start at 3, which
    // every expected row string counts on.
    return { factory("Vocals", "Lead"), factory("Vocals", "Rap"), factory("Drums", "Kick") };
}

// "[HEADER] Folder(name#index name#index) ...", and the selection.
juce::String describe(const qn01::PresetRows& rows)
{
    juce::StringArray parts;
    for (const auto& folder : rows.folders)
    {
        // A header prints as "[name]", with "!" added if it ever carries entries, so such a row
        // would show in a failed comparison; other folders print their entries as name#presetIndex
        // in list order.
        if (folder.isHeader)
        {
            parts.add("[" + folder.name + "]" + (folder.entries.empty() ? "" : "!"));
            continue;
        }
        juce::StringArray entries;
        for (const auto& entry : folder.entries)
            entries.add(entry.name + "#" + juce::String(entry.presetIndex));
        parts.add(folder.name + "(" + entries.joinIntoString(" ") + ")");
    }
    return parts.joinIntoString(" ");
}
} // namespace

TEST(PresetBrowsing, ListRowsFromFactoryAndUserPresets)
{
    // A marker apart from -1, which means no selection: when two entries are equal in name and
    // category, the selected one is checked through its file instead of a fixed index.
    constexpr int bySelectedFile = -2;
    const struct
    {
        const char* what;
        std::vector<const char*> userFiles;
        qn01::CurrentPreset current;
        const char* currentFile; // relative to the preset folder, for current.file
        const char* rows;
        int selected; // bySelectedFile: the entry whose file is currentFile
    } cases[] = {
        { "factory only, nothing current", {}, {}, nullptr, "[FACTORY] Vocals(Lead#0 Rap#1) Drums(Kick#2)", -1 },
        { "factory preset current",
          {},
          { "Rap", "Vocals", true, {} },
          nullptr,
          "[FACTORY] Vocals(Lead#0 Rap#1) Drums(Kick#2)",
          1 },
        { "nested user categories",
          { "Top.qntest", "Drums/Snare.qntest", "Drums/Live/Tom.qntest", "Drums/Live/Tom.txt" },
          { "Tom", "Drums/Live", false, {} },
          nullptr,
          "[FACTORY] Vocals(Lead#0 Rap#1) Drums(Kick#2) [USER] User(Top#3) Drums(Snare#4) Drums/Live(Tom#5)",
          5 },
        { "a user preset named like a factory one is told apart by the factory flag",
          { "Drums/Kick.qntest" },
          { "Kick", "Drums", false, {} },
          nullptr,
          "[FACTORY] Vocals(Lead#0 Rap#1) Drums(Kick#2) [USER] Drums(Kick#3)",
          3 },
        // A sub-folder named "User" has the category of the top level: one folder row, and
        // the current preset's file tells which of two equal names is loaded (whichever of
        // them the list holds first).
        { "a user folder named User, top-level file current",
          { "Same.qntest", "User/Same.qntest", "User/Other.qntest" },
          { "Same", "User", false, {} },
          "Same.qntest",
          "[FACTORY] Vocals(Lead#0 Rap#1) Drums(Kick#2) [USER] User(Other#3 Same#4 Same#5)",
          bySelectedFile },
        { "a user folder named User, its file current",
          { "Same.qntest", "User/Same.qntest", "User/Other.qntest" },
          { "Same", "User", false, {} },
          "User/Same.qntest",
          "[FACTORY] Vocals(Lead#0 Rap#1) Drums(Kick#2) [USER] User(Other#3 Same#4 Same#5)",
          bySelectedFile },
        { "without a file the last equal entry is selected",
          { "Same.qntest", "User/Same.qntest" },
          { "Same", "User", false, {} },
          nullptr,
          "[FACTORY] Vocals(Lead#0 Rap#1) Drums(Kick#2) [USER] User(Same#3 Same#4)",
          4 },
        // Categories differing only in case sort together, their entries interleaved.
        { "categories differing in case keep one row each",
          { "Drums/a.qntest", "drums/b.qntest", "Drums/c.qntest" },
          { "c", "Drums", false, {} },
          nullptr,
          "[FACTORY] Vocals(Lead#0 Rap#1) Drums(Kick#2) [USER] Drums(a#3 c#5) drums(b#4)",
          5 },
    };

    // The expected strings show how user files become rows: files at the top level get the
    // category User, files in sub-folders take the folder path joined by "/", and the user rows
    // follow the USER header after the factory ones.
    for (const auto& c : cases)
    {
        PresetHome home;
        for (const auto* file : c.userFiles)
            home.write(file);

        // Factory entries come first, then the user files found under this home's folder, so user
        // indices start where the factory ones end.
        auto presets = factoryPresets();
        presets.addArray(korvale::findUserPresets(home.folder(), "*" + juce::String(extension)));
        auto current = c.current;
        // The file is resolved under this case's home, which exists only now, so it cannot be
        // written into the case table.
        if (c.currentFile != nullptr)
            current.file = home.folder().getChildFile(c.currentFile);

        const auto rows = qn01::buildPresetRows(presets, current);
        EXPECT_EQ(describe(rows), c.rows) << c.what;
        // Which of the equal entries holds the current file depends on the order findUserPresets
        // returns them in, so this compares files rather than an index.
        if (c.selected == bySelectedFile)
            EXPECT_EQ(presets.getEntry(rows.selected).file, current.file) << c.what;
        else
            EXPECT_EQ(rows.selected, c.selected) << c.what;
    }
}

TEST(PresetBrowsing, ListRowsOfUserPresetsAloneAndOfNone)
{
    PresetHome home;
    home.write("Only.qntest");
    const auto user = korvale::findUserPresets(home.folder(), "*.qntest");
    // Without factory entries the user part starts at index 0 and no FACTORY header is built.
    const auto rows = qn01::buildPresetRows(user, { "Only", "User", false, {} });
    EXPECT_EQ(describe(rows), "[USER] User(Only#0)");
    EXPECT_EQ(rows.selected, 0);
    // An empty array gives no rows at all, not even a header, and no selection.
    const auto none = qn01::buildPresetRows({}, { "Only", "User", false, {} });
    EXPECT_TRUE(none.folders.empty());
    EXPECT_EQ(none.selected, -1);
}

TEST(PresetBrowsing, RowsReachTheListWithTheSelection)
{
    qn01::screen::PresetList list;
    // Kick is factory index 2, and its folder Drums is the third row after the FACTORY header and
    // Vocals, so selectedFolder must name that row.
    qn01::showPresetRows(list, factoryPresets(), { "Kick", "Drums", true, {} });
    EXPECT_EQ(list.currentPreset, 2);
    ASSERT_GE(list.folders.size(), 3u);
    EXPECT_EQ(list.folders[0].name, "FACTORY");
    EXPECT_EQ(list.folders[static_cast<size_t>(list.selectedFolder)].name, "Drums");
}

TEST(PresetBrowsing, DisplayName)
{
    const struct
    {
        const char* name;
        bool modified;
        const char* shown;
    } cases[] = {
        { "", false, "Custom" }, { "", true, "Custom *" }, { "Kick", false, "Kick" }, { "Kick", true, "Kick *" }
    };
    for (const auto& c : cases)
        EXPECT_EQ(qn01::presetDisplayName(c.name, c.modified), c.shown) << c.name << " " << c.modified;
}

TEST(PresetBrowsing, FolderNamesAreCategoriesThenSafeUserFoldersOnce)
{
    PresetHome home;
    // Besides plain folders, the user folder holds names the expected result leaves out: a
    // trailing dot or space, CON and com1.txt (which start with Windows device names), and
    // Alpha/Deep, which only adds a sub-folder to Alpha.
    for (const auto* folder : { "zeta", "Drums", "Beta 10", "Alpha", "Beta 2", "Alpha/Deep", "bad.", "trailing ", "CON",
                                "com1.txt", "Vocals" })
        home.folder().getChildFile(folder).createDirectory();
    home.write("Loose.qntest");

    // A link to a folder elsewhere is followed and listed under its own name.
    const auto outside = home.home.path().getChildFile("outside");
    outside.createDirectory();
    // The link sits inside the preset folder as Linked and points at a folder outside it; the test
    // stops if the link cannot be made.
    ASSERT_EQ(::symlink(outside.getFullPathName().toRawUTF8(),
                        home.folder().getChildFile("Linked").getFullPathName().toRawUTF8()),
              0);

    const juce::StringArray categories { "Vocals", "Drums", "Guitars & Keys", "../Escape", "Vocals" };
    // Categories come first in their given order, with the repeated Vocals and ../Escape dropped;
    // user folders follow, skipping those equal to a category, in natural order, so Beta 2 comes
    // before Beta 10.
    EXPECT_EQ(qn01::presetFolderNames(categories, home.folder()).joinIntoString("|"),
              "Vocals|Drums|Guitars & Keys|Alpha|Beta 2|Beta 10|Linked|zeta");

    // No user folder yet: the categories alone.
    EXPECT_EQ(qn01::presetFolderNames(categories, home.folder().getChildFile("missing")).joinIntoString("|"),
              "Vocals|Drums|Guitars & Keys");
}

TEST(PresetBrowsing, FolderMenuItemsTicksAndChoices)
{
    RackLookAndFeel lookAndFeel;
    const juce::StringArray names { "Vocals", "Drums/Live", "Mine" };

    const struct
    {
        const char* folder;
        bool newFolder;
        const char* items; // id:text, "*" ticked, "-" a separator
    } cases[] = {
        { "", false, "1:User (top level)* - 10:Vocals 11:Drums/Live 12:Mine - 2:New folder..." },
        { "Drums/Live", false, "1:User (top level) - 10:Vocals 11:Drums/Live* 12:Mine - 2:New folder..." },
        { "drums/live", false, "1:User (top level) - 10:Vocals 11:Drums/Live 12:Mine - 2:New folder..." },
        { "Mine", true, "1:User (top level) - 10:Vocals 11:Drums/Live 12:Mine - 2:New folder...*" },
    };
    // Ticks follow the form: an empty folder ticks the top level, a folder name ticks only an
    // exact match (drums/live ticks nothing), and a started new folder ticks New folder instead of
    // its chosen Mine.
    for (const auto& c : cases)
    {
        // Each case gets a new form, so one case's chosen folder and new-folder state do not carry
        // into the next.
        qn01::PresetSaveForm form({});
        form.chooseFolder(c.folder);
        if (c.newFolder)
            form.startNewFolder();

        juce::StringArray items;
        // Folder items take ids from 10 in the order of names; the iterator walks every item in
        // menu order, separators included.
        const auto menu = qn01::makePresetFolderMenu(names, form, lookAndFeel);
        juce::PopupMenu::MenuItemIterator it(menu);
        while (it.next())
        {
            const auto& item = it.getItem();
            items.add(item.isSeparator ? juce::String("-")
                                       : juce::String(item.itemID) + ":" + item.text + (item.isTicked ? "*" : ""));
        }
        EXPECT_EQ(items.joinIntoString(" "), c.items) << c.folder;
    }

    using Kind = qn01::FolderMenuChoice::Kind;
    const struct
    {
        int item;
        bool chosen;
        Kind kind;
        const char* folder;
    } choices[] = { { 0, false, {}, "" },
                    { -1, false, {}, "" },
                    { 3, false, {}, "" },
                    { 1, true, Kind::topLevel, "" },
                    { 2, true, Kind::newFolder, "" },
                    { 10, true, Kind::folder, "Vocals" },
                    { 12, true, Kind::folder, "Mine" },
                    { 13, false, {}, "" } };
    for (const auto& c : choices)
    {
        // Ids map back the way the menu built them: 1 and 2 to the fixed items and 10 onward to
        // names by position, while 0, -1, the unused 3 and 13 (one past the three names) give no
        // choice.
        const auto choice = qn01::folderMenuChoiceForItem(c.item, names);
        ASSERT_EQ(choice.has_value(), c.chosen) << c.item;
        if (choice)
        {
            EXPECT_EQ(choice->kind, c.kind) << c.item;
            EXPECT_EQ(choice->folder, c.folder) << c.item;
        }
    }
}

TEST(PresetBrowsing, SaveIconChoosesPageOrMenu)
{
    PresetHome home;
    const auto kept = home.write("Kept.qntest");
    const auto gone = home.folder().getChildFile("Gone.qntest");
    using Action = qn01::SaveIconAction;
    const struct
    {
        bool onSavePage;
        bool factory;
        juce::File file;
        Action action;
    } cases[] = {
        { true, false, kept, Action::leaveSavePage },
        { false, true, {}, Action::openSavePage },
        { false, false, {}, Action::openSavePage },
        { false, false, gone, Action::openSavePage },
        { false, false, home.folder(), Action::openSavePage },
        { false, false, kept, Action::offerSaveOver },
    };
    // Only a user preset whose file exists as a file offers to save over it; a factory preset, an
    // empty file, a missing file and a directory all open the save page, and on the save page the
    // icon leaves it whatever the other inputs.
    for (const auto& c : cases)
        EXPECT_EQ(qn01::saveIconAction(c.onSavePage, c.factory, c.file), c.action) << c.file.getFullPathName();

    RackLookAndFeel lookAndFeel;
    juce::StringArray items;
    const auto menu = qn01::makeSaveOverMenu("Kept", lookAndFeel);
    juce::PopupMenu::MenuItemIterator it(menu);
    while (it.next())
        items.add(juce::String(it.getItem().itemID) + ":" + it.getItem().text);
    EXPECT_EQ(items.joinIntoString("|"), "1:Save over \"Kept\"|2:Save As...");
}
