#include "KitTestSupport.h"

#include "ui/screen/PresetList.h"

namespace
{
using qn01::screen::PresetList;
using Folder = PresetList::Folder;

// Folders "FACTORY" / a (presets 0..2) / b (presets 3..12) / "USER" / mine (13): a list the
// editors could hand over, with preset indices in display order.
std::vector<Folder> sampleFolders()
{
    std::vector<Folder> folders;
    folders.push_back({ "FACTORY", true, {} });
    int index = 0;
    for (const auto& [name, count] : { std::pair<const char*, int>("a", 3), std::pair<const char*, int>("b", 10) })
    {
        Folder f { name, false, {} };
        for (int i = 0; i < count; ++i, ++index)
            f.entries.push_back({ juce::String(name) + juce::String(i), index });
        folders.push_back(std::move(f));
    }
    folders.push_back({ "USER", true, {} });
    folders.push_back({ "mine", false, { { "m0", 13 } } });
    return folders;
}

struct Choice
{
    int preset;
    bool activated;
    bool operator==(const Choice& o) const { return preset == o.preset && activated == o.activated; }
};

struct ListFixture : ::testing::Test
{
    ListFixture()
    {
        list.setBounds(0, 0, 300, 17 * 4); // four visible rows; presets from x 128
        list.onChoose = [this](int preset, bool activated) { choices.push_back({ preset, activated }); };
    }

    // A click as JUCE delivers it: press, then release with the buttons held before it.
    void click(juce::Point<float> p, int clicks = 1)
    {
        list.mouseDown(kittest::mouseEvent(list, p, kittest::leftButton, p, clicks));
        list.mouseUp(kittest::mouseEvent(list, p, kittest::leftButton, p, clicks));
    }

    // The presets column at row r of the visible rows.
    static juce::Point<float> presetRow(int r) { return { 200.0f, 17.0f * static_cast<float>(r) + 8.0f }; }
    static juce::Point<float> folderRow(int r) { return { 40.0f, 17.0f * static_cast<float>(r) + 8.0f }; }

