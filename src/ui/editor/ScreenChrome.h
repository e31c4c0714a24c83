#pragma once

#include "ui/editor/EditorLink.h"
#include "ui/editor/HoverTooltips.h"
#include "ui/editor/ReadoutLine.h"
#include "ui/screen/ScreenButtons.h"
#include "ui/screen/ScreenControls.h"
#include "ui/screen/ScreenTextButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

class RackLookAndFeel;

namespace qn01
{
struct HelpTable;

// What stands between a name and its value on the readout line ("THRESHOLD   -20.0 dB").
inline const juce::String readoutGap { "   " };

// Calls its function on a double-click of the component it listens to.
struct DoubleClick : juce::MouseListener
{
    std::function<void()> function;
    void mouseDoubleClick(const juce::MouseEvent&) override;
};

// The screen's chrome both editors have: page arrows and marks, the lock, the five icons and
// A/B on the footer line, the readout line with its value entry, the ABOUT page's window-size
// choice and links, and the tooltip window (while the pointer is over the editor). Built,
// named, placed and wired here; the editor gives its names, help table and processor, and
// answers the hooks below with what only it knows. The widgets are the editor's own children (added at construction), so the screen's
// overlay renders them with the page. Message thread only.
class ScreenChrome
{
public:
    // Screen pages as both editors number them: 0-3 the main pages the processor keeps.
    static constexpr int mainPageCount = 4;
    static constexpr int presetsPage = 4;
    static constexpr int aboutPage = 5;
    static constexpr int savePage = 6;

    // What differs between the editors' chromes.
    struct Names
    {
        juce::String previousPage; // the page arrows' names and titles
        juce::String nextPage;
        std::array<const char*, mainPageCount> pageMarks; // nav marks of the main pages
        juce::String readout;                             // the readout line's name
        juce::String valueEntry;                          // the value entry's name
        const char* productKey;                           // the product's key in the manual's address
    };

    // What the editor does when the chrome asks.
    struct Hooks
    {
        std::function<void(int page)> showPage; // a mark, an arrow or the Presets or About icon
        std::function<void()> save;             // the Save icon
        std::function<void()> undo;
        std::function<void()> redo;
        std::function<void(const juce::String& text)> showMessage; // on the readout line, the editor's way
        std::function<void()> copyAB;                              // a right click on A/B
        std::function<void()> openValueEntry;                      // a double-click on the readout
        std::function<void()> commitValueEntry;                    // value entry's text was entered
        std::function<void()> showWindowSizeMenu;                  // the window-size choice
    };

    ScreenChrome(juce::Component& editor, const RackLookAndFeel& lookAndFeel, const HelpTable& help, const Names& names,
                 EditorLink link);
    ~ScreenChrome();

    Hooks hooks;

    // The page shown and the last main page shown (0 at first).
    int page = 0;
    int lastMainPage = 0;

    static int clampedPage(int page);
    // Makes page (clamped) the one shown: a main page becomes the last one and the processor's
    // stored page; its mark or icon is lit; the ABOUT widgets show on ABOUT; the lock comes to
    // the front (it overlaps the pages' top right corner).
    void showPage(int newPage);
    // Where an arrow leads: the next or previous main page around, from any other page back
    // to the last main page.
    int pageAfterStep(int delta) const;
    // The Presets and About icons: their page, or back to the last main page from it.
    int pageToggled(int target) const;
    bool isLocked() const { return lockButton.getToggleState(); }

    // One pass of the timer: the lock, undo and redo and the A/B slot follow the processor.
    // Returns the page the processor stores when a main page shows and it differs (a restored
    // state moves the editor), else -1.
    int followProcessor();

    // The A/B button shows slot, repainted only when that changed.
    void showABSlot(int slot);

    // Opens the value entry over the readout with value in it, selected and focused for typing.
    void showValueEntry(const juce::String& value);

    // First thing in the editor's destructor: an open value entry commits while the editor's
    // controls still exist, then the hooks go. The chrome outlives the controls declared after
    // it, and a focused value entry would otherwise commit into them as it is destroyed.
    void release();

    qn01::screen::ArrowButton previousPageButton;
    qn01::screen::ArrowButton nextPageButton;
    std::array<std::unique_ptr<qn01::screen::NavMark>, mainPageCount> navMarks;
    qn01::screen::LockButton lockButton;
    qn01::screen::IconButton undoButton;
    qn01::screen::IconButton redoButton;
    qn01::screen::IconButton saveButton;
    qn01::screen::IconButton presetsButton;
    qn01::screen::IconButton aboutButton;
    qn01::screen::ABButton abButton;
    ReadoutLabel readout;
    juce::Label valueEntry;
    DoubleClick doubleClick;
    qn01::screen::ScreenChoice windowSizeChoice { "Window size", "WINDOW SIZE" };
    qn01::screen::ScreenLink manualLink;
    qn01::screen::ScreenLink noticesLink;
    qn01::screen::ScreenLink supportLink;
    HoverTooltips tooltips;

    // The processor's answers the editor bound it to (the follow step reads them too).
    const EditorLink& processorLink() const noexcept { return link; }

private:
    void buildNavigation(const HelpTable& help, const Names& names);
    void buildIconRow(const RackLookAndFeel& lookAndFeel, const HelpTable& help);
    void buildReadout(const RackLookAndFeel& lookAndFeel, const HelpTable& help);
    void buildAboutPage(const RackLookAndFeel& lookAndFeel, const HelpTable& help);

    juce::Component& editor;
    EditorLink link;

    JUCE_DECLARE_NON_COPYABLE(ScreenChrome)
};
} // namespace qn01
