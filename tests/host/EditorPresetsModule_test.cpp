// Both editors' preset pages through the built modules, in a real window under Xvfb with real
// X input, read back from the screen: the PRESETS title follows every step, load, A/B switch,
// moved control and save without leaving the page; a double-click load is one Undo away from
// the sound before it; typing after "Save As..." and "New folder..." reaches the field the
// menu opened; a right-click on A/B copies without switching, the first one too; the list
// shows a saved entry and moves a row a wheel notch. Display cases: DisplaySuite.UnderXvfb of
// this suite runs them, but for the busy machine's, which the window-manager run has.
#include "host/EditorWindow.h"
#include "host/ModuleTest.h"
#include "host/PluginHost.h"
#include "host/ScreenProbes.h"
#include "support/BusyCores.h"
#include "support/MessagePump.h"
#include "support/PrivateDisplay.h"
#include "support/ProcessCacheFolder.h"
#include "support/SamePixels.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using korvale::test::brightness;
using korvale::test::darkestIn;
using korvale::test::EditorWindow;
using korvale::test::samePixels;

// A user's edit that changes the sound: the parameter moved to the other half of its range.
void moveToOtherHalf(juce::AudioProcessorParameter& parameter)
{
    parameter.setValueNotifyingHost(parameter.getValue() > 0.5f ? 0.2f : 0.8f);
}

// Design points both faceplates share (1160 x 329), besides the ones of host/ScreenProbes.h.
using korvale::test::firstPresetRow;
using korvale::test::lit;
using korvale::test::nextPageArrow;
using korvale::test::presetsIcon;
using korvale::test::presetsIconBar;
using korvale::test::saveIcon;
using korvale::test::saveIconBar;
using korvale::test::undoIcon;
const juce::Point<float> abButton { 605.0f, 181.0f };
const juce::Point<float> nextPreset { 701.0f, 40.0f };
const juce::Point<float> secondPresetRow { 600.0f, 78.0f };
const juce::Point<float> folderChoice { 520.0f, 91.0f };
const juce::Point<float> nameField { 600.0f, 66.0f };
// The underlines of the SAVE PRESET page's name and new-folder fields: darker while the field
// has the keyboard focus.
const juce::Rectangle<float> nameUnderline { 490.0f, 74.0f, 200.0f, 1.0f };
const juce::Rectangle<float> newFolderUnderline { 490.0f, 122.0f, 200.0f, 1.0f };
// Where the new-folder field's caption, "NEW", is drawn while the field shows.
const juce::Rectangle<float> newFolderCaption { 425.0f, 108.0f, 50.0f, 12.0f };
// Where the page title is drawn, left of the preset step arrows.
const juce::Rectangle<float> titleArea { 421.0f, 33.0f, 250.0f, 14.0f };
// On the header artwork, where the pointer lights nothing.
const juce::Point<float> awayFromControls { 250.0f, 12.0f };
// The menus open below their buttons, in rows of 16 units after a 2-unit border, at the
// editor's scale. The Save icon's: "Save over ..." and "Save As...".
const juce::Point<float> saveAsItem { 785.0f, 217.0f };
// Inside the Save icon's menu and the folder menu, where the faceplate or the screen is light
// without them.
const juce::Point<float> saveMenuProbe { 790.0f, 200.0f };
const juce::Point<float> folderMenuProbe { 520.0f, 131.0f };
// The A/B copy menu's only item, "Copy A to B", and a point the menu darkens.
const juce::Point<float> abCopyItem { 640.0f, 201.0f };
const juce::Point<float> abCopyMenuProbe { 600.0f, 205.0f };
// The PRESETS list: 111 units high, six rows of 17 shown. Its folder column's scroll thumb
// runs down x 546; the folder column marks the selected folder with an arrow at x 537-542,
// the entries column the current preset with a bar at x 556-558.
const juce::Rectangle<float> presetListArea { 421.0f, 53.0f, 310.0f, 111.0f };
constexpr int presetListShownRows = 6;
constexpr float folderThumbX = 546.5f;
const juce::Rectangle<float> selectedFolderArrows { 537.0f, 53.0f, 5.0f, 111.0f };
const juce::Rectangle<float> currentPresetBars { 556.0f, 53.0f, 2.0f, 111.0f };
const juce::Point<float> overFolderColumn { 470.0f, 100.0f };
// The folder menu's last item, "New folder...", after "User (top level)", the nine
// categories and two separators.
const juce::Point<float> newFolderItem { 600.0f, 290.0f };

