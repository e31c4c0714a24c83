// Which screen page shows, and how pages change.
#include "compressor/editor/QN01Editor.h"
#include "compressor/editor/QN01EditorLayout.h"

#include <algorithm>

namespace layout = qn01::editorLayout;

void QN01Editor::setPage(int newPage)
{
    const int previousPage = page;
    page = std::clamp(newPage, meterPage, savePage);
    // A replace the user was asked about is no longer armed once the save page is left.
    if (previousPage == savePage && page != savePage)
        saveForm.leave();

    const bool saving = page == savePage;
    for (juce::Component* child :
         std::initializer_list<juce::Component*> { &nameField, &folderChoice, &saveAction, &cancelAction })
        child->setVisible(saving);
    newFolderField.setVisible(saving && saveForm.newFolderMode);

    if (page < mainPageCount)
    {
        lastMainPage = page;
        processor.editorPage.exchange(page);
    }

    for (size_t i = 0; i < navMarks.size(); ++i)
        if (auto* mark = dynamic_cast<qn01::screen::InkButton*>(navMarks[i].get()))
        {
            mark->lit = page == static_cast<int>(i);
            mark->repaint();
        }

    presetsButton.lit = page == presetsPage;
    aboutButton.lit = page == aboutPage;
    saveButton.lit = page == savePage;
    for (auto* icon : { &presetsButton, &aboutButton, &saveButton })
        icon->repaint();

    dynamicsView.setVisible(page == dynamicsPage);
    safetyClipToggle.setVisible(page == meterPage);
    vuReferenceChoice.setVisible(page == meterPage);
    for (juce::Component* child :
         std::initializer_list<juce::Component*> { &linkSetting, &smoothPeakToggle, &listenToggle, &slopeChoice })
        child->setVisible(page == sidechainPage);
    driveCompToggle.setVisible(page == characterPage);
    if (page == characterPage)
        driveCompToggle.toFront(false);
    for (juce::Component* child :
         std::initializer_list<juce::Component*> { &windowSizeChoice, &manualLink, &noticesLink, &supportLink })
        child->setVisible(page == aboutPage);
    colourView.setVisible(page == characterPage);
    lockButton.toFront(false);
    for (juce::Component* child :
         std::initializer_list<juce::Component*> { &presetList, &previousPresetButton, &nextPresetButton })
        child->setVisible(page == presetsPage);

    if (page == presetsPage)
        refreshPresetList();

    repaint(ScreenLayout::bezel);
}

void QN01Editor::stepPage(int delta)
{
    if (page < mainPageCount)
        setPage(((page + delta) % mainPageCount + mainPageCount) % mainPageCount);
    else
        setPage(lastMainPage);
}

void QN01Editor::togglePage(int pageToToggle)
{
    setPage(page == pageToToggle ? lastMainPage : pageToToggle);
}

void QN01Editor::setPageIfUnlocked(int newPage)
{
    if (! lockButton.getToggleState())
        setPage(newPage);
}

void QN01Editor::focusControl(size_t knob)
{
    jassert(knob < knobCount);
    showControlReadout(knob);
    setPageIfUnlocked(layout::knobPages[knob]);
}