    PresetList list;
    std::vector<Choice> choices;
};

TEST_F(ListFixture, EmptySetShowsOnlyOpenFile)
{
    list.setFolders({}, -1);
    ASSERT_EQ(list.folders.size(), 1u);
    EXPECT_EQ(list.folders[0].name, "Open file...");
    EXPECT_EQ(list.selectedFolder, -1);
    EXPECT_EQ(list.rowAt(8, false), -1);
    click(folderRow(0));
    EXPECT_EQ(choices, std::vector<Choice>({ { -1, false } }));
}

TEST_F(ListFixture, SelectionFollowsLoadedPresetElsePreviousNameElseFirstFolder)
{
    list.setFolders(sampleFolders(), 13);
    EXPECT_EQ(list.selectedFolder, 4) << "the loaded preset's folder";

    list.setFolders(sampleFolders(), -1);
    EXPECT_EQ(list.selectedFolder, 4) << "no loaded preset: the previous folder by name";

    auto withoutMine = sampleFolders();
    withoutMine.pop_back();
    list.setFolders(std::move(withoutMine), -1);
    EXPECT_EQ(list.selectedFolder, 1) << "previous folder gone: the first real folder";
}

TEST_F(ListFixture, LoadedPresetSitsOnTheSecondVisibleRow)
{
    list.setFolders(sampleFolders(), 3 + 7); // b7 of ten, four rows visible
    EXPECT_EQ(list.selectedFolder, 2);
    EXPECT_EQ(list.firstPresetRow, 6);
    list.setFolders(sampleFolders(), 3 + 9); // the last one: the column ends at its bottom
    EXPECT_EQ(list.firstPresetRow, 6);
    list.setFolders(sampleFolders(), 3); // the first entry stays on the first row
    EXPECT_EQ(list.firstPresetRow, 0);
}

TEST_F(ListFixture, ClicksChooseSelectAndIgnoreHeadersDragsAndMovedReleases)
{
    list.setFolders(sampleFolders(), -1); // folder a selected
    click(presetRow(2));
    EXPECT_EQ(choices, std::vector<Choice>({ { 2, false } }));

    click(folderRow(0)); // header: nothing
    EXPECT_EQ(list.selectedFolder, 1);
    click(folderRow(2)); // folder b: selected, nothing loaded
    EXPECT_EQ(list.selectedFolder, 2);
    EXPECT_EQ(choices.size(), 1u);

    const auto from = presetRow(0), to = presetRow(1);
    list.mouseDown(kittest::mouseEvent(list, from, kittest::leftButton, from));
    list.mouseUp(kittest::mouseEvent(list, to, kittest::leftButton, from));
    kittest::dragWith(list, from, from + juce::Point<float>(0.0f, 4.0f), kittest::leftButton);
    list.mouseDown(kittest::mouseEvent(list, from, kittest::rightButton, from));
    list.mouseUp(kittest::mouseEvent(list, from, kittest::rightButton, from));
    EXPECT_EQ(choices.size(), 1u) << "moved release, drag and right click choose nothing";
}

// The first click loads, and the editor's refresh after the load scrolls the list so that
// another preset lies under the pointer; the double-click still activates the first one.
TEST_F(ListFixture, DoubleClickActsOnTheEntryUnderTheFirstClick)
{
    list.setFolders(sampleFolders(), 3 + 9); // b: rows b6..b9 shown
    list.onChoose = [this](int preset, bool activated) {
        choices.push_back({ preset, activated });
        if (! activated)
            list.setFolders(sampleFolders(), preset); // the refresh after loading it
    };
    const auto p = presetRow(0); // b6
    click(p, 1);
    ASSERT_EQ(choices, std::vector<Choice>({ { 9, false } }));
    ASSERT_EQ(list.rowAt(static_cast<int>(p.y), false), 5) << "b5 has moved under the pointer";

    list.mouseDown(kittest::mouseEvent(list, p, kittest::leftButton, p, 2));
    list.mouseDoubleClick(kittest::mouseEvent(list, p, kittest::leftButton, p, 2));
    list.mouseUp(kittest::mouseEvent(list, p, kittest::leftButton, p, 2));
    EXPECT_EQ(choices, std::vector<Choice>({ { 9, false }, { 9, true } }));
}

TEST_F(ListFixture, DoubleClickOnFoldersOrEmptyRowsActivatesNothing)
{
    list.setFolders(sampleFolders(), -1); // folder a: three presets
    for (const auto p : { folderRow(1), presetRow(3) })
    {
        click(p, 1);
        list.mouseDoubleClick(kittest::mouseEvent(list, p, kittest::leftButton, p, 2));
    }
    for (const auto& c : choices)
        EXPECT_FALSE(c.activated);
}

TEST_F(ListFixture, WheelScrollsByRowsAndCarriesTheRemainder)
{
    list.setFolders(sampleFolders(), 3 + 9);
    ASSERT_EQ(list.firstPresetRow, 6);
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 1.0f;
    const auto p = presetRow(1);
    list.mouseWheelMove(kittest::mouseEvent(list, p, {}, p), wheel);
    EXPECT_EQ(list.firstPresetRow, 3);
    EXPECT_NEAR(list.wheelAccumulator, 0.1f, 1.0e-5f);
    wheel.deltaY = -0.45f; // with the remainder: one row down
    list.mouseWheelMove(kittest::mouseEvent(list, p, {}, p), wheel);
    EXPECT_EQ(list.firstPresetRow, 4);
    wheel.deltaY = 5.0f;
    list.mouseWheelMove(kittest::mouseEvent(list, p, {}, p), wheel);
    EXPECT_EQ(list.firstPresetRow, 0) << "stops at the first entry";
}

// A wheel notch as X reports it (50/256 of a unit) moves the entries one row, from every start
// and after any remainder a larger movement left; the lit row follows the pointer.
TEST_F(ListFixture, EveryWheelNotchMovesOneRow)
{
    list.setFolders(sampleFolders(), 3 + 9); // folder b, ten entries, rows 6..9 shown
    juce::MouseWheelDetails notch {};
    const auto p = presetRow(1);
    const auto turn = [&](int notches) {
        notch.deltaY = (notches < 0 ? 1.0f : -1.0f) * 50.0f / 256.0f;
        for (int i = 0; i < std::abs(notches); ++i)
            list.mouseWheelMove(kittest::mouseEvent(list, p, {}, p), notch);
    };
    struct Case
    {
        int start;
        float carried; // a remainder left by a larger movement
        int notches;
        int expected;
    };
    const Case cases[] = { { 0, 0.0f, 1, 1 },   { 0, 0.0f, 3, 3 },  { 2, 0.1f, 3, 5 },
                           { 5, -0.25f, 1, 6 }, { 6, 0.0f, -1, 5 }, { 6, 0.25f, -4, 2 },
                           { 3, -0.2f, -3, 0 }, { 0, 0.0f, 10, 6 }, { 6, 0.29f, -10, 0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "from " << c.start << " carrying " << c.carried << ", " << c.notches);
        list.firstPresetRow = c.start;
        list.wheelAccumulator = c.carried;
        turn(c.notches);
        EXPECT_EQ(list.firstPresetRow, c.expected);
        EXPECT_EQ(list.hoverRow, c.expected + 1);
        EXPECT_FALSE(list.hoverInFolders);
    }
}

TEST(PresetListGeometry, ScrollThumbAndRowCount)
{
    PresetList list;
    list.setBounds(0, 0, 300, 34); // two rows
    std::vector<Folder> folders { { "f", false, {} } };
    for (int i = 0; i < 10; ++i)
        folders[0].entries.push_back({ "p" + juce::String(i), i });
    list.setFolders(std::move(folders), -1);
    list.firstPresetRow = 1;

    // The thumb is 2 x 6.8 just right of the presets column (x0 = 128, W = 168), 3.4 down
    // per row.
    for (float scale : { 1.0f, 2.0f })
    {
        const auto image = list.createComponentSnapshot(list.getLocalBounds(), true, scale);
        EXPECT_GT(kittest::pixelAt(image, scale, { 297.5f, 6.0f }).getAlpha(), 60) << scale;
        EXPECT_EQ(kittest::pixelAt(image, scale, { 297.5f, 2.0f }).getAlpha(), 0) << scale;
        EXPECT_EQ(kittest::pixelAt(image, scale, { 297.5f, 11.5f }).getAlpha(), 0) << scale;
    }

    list.setSize(300, 10);
    EXPECT_EQ(list.rowAt(9, false), 1) << "a list lower than a row still shows one";
}
} // namespace