struct PresetPageModule
{
    const char* name;
    const char* bundle;
    const char* extension;
    const char* parameterToMove;
};

std::vector<PresetPageModule> presetPageModules()
{
    std::vector<PresetPageModule> all { { "QN-01", QN01_VST3_BUNDLE, ".qn01preset", "ratio" } };
#ifdef QN02_VST3_BUNDLE
    all.push_back({ "QN-02", QN02_VST3_BUNDLE, ".qn02preset", "strike" });
#endif
    return all;
}

struct HostedEditor;
bool isOnB(const HostedEditor& hosted);

// A module loaded in a HOME of its own, its editor open in a window and painted.
struct HostedEditor
{
    explicit HostedEditor(const PresetPageModule& m) : module(m)
    {
        korvale::test::useProcessCacheFolder();
        juce::String error;
        host = korvale::test::PluginHost::load(m.bundle, error);
        if (host == nullptr)
        {
            ADD_FAILURE() << m.name << ": " << error;
            return;
        }
        window = std::make_unique<EditorWindow>(host->instance());
    }

    ~HostedEditor()
    {
        // The host's window finishes its last resize message before it goes.
        korvale::test::pumpPendingMessages(1000);
    }

    testing::AssertionResult shows() const
    {
        if (window == nullptr || ! window->isOpen())
            return testing::AssertionFailure() << (window != nullptr ? window->error() : "no module");
        // The backlit screen shows: the module's own window is mapped inside the host's.
        if (! window->waitUntil([this] { return brightness(window->pixelAt({ 577.0f, 150.0f })) > 0.6f; }))
            return testing::AssertionFailure() << "the editor never painted its screen";
        return testing::AssertionSuccess();
    }

    juce::File presetFolder() const
    {
        return home.path().getChildFile(".config/Korvale Audio").getChildFile(module.name).getChildFile("Presets");
    }

    // The preset file of that name in any folder (the save page starts in the current
    // preset's category), or a file that does not exist.
    juce::File presetFile(const juce::String& name) const
    {
        const auto found = presetFolder().findChildFiles(juce::File::findFiles, true, name + module.extension);
        return found.isEmpty() ? presetFolder().getChildFile(name + module.extension) : found.getFirst();
    }

    std::vector<float> values() const
    {
        std::vector<float> all;
        for (auto* parameter : host->instance().getParameters())
            all.push_back(parameter->getValue());
        return all;
    }

    // Saves the sound under name from the SAVE PRESET page, which the Save icon opens for a
    // preset without a file; the page then returns to PRESETS.
    testing::AssertionResult saveFirstPreset(const juce::String& name) const
    {
        window->click(saveIcon);
        if (! window->waitUntil([this] { return lit(*window, saveIconBar); }))
            return testing::AssertionFailure() << "SAVE PRESET did not open";
        window->typeText(name);
        window->pressKey("Return");
        if (! window->waitUntil([&] { return presetFile(name).existsAsFile(); }))
            return testing::AssertionFailure() << "nothing written";
        if (! window->waitUntil([this] { return ! lit(*window, saveIconBar); }))
            return testing::AssertionFailure() << "the page stayed";
        return testing::AssertionSuccess();
    }

    const PresetPageModule module; // a copy: callers may pass an element of a temporary list
    korvale::test::TemporaryHome home;
    std::unique_ptr<korvale::test::PluginHost> host;
    std::unique_ptr<EditorWindow> window;
};

bool isOnB(const HostedEditor& hosted)
{
    const auto state = korvale::test::pluginDocument(hosted.host->saveState());
    return state != nullptr && state->getIntAttribute("abSlot") == 1;
}

// Whether the state holds a stored sound for slot B (a copy or a switch stored one).
bool holdsSoundB(const HostedEditor& hosted)
{
    const auto state = korvale::test::pluginDocument(hosted.host->saveState());
    if (state == nullptr)
        return false;
    for (const auto* sound : state->getChildWithTagNameIterator("ABSound"))
        if (sound->getIntAttribute("slot", -1) == 1)
            return true;
    return false;
}

// Whether a text field's underline shows that it has the keyboard focus (full ink; 0.4 of it
// without the focus).
bool showsFocus(const EditorWindow& window, juce::Rectangle<float> underline)
{
    return darkestIn(window, underline) < 0.4f;
}

