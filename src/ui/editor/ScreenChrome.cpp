#include "ui/editor/ScreenChrome.h"

#include "ui/editor/AboutLinks.h"
#include "ui/editor/EditorIcons.h"
#include "ui/editor/HelpTable.h"
#include "ui/editor/MakerLinks.h"
#include "ui/kit/RackLookAndFeel.h"
#include "ui/kit/RackPalette.h"
#include "ui/screen/ScreenLayout.h"
#include "ui/screen/WindowRefocus.h"

namespace qn01
{
namespace
{
// Tooltips wait this long under a still pointer.
constexpr int tooltipDelayMs = 700;
} // namespace

void DoubleClick::mouseDoubleClick(const juce::MouseEvent&)
{
    if (function)
        function();
}

ScreenChrome::ScreenChrome(juce::Component& owner, const RackLookAndFeel& lookAndFeel, const HelpTable& help,
                           const Names& names, EditorLink processorLink)
    : previousPageButton(names.previousPage, false),
      nextPageButton(names.nextPage, true),
      undoButton("Undo", makeUndoIcon(), true),
      redoButton("Redo", makeRedoIcon(), true),
      saveButton("Save", makeSaveIcon(), true),
      presetsButton("Presets", makeListIcon(), true),
      aboutButton("About", makeInfoIcon(), true),
      readout(names.readout),
      valueEntry(names.valueEntry),
      manualLink("Manual", "MANUAL", makeManualUrl(names.productKey)),
      noticesLink("Notices", "NOTICES", makeNoticesUrl()),
      supportLink("Support", "SUPPORT", makeSupportUrl()),
      tooltips(owner, tooltipDelayMs),
      editor(owner),
      link(std::move(processorLink))
{
    buildNavigation(help, names);
    buildIconRow(lookAndFeel, help);
    buildReadout(lookAndFeel, help);
    buildAboutPage(lookAndFeel, help);
}

ScreenChrome::~ScreenChrome()
{
    readout.removeMouseListener(&doubleClick);
}

void ScreenChrome::buildNavigation(const HelpTable& help, const Names& names)
{
    for (std::size_t i = 0; i < navMarks.size(); ++i)
    {
        const juce::String name(names.pageMarks[i]);
        auto mark = std::make_unique<screen::NavMark>(name);
        mark->setTooltip("Show the " + name.toLowerCase().replaceCharacter('_', ' ') + " page.");
        mark->setBounds(ScreenLayout::firstNavMark.translated(ScreenLayout::navMarkStep * static_cast<int>(i), 0));
        mark->onClick = [this, i] {
            if (hooks.showPage)
                hooks.showPage(static_cast<int>(i));
        };
        editor.addAndMakeVisible(*mark);
        navMarks[i] = std::move(mark);
    }

    previousPageButton.setBounds(ScreenLayout::previousPage);
    nextPageButton.setBounds(ScreenLayout::nextPage);
    for (auto* arrow : { &previousPageButton, &nextPageButton })
    {
        const int delta = arrow == &nextPageButton ? 1 : -1;
        arrow->onClick = [this, delta] {
            if (hooks.showPage)
                hooks.showPage(pageAfterStep(delta));
        };
        editor.addAndMakeVisible(*arrow);
    }

    lockButton.setBounds(ScreenLayout::lock);
    lockButton.setToggleState(link.editorPageLocked.load(), juce::dontSendNotification);
    lockButton.setTooltip(findHelpText(help, "Screen lock"));
    lockButton.onClick = [this] {
        link.editorPageLocked.exchange(lockButton.getToggleState());
        editor.repaint();
    };
    editor.addAndMakeVisible(lockButton);
}

void ScreenChrome::buildIconRow(const RackLookAndFeel& lookAndFeel, const HelpTable& help)
{
    screen::IconButton* const icons[] = { &aboutButton, &presetsButton, &saveButton, &redoButton, &undoButton };
    for (std::size_t i = 0; i < ScreenLayout::iconX.size(); ++i)
    {
        icons[i]->setBounds(ScreenLayout::iconX[i], ScreenLayout::iconY, ScreenLayout::iconSize,
                            ScreenLayout::iconSize);
        icons[i]->setTooltip(findHelpText(help, icons[i]->getName()));
        editor.addAndMakeVisible(*icons[i]);
    }
    undoButton.onClick = [this] {
        if (hooks.undo)
            hooks.undo();
    };
    redoButton.onClick = [this] {
        if (hooks.redo)
            hooks.redo();
    };
    saveButton.onClick = [this] {
        if (hooks.save)
            hooks.save();
    };
    for (auto* icon : { &presetsButton, &aboutButton })
    {
        const int target = icon == &presetsButton ? presetsPage : aboutPage;
        icon->onClick = [this, target] {
            if (hooks.showPage)
                hooks.showPage(pageToggled(target));
        };
    }

    abButton.font = lookAndFeel.monoFont(11.0f);
    abButton.setBounds(ScreenLayout::abButton);
    abButton.setTooltip(findHelpText(help, "A/B"));
    abButton.shownSlot = link.abSlot();
    abButton.onClick = [this] {
        link.switchAB();
        showABSlot(link.abSlot());
        if (hooks.showMessage)
            hooks.showMessage("COMPARE" + readoutGap + (abButton.shownSlot == 0 ? "A" : "B"));
    };
    abButton.onRightClick = [this] {
        if (hooks.copyAB)
            hooks.copyAB();
    };
    editor.addAndMakeVisible(abButton);
}

void ScreenChrome::buildReadout(const RackLookAndFeel& lookAndFeel, const HelpTable& help)
{
    // The readout and the value entry share one rectangle on the screen's footer line.
    for (auto* label : std::initializer_list<juce::Label*> { &readout, &valueEntry })
    {
        label->setFont(lookAndFeel.monoFont(12.5f));
        label->setColour(juce::Label::textColourId, RackPalette::screenInk);
        label->setJustificationType(juce::Justification::centredLeft);
        label->setBorderSize({});
        label->setBounds(ScreenLayout::readout);
        label->setTooltip(findHelpText(help, "Value readout"));
    }
    // Texts keep clear of the A/B button; a message naming a preset is fitted to what is left
    // (readoutMessageWithName).
    readout.setBorderSize({ 0, 0, 0, ReadoutLabel::gapBeforeNeighbour });
    editor.addAndMakeVisible(readout);
    doubleClick.function = [this] {
        if (hooks.openValueEntry)
            hooks.openValueEntry();
    };
    readout.addMouseListener(&doubleClick, false);

    valueEntry.setColour(juce::Label::textWhenEditingColourId, RackPalette::screenInk);
    valueEntry.setColour(juce::Label::backgroundWhenEditingColourId, RackPalette::screenLight);
    valueEntry.setColour(juce::TextEditor::highlightColourId, RackPalette::screenInk.withAlpha(0.2f));
    valueEntry.setColour(juce::Label::outlineWhenEditingColourId, juce::Colours::transparentBlack);
    valueEntry.setColour(juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    // Opened by the editor (a double-click, a right click on a control), never by one click;
    // leaving it commits what was typed.
    valueEntry.setEditable(false, true, false);
    valueEntry.onTextChange = [this] {
        if (hooks.commitValueEntry)
            hooks.commitValueEntry();
    };
    valueEntry.onEditorHide = [this] { valueEntry.setVisible(false); };
    editor.addChildComponent(valueEntry);
}

void ScreenChrome::buildAboutPage(const RackLookAndFeel& lookAndFeel, const HelpTable& help)
{
    windowSizeChoice.font = lookAndFeel.monoFont(9.5f);
    windowSizeChoice.setTooltip(findHelpText(help, "Window size"));
    windowSizeChoice.setBounds(ScreenLayout::windowSizeChoice);
    windowSizeChoice.onClick = [this] {
        if (hooks.showWindowSizeMenu)
            hooks.showWindowSizeMenu();
    };
    editor.addChildComponent(windowSizeChoice);

    for (auto* aboutLink : { &manualLink, &noticesLink, &supportLink })
    {
        aboutLink->font = lookAndFeel.monoFont(9.5f);
        aboutLink->setTooltip(findHelpText(help, aboutLink->getName()));
        editor.addChildComponent(aboutLink);
    }
    placeAboutLinks({ &manualLink, &noticesLink, &supportLink });
}

int ScreenChrome::clampedPage(int newPage)
{
    return juce::jlimit(0, savePage, newPage);
}

void ScreenChrome::showPage(int newPage)
{
    page = clampedPage(newPage);
    if (page < mainPageCount)
    {
        lastMainPage = page;
        link.editorPage.store(page);
    }

    for (std::size_t i = 0; i < navMarks.size(); ++i)
    {
        navMarks[i]->lit = page == static_cast<int>(i);
        navMarks[i]->repaint();
    }
    presetsButton.lit = page == presetsPage;
    aboutButton.lit = page == aboutPage;
    saveButton.lit = page == savePage;
    for (auto* icon : { &presetsButton, &aboutButton, &saveButton })
        icon->repaint();

    for (juce::Component* child :
         std::initializer_list<juce::Component*> { &windowSizeChoice, &manualLink, &noticesLink, &supportLink })
        child->setVisible(page == aboutPage);
    lockButton.toFront(false);
}

int ScreenChrome::pageAfterStep(int delta) const
{
    if (page >= mainPageCount)
        return lastMainPage;
    return ((page + delta) % mainPageCount + mainPageCount) % mainPageCount;
}

int ScreenChrome::pageToggled(int target) const
{
    return page == target ? lastMainPage : target;
}

void ScreenChrome::showABSlot(int slot)
{
    if (abButton.shownSlot == slot)
        return;
    abButton.shownSlot = slot;
    abButton.repaint();
}

void ScreenChrome::showValueEntry(const juce::String& value)
{
    valueEntry.setText(value, juce::dontSendNotification);
    valueEntry.setVisible(true);
    valueEntry.toFront(false);
    valueEntry.showEditor();
    if (auto* field = valueEntry.getCurrentTextEditor())
        qn01::screen::keepFocusThroughWindowRefocus(*field);
}

void ScreenChrome::release()
{
    valueEntry.hideEditor(false);
    hooks = {};
}

int ScreenChrome::followProcessor()
{
    const bool locked = link.editorPageLocked.load();
    if (lockButton.getToggleState() != locked)
        lockButton.setToggleState(locked, juce::dontSendNotification);
    undoButton.setEnabled(link.undoManager.canUndo());
    redoButton.setEnabled(link.undoManager.canRedo());
    showABSlot(link.abSlot());

    const int storedPage = link.editorPage.load();
    return page < mainPageCount && storedPage != page ? storedPage : -1;
}
} // namespace qn01
