/*
 * Builds and runs the PRESETS page. The constructor adds the list, the click shield and the step
 * buttons as hidden children of the editor and fills the list, and showOnPage decides visibility.
 * Each successful load (list row, step or file) ends in showPresetLoadedMessage, which refreshes
 * the list and reports through tell; a failure reports the processor's error instead. Double-click
 * and file loads also switch to pageAfterLoad behind the click shield. presets is the index space
 * shared by the list rows and onPresetChosen, so refreshPresetList has to run after anything that
 * changes the processor's list.
 */
#include "ui/editor/PresetBrowserPage.h"

#include "ui/editor/HelpTable.h"
#include "ui/editor/ScreenChrome.h"
#include "ui/kit/RackLookAndFeel.h"
#include "ui/screen/ScreenLayout.h"
#include "ui/screen/ScreenText.h"

namespace qn01
{
namespace
{
// The click shield stays this much beyond the system's double-click time.
constexpr int shieldExtraMs = 100;
} // namespace

PresetBrowserPage::PresetBrowserPage(juce::Component& owner, ScreenChrome& screenChrome, RackLookAndFeel& lookAndFeel,
                                     const HelpTable& help, PresetActions presetActions, PresetFileKind fileKind,
                                     int pageShownAfterLoad)
    : editor(owner),
      chrome(screenChrome),
      actions(std::move(presetActions)),
      kind(std::move(fileKind)),
      pageAfterLoad(pageShownAfterLoad)
{
    presetList.rowFont = lookAndFeel.monoFont(13.5125f);
    presetList.headerFont = lookAndFeel.monoFont(10.35f);
    presetList.setBounds(ScreenLayout::presetList);
    presetList.onChoose = [this](int index, bool activated) { onPresetChosen(index, activated); };
    // addChildComponent leaves the list hidden until showOnPage makes it visible.
    editor.addChildComponent(presetList);
    // The shield spans the whole bezel so it can cover the lock as well as the page.
    clickShield.setBounds(ScreenLayout::bezel);
    editor.addChildComponent(clickShield);

    previousPresetButton.setBounds(ScreenLayout::previousPreset);
    nextPresetButton.setBounds(ScreenLayout::nextPreset);
    for (auto* step : { &previousPresetButton, &nextPresetButton })
    {
        // Next steps +1 and previous -1, the direction onPresetStep passes on to actions.step.
        const int direction = step == &nextPresetButton ? 1 : -1;
        step->onClick = [this, direction] { onPresetStep(direction); };
        // The tooltip is looked up by the button's name, e.g. "Next preset".
        step->setTooltip(findHelpText(help, step->getName()));
        editor.addChildComponent(*step);
    }
    // Filled at construction so the rows are already there when the page is first shown.
    refreshPresetList();
}

void PresetBrowserPage::showOnPage(bool onPresetsPage)
{
    for (juce::Component* child :
         std::initializer_list<juce::Component*> { &presetList, &previousPresetButton, &nextPresetButton })
        child->setVisible(onPresetsPage);
}

void PresetBrowserPage::tell(const PresetOutcome& outcome) const
{
    if (report)
        report(outcome);
}

void PresetBrowserPage::refreshPresetList()
{
    presets = actions.list();
    showPresetRows(presetList, presets, actions.current());
}

juce::String PresetBrowserPage::getPresetDisplayName() const
{
    return presetDisplayName(actions.current().name, actions.modified());
}

void PresetBrowserPage::paintTitle(juce::Graphics& g, const RackLookAndFeel& lookAndFeel) const
{
    drawPageTitle(g, lookAndFeel, "PRESETS  /  " + getPresetDisplayName());
}

bool PresetBrowserPage::titleChanged()
{
    // The timer repaints the title area only when this returns true, so the name is rebuilt from
    // actions on every check but drawn only on a change.
    return presetTitle.follow(getPresetDisplayName());
}

void PresetBrowserPage::onPresetChosen(int index, bool activated)
{
    // A negative index is the "Open file..." row, which opens the load dialog rather than the save
    // one.
    if (index < 0)
    {
        launchPresetFileChooser(false);
        return;
    }
    // Ignores an index past the copy's end, e.g. 5 when presets holds 5 entries.
    if (index >= presets.size())
        return;

    const auto entry = presets.getReference(index);
    // When activationLoads says the first click of this double-click already loaded the entry,
    // only the page changes and nothing loads twice.
    if (activated && ! activationLoads(entry, actions.current(), actions.modified()))
    {
        showDynamicsAfterLoad();
        return;
    }

    juce::String error;
    int limited = 0;
    // limited is filled with the number of values the loader clamped and travels on the loaded
    // message.
    if (! actions.load(entry, error, &limited))
    {
        tell({ PresetOutcome::Kind::failed, {}, 0, error, {} });
        return;
    }
    showPresetLoadedMessage(limited);
    if (activated)
        showDynamicsAfterLoad();
}

void PresetBrowserPage::onPresetStep(int direction)
{
    juce::String error;
    // step returns the loaded entry's index or -1; only the sign is used here, and since no clamp
    // count is returned the message gets 0.
    if (actions.step(direction, error) < 0)
    {
        tell({ PresetOutcome::Kind::failed, {}, 0, error, {} });
        return;
    }
    showPresetLoadedMessage(0);
}

void PresetBrowserPage::loadPresetFromFile(const juce::File& file)
{
    juce::String error;
    int limited = 0;
    if (! actions.loadFile(file, error, &limited))
    {
        tell({ PresetOutcome::Kind::failed, {}, 0, error, {} });
        return;
    }
    showPresetLoadedMessage(limited);
    // A file load always opens pageAfterLoad, unlike a single click on a list row.
    showDynamicsAfterLoad();
}

void PresetBrowserPage::showPresetLoadedMessage(int limitedCount)
{
    // The list is refreshed first so that the marked row and the reported name both follow the
    // preset just loaded.
    refreshPresetList();
    tell({ PresetOutcome::Kind::loaded, actions.current().name, limitedCount, {}, {} });
}

void PresetBrowserPage::showDynamicsAfterLoad()
{
    // In front after the page change, which brings the lock forward: the shield covers the
    // whole screen, lock included, until the double-click is over.
    clickShield.setVisible(true);
    if (chrome.hooks.showPage)
        chrome.hooks.showPage(pageAfterLoad);
    clickShield.toFront(false);
    // Hidden again after the system's double-click time plus 100 ms, e.g. 400 + 100 = 500 ms when
    // that time is 400 ms.
    juce::Timer::callAfterDelay(juce::MouseEvent::getDoubleClickTimeout() + shieldExtraMs, clickShield.hideLater);
}

void PresetBrowserPage::writePresetFile(const juce::File& file)
{
    juce::String error;
    if (! actions.write(file, error))
    {
        tell({ PresetOutcome::Kind::failed, {}, 0, error, {} });
        return;
    }
    // Refreshed so a newly saved file appears in the list and is marked current.
    refreshPresetList();
    tell({ PresetOutcome::Kind::saved, actions.current().name, 0, {}, file });
}

void PresetBrowserPage::launchPresetFileChooser(bool save)
{
    const auto launch = qn01::launchPresetFileChooser(
        editor, activeChooser, save, actions.userFolder(), kind,
        [this](const juce::File& file, bool saving) { onFileChooserResult(file, saving); });
    // alreadyOpen is passed over silently: the open dialog stays and nothing is reported.
    if (launch == ChooserLaunch::cannotCreateFolder)
        tell({ PresetOutcome::Kind::cannotCreateFolder, {}, 0, {}, {} });
}

void PresetBrowserPage::onFileChooserResult(const juce::File& file, bool save)
{
    // askReplace keeps its default alert, so a save whose extension was corrected onto an existing
    // file asks before writePresetFile runs.
    PresetFileHandlers handlers;
    handlers.load = [this](const juce::File& chosen) { loadPresetFromFile(chosen); };
    handlers.write = [this](const juce::File& target) { writePresetFile(target); };
    handlePresetFileResult(editor, file, save, kind, handlers);
}
} // namespace qn01