// Chooses a menu's item with the pointer: rests on it until the menu lights it, then clicks.
// A menu takes no click in its first moments, so the click is repeated until the menu goes
// (probe: a point the menu darkens).
testing::AssertionResult chooseWithThePointer(const EditorWindow& window, juce::Point<float> item,
                                              juce::Point<float> probe)
{
    const auto menuShows = [&] { return brightness(window.pixelAt(probe)) < 0.4f; };
    const auto unlit = window.pixelAt(item);
    window.moveTo(item);
    if (! window.waitUntil([&] { return window.pixelAt(item) != unlit; }))
        return testing::AssertionFailure() << "the item never lit";
    // (waitUntil asks once more after the last try: a click only while the menu shows)
    if (! window.waitUntil([&] {
            if (menuShows())
                window.click(item);
            return window.waitUntil([&] { return ! menuShows(); }, 1000);
        }))
        return testing::AssertionFailure() << "the menu took no click";
    return testing::AssertionSuccess();
}

// The folder column's first shown row, read from its scroll thumb, which is shown rows / all
// rows of the column high and moves (column height - thumb) / (all rows - shown rows) a row;
// -1 without a thumb.
int firstShownFolder(const EditorWindow& window)
{
    const auto shot = window.capture();
    const float s = window.scale();
    const int x = juce::roundToInt(folderThumbX * s);
    int top = -1;
    int dark = 0;
    for (int y = juce::roundToInt(presetListArea.getY() * s); y < juce::roundToInt(presetListArea.getBottom() * s); ++y)
    {
        if (brightness(shot.getPixelAt(x, y)) < 0.7f)
        {
            top = top < 0 ? y : top;
            ++dark;
        }
    }
    if (top < 0)
        return -1;
    const float column = presetListArea.getHeight();
    const float thumb = static_cast<float>(dark) / s;
    const int rows = juce::roundToInt(static_cast<float>(presetListShownRows) * column / thumb);
    const float offset = static_cast<float>(top) / s - presetListArea.getY();
    return juce::roundToInt(offset * static_cast<float>(rows - presetListShownRows) / (column - thumb));
}

// The list shows the current preset: its folder selected among the shown folders and its
// entry among the shown entries.
bool showsCurrentPreset(const EditorWindow& window)
{
    return darkestIn(window, selectedFolderArrows) < 0.4f && darkestIn(window, currentPresetBars) < 0.4f;
}

juce::Image shotOf(const EditorWindow& window, juce::Rectangle<float> design)
{
    const float s = window.scale();
    return window.capture().getClippedImage((design * s).getSmallestIntegerContainer());
}

// After action the title shows something else, and exactly what the page shows when it is
// entered afresh.
testing::AssertionResult titleFollows(const EditorWindow& window, const std::function<void()>& action)
{
    const auto before = shotOf(window, titleArea);
    action();
    window.moveTo(awayFromControls);
    if (! window.waitUntil([&] { return ! samePixels(shotOf(window, titleArea), before); }, 5000))
        return testing::AssertionFailure() << "the title kept what it showed before";
    const auto shown = shotOf(window, titleArea);
    window.click(presetsIcon);
    if (! window.waitUntil([&] { return ! lit(window, presetsIconBar); }))
        return testing::AssertionFailure() << "PRESETS did not close";
    window.click(presetsIcon);
    if (! window.waitUntil([&] { return lit(window, presetsIconBar); }))
        return testing::AssertionFailure() << "PRESETS did not open again";
    if (! window.waitUntil([&] { return samePixels(shotOf(window, titleArea), shown); }, 3000))
        return testing::AssertionFailure() << "the page entered afresh shows another title";
    return testing::AssertionSuccess();
}
} // namespace

