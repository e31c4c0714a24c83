// The preset browser and save flow of the screen. For now the browser and the save form only
// open and close; loading, stepping and saving come with the preset pages.
#include "transient-shaper/editor/QN02RackPanel.h"

void QN02RackPanel::refreshPresetList() {}

void QN02RackPanel::onPresetRowChosen(int, bool) {}

void QN02RackPanel::onPresetStep(qn01::screen::StepButton&) {}

void QN02RackPanel::onPresetNameChanged() {}

void QN02RackPanel::onSaveAction() {}

void QN02RackPanel::onSaveClicked()
{
    setPage(currentPage == savePresetPage ? lastMainPage : savePresetPage);
}

void QN02RackPanel::onFolderChoice() {}
