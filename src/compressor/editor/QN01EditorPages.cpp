// Which screen page shows, and how pages change.
#include "compressor/editor/QN01Editor.h"
#include "compressor/editor/QN01EditorLayout.h"

namespace layout = qn01::editorLayout;

// Every visibility test below uses the clamped page rather than newPage, and each view is switched
// on or off on every call, so the views of the previous page are hidden without tracking what it
// was.
void QN01Editor::setPage(int newPage)
{
    const int page = qn01::ScreenChrome::clampedPage(newPage);
    presetSavePage.showOnPage(page == savePage);

    dynamicsView.setVisible(page == dynamicsPage);
    safetyClipToggle.setVisible(page == meterPage);
    vuReferenceChoice.setVisible(page == meterPage);
    for (juce::Component* child :
         std::initializer_list<juce::Component*> { &linkSetting, &smoothPeakToggle, &listenToggle, &slopeChoice })
        child->setVisible(page == sidechainPage);
    driveCompToggle.setVisible(page == characterPage);
    // toFront(false) raises the drive-comp toggle above its siblings, including colourView that
    // shares the CHARACTER page, without taking keyboard focus.
    if (page == characterPage)
        driveCompToggle.toFront(false);
    colourView.setVisible(page == characterPage);
    presetBrowser.showOnPage(page == presetsPage);

    chrome.showPage(page);
    // The preset list is rebuilt each time the PRESETS page is entered, after chrome has switched
    // to it.
    if (page == presetsPage)
        presetBrowser.refreshPresetList();

    // Only the bezel is repainted, because the page views and painted pages all sit inside it.
    repaint(ScreenLayout::bezel);
}

void QN01Editor::stepPage(int delta)
{
    // chrome works out the target page, and setPage then applies visibility for it.
    setPage(chrome.pageAfterStep(delta));
}

void QN01Editor::togglePage(int pageToToggle)
{
    setPage(chrome.pageToggled(pageToToggle));
}

void QN01Editor::setPageIfUnlocked(int newPage)
{
    // While the screen is locked, the current page stays and the call does nothing.
    if (! chrome.isLocked())
        setPage(newPage);
}

void QN01Editor::focusControl(size_t knob)
{
    jassert(knob < knobCount);
    showControlReadout(knob);
    // The readout is written first, then the page comes from knobPages, which is indexed in the
    // same order as knobCentres.
    setPageIfUnlocked(layout::knobPages[knob]);
}