TEST(OnDisplay, PresetsTitleFollowsStepsLoadsABSwitchesMovedControlsAndSaves)
{
    KORVALE_REQUIRE_DISPLAY();
    for (const auto& module : presetPageModules())
    {
        SCOPED_TRACE(module.name);
        HostedEditor hosted(module);
        ASSERT_TRUE(hosted.shows());
        auto& window = *hosted.window;
        window.click(presetsIcon);
        ASSERT_TRUE(window.waitUntil([&] { return lit(window, presetsIconBar); })) << "PRESETS did not open";

        auto* moved = hosted.host->parameter(module.parameterToMove);
        ASSERT_NE(moved, nullptr);
        const auto move = [moved] { moveToOtherHalf(*moved); };

        EXPECT_TRUE(titleFollows(window, [&] { window.click(nextPreset); })) << "a step";
        EXPECT_TRUE(titleFollows(window, [&] { window.click(secondPresetRow); })) << "a load from the list";
        // The first switch takes the sound along to B; changed there, A is the preset again.
        window.click(abButton);
        ASSERT_TRUE(window.waitUntil([&] { return isOnB(hosted); })) << "B did not become live";
        EXPECT_TRUE(titleFollows(window, move)) << "a moved control";
        EXPECT_TRUE(titleFollows(window, [&] { window.click(abButton); })) << "an A/B switch";

        ASSERT_TRUE(hosted.saveFirstPreset("Mine"));
        EXPECT_TRUE(titleFollows(window, move)) << "a moved control after a save";
        const auto saved = hosted.presetFile("Mine").loadFileAsString();
        EXPECT_TRUE(titleFollows(window, [&] {
            window.click(saveIcon);
            window.pressKey("Down"); // "Save over"
            window.pressKey("Return");
        })) << "a save over the preset";
        EXPECT_NE(hosted.presetFile("Mine").loadFileAsString(), saved);
    }
}

// The first click of a double-click on a preset row loads the preset; the double-click itself
// shows the sound's page without loading it again, so one Undo restores the sound before.
TEST(OnDisplay, QN01DoubleClickLoadIsOneUndoAway)
{
    KORVALE_REQUIRE_DISPLAY();
    HostedEditor hosted(presetPageModules().front());
    ASSERT_TRUE(hosted.shows());
    auto& window = *hosted.window;
    const auto before = hosted.values();

    window.click(presetsIcon);
    ASSERT_TRUE(window.waitUntil([&] { return lit(window, presetsIconBar); })) << "PRESETS did not open";
    window.doubleClick(firstPresetRow);
    ASSERT_TRUE(window.waitUntil([&] { return ! lit(window, presetsIconBar); })) << "DYNAMICS did not open";
    EXPECT_NE(hosted.values(), before) << "the preset moved no parameter";

    // The click shield takes clicks for a moment after the load: the page arrow is clicked
    // until a click gets through and turns the page; then one click on Undo.
    const auto pageIn = [&] {
        const auto state = korvale::test::pluginDocument(hosted.host->saveState());
        return state != nullptr ? state->getIntAttribute("editorPage", -1) : -1;
    };
    ASSERT_TRUE(window.waitUntil([&] { return pageIn() == 1; })) << "the DYNAMICS page is not stored";
    bool turned = false;
    ASSERT_TRUE(window.waitUntil([&] {
        if (! turned)
            window.click(nextPageArrow);
        turned = window.waitUntil([&] { return pageIn() != 1; }, 300);
        return turned;
    })) << "the page never turned";
    window.click(undoIcon);
    EXPECT_TRUE(window.waitUntil([&] { return hosted.values() == before; })) << "one undo did not restore the sound";
}

// Types into the fields menus open: the name after "Save As..." chosen with the pointer in the
// Save icon's menu, then a folder's name after "New folder..." in the folder menu, then after a
// click on the name field a new name there; each typing must reach its field, as the preset
// and the folder written show. With waitForFocus the keys go once the field shows the focus,
// else as soon as the menu's reply has shown the field, however late the focus settles.
testing::AssertionResult typeIntoFieldsMenusOpen(const HostedEditor& hosted, bool waitForFocus)
{
    auto& window = *hosted.window;
    // shown: the reply has shown the field (the page's icon lit, the field's caption drawn).
    const auto ready = [&](juce::Rectangle<float> underline, const std::function<bool()>& shown) {
        return window.waitUntil([&] { return waitForFocus ? showsFocus(window, underline) : shown(); });
    };
    const auto savePageShown = [&] { return lit(window, saveIconBar); };
    const auto newFolderCaptionShown = [&] { return darkestIn(window, newFolderCaption) < 0.7f; };
    const auto menuShows = [&](juce::Point<float> probe) {
        return window.waitUntil([&] { return brightness(window.pixelAt(probe)) < 0.4f; });
    };

    window.click(saveIcon);
    if (! menuShows(saveMenuProbe))
        return testing::AssertionFailure() << "no menu";
    if (! chooseWithThePointer(window, saveAsItem, saveMenuProbe))
        return testing::AssertionFailure() << "Save As... was not chosen";
    if (! ready(nameUnderline, savePageShown))
        return testing::AssertionFailure() << "the name field did not show or has no focus";
    window.typeText("Second");
    window.pressKey("Return");
    if (! window.waitUntil([&] { return hosted.presetFile("Second").existsAsFile(); }))
        return testing::AssertionFailure() << "typing after Save As... wrote nothing";

    window.click(saveIcon);
    if (! menuShows(saveMenuProbe))
        return testing::AssertionFailure() << "no menu the second time";
    if (! chooseWithThePointer(window, saveAsItem, saveMenuProbe))
        return testing::AssertionFailure() << "Save As... was not chosen the second time";
    if (! window.waitUntil([&] { return lit(window, saveIconBar); }))
        return testing::AssertionFailure() << "SAVE PRESET did not open";
    window.click(folderChoice);
    if (! menuShows(folderMenuProbe))
        return testing::AssertionFailure() << "no folder menu";
    if (! chooseWithThePointer(window, newFolderItem, folderMenuProbe))
        return testing::AssertionFailure() << "New folder... was not chosen";
    if (! ready(newFolderUnderline, newFolderCaptionShown))
        return testing::AssertionFailure() << "the new folder field did not show or has no focus";
    window.typeText("Fresh");
    window.click(nameField);
    if (! window.waitUntil([&] { return showsFocus(window, nameUnderline); }))
        return testing::AssertionFailure() << "the clicked name field has no focus";
    window.pressKey("a", true);
    window.typeText("Third");
    window.pressKey("Return");
    const auto folder = hosted.presetFolder().getChildFile("Fresh");
    if (! window.waitUntil([&] { return folder.isDirectory(); }))
        return testing::AssertionFailure()
               << "typing after New folder... made no folder "
               << hosted.presetFolder().findChildFiles(juce::File::findDirectories, true).size() << " folders";
    if (! window.waitUntil(
            [&] { return folder.getChildFile("Third" + juce::String(hosted.module.extension)).existsAsFile(); }))
        return testing::AssertionFailure() << "typing after a click on the name field did not name the preset";
    return testing::AssertionSuccess();
}

// Keys typed after a menu opened a text field go to that field, once it shows the focus.
TEST(OnDisplay, TypedKeysReachTheFieldAMenuOpened)
{
    KORVALE_REQUIRE_DISPLAY();
    for (const auto& module : presetPageModules())
    {
        SCOPED_TRACE(module.name);
        HostedEditor hosted(module);
        ASSERT_TRUE(hosted.shows());
        ASSERT_TRUE(hosted.saveFirstPreset("First"));
        EXPECT_TRUE(typeIntoFieldsMenusOpen(hosted, true));
    }
}

// Keys typed as soon as a menu's reply shows its field reach that field, however late the
// window system's focus comes back; on a busy machine (every core kept busy twice over) the
// focus comes back late and in any order, so the trials are repeated there.
namespace
{
void typeRightAfterMenus(int trialsPerModule)
{
    for (const auto& module : presetPageModules())
    {
        for (int trial = 0; trial < trialsPerModule; ++trial)
        {
            SCOPED_TRACE(testing::Message() << module.name << ", trial " << trial);
            HostedEditor hosted(module);
            ASSERT_TRUE(hosted.shows());
            ASSERT_TRUE(hosted.saveFirstPreset("First"));
            EXPECT_TRUE(typeIntoFieldsMenusOpen(hosted, false));
        }
    }
}
} // namespace

TEST(OnDisplay, TypedKeysRightAfterAMenuReachTheFieldItOpened)
{
    KORVALE_REQUIRE_DISPLAY();
    typeRightAfterMenus(1);
}

// Run by the window-manager display run only (it loads the machine for about a minute).
TEST(OnDisplay, TypedKeysRightAfterAMenuReachTheFieldItOpenedOnABusyMachine)
{
    KORVALE_REQUIRE_DISPLAY();
    const korvale::test::BusyCores busy;
    SCOPED_TRACE(testing::Message() << busy.threadCount() << " busy threads");
    typeRightAfterMenus(4);
}

// A right-click on A/B copies the live slot to the other one and never switches, the first
// time too (the first press also gives the button the keyboard focus). QN-01 asks first with
// its copy menu. Whether the release switched shows once a later click has been handled.
TEST(OnDisplay, FirstRightClickOnABCopiesWithoutSwitching)
{
    KORVALE_REQUIRE_DISPLAY();
    for (const auto& module : presetPageModules())
    {
        SCOPED_TRACE(module.name);
        HostedEditor hosted(module);
        ASSERT_TRUE(hosted.shows());
        auto& window = *hosted.window;
        auto* moved = hosted.host->parameter(module.parameterToMove);
        ASSERT_NE(moved, nullptr);
        moveToOtherHalf(*moved);
        ASSERT_FALSE(holdsSoundB(hosted));

        window.rightClick(abButton);
        if (juce::String(module.name) == "QN-01")
        {
            ASSERT_TRUE(window.waitUntil([&] { return brightness(window.pixelAt(abCopyMenuProbe)) < 0.4f; }))
                << "no copy menu";
            ASSERT_TRUE(chooseWithThePointer(window, abCopyItem, abCopyMenuProbe)) << "Copy A to B";
        }
        ASSERT_TRUE(window.waitUntil([&] { return holdsSoundB(hosted); })) << "nothing copied to B";
        window.click(presetsIcon);
        ASSERT_TRUE(window.waitUntil([&] { return lit(window, presetsIconBar); })) << "PRESETS did not open";
        EXPECT_FALSE(isOnB(hosted)) << "the right-click switched to B";
    }
}

// After a save the list shows the saved entry, wherever the list was; a notch of the wheel
// moves the list one row, from every start, however many notches came before.
TEST(OnDisplay, PresetListShowsASavedEntryAndMovesOneRowANotch)
{
    KORVALE_REQUIRE_DISPLAY();
    for (const auto& module : presetPageModules())
    {
        SCOPED_TRACE(module.name);
        HostedEditor hosted(module);
        ASSERT_TRUE(hosted.shows());
        auto& window = *hosted.window;
        ASSERT_TRUE(hosted.saveFirstPreset("Mine"));
        window.moveTo(overFolderColumn);
        ASSERT_TRUE(window.waitUntil([&] { return showsCurrentPreset(window); })) << "the saved entry is not shown";
        // The factory folders, the user folder and their headers, and "Open file...".
        const int lastTop = firstShownFolder(window);
        ASSERT_GE(lastTop, 6);

        struct Turn
        {
            int start;
            int notches;
        };
        const Turn turns[] = { { 0, 1 },  { 0, 2 },  { 1, 2 },  { 2, 3 },  { 3, 2 },  { 5, 1 },
                               { 6, -3 }, { 4, -2 }, { 3, -3 }, { 1, -1 }, { 0, 10 }, { lastTop, -10 } };
        for (const auto& turn : turns)
        {
            SCOPED_TRACE(testing::Message() << "from row " << turn.start << ", " << turn.notches << " notches");
            // To the top, which the list cannot pass, then down to the start a notch at a time.
            window.turnWheel(overFolderColumn, -lastTop - 2);
            ASSERT_TRUE(window.waitUntil([&] { return firstShownFolder(window) == 0; })) << firstShownFolder(window);
            for (int row = 1; row <= turn.start; ++row)
            {
                window.turnWheel(overFolderColumn, 1);
                ASSERT_TRUE(window.waitUntil([&] { return firstShownFolder(window) == row; }))
                    << "one notch from row " << row - 1 << " showed row " << firstShownFolder(window);
            }
            window.turnWheel(overFolderColumn, turn.notches);
            const int expected = juce::jlimit(0, lastTop, turn.start + turn.notches);
            ASSERT_TRUE(window.waitUntil([&] { return firstShownFolder(window) == expected; }))
                << "showed row " << firstShownFolder(window) << " instead of " << expected;
        }

        // At the top the user folder is out of sight; a save brings its entry back.
        window.turnWheel(overFolderColumn, -lastTop - 2);
        ASSERT_TRUE(window.waitUntil([&] { return firstShownFolder(window) == 0; }));
        ASSERT_FALSE(showsCurrentPreset(window));
        window.click(saveIcon);
        ASSERT_TRUE(window.waitUntil([&] { return brightness(window.pixelAt(saveMenuProbe)) < 0.4f; })) << "no menu";
        ASSERT_TRUE(chooseWithThePointer(window, saveAsItem, saveMenuProbe)) << "Save As...";
        ASSERT_TRUE(window.waitUntil([&] { return showsFocus(window, nameUnderline); })) << "no name field";
        window.pressKey("a", true);
        window.typeText("Mine Again");
        window.pressKey("Return");
        ASSERT_TRUE(window.waitUntil([&] { return hosted.presetFile("Mine Again").existsAsFile(); }));
        window.moveTo(overFolderColumn);
        EXPECT_TRUE(window.waitUntil([&] { return showsCurrentPreset(window); })) << "the saved entry is not shown";
    }
}
