#pragma once

// Preset browsing and saving as both editors run them, in one place: PresetBrowserPage (the
// PRESETS page, loading, stepping, the file dialog) and PresetSavePage (the Save icon and the
// SAVE PRESET page) own their widgets and flows; an editor hands them its processor's answers
// (presetActionsFor(processor)) and turns their outcomes into its own messages. The pieces
// they are built from (rows, menus, the save form, the dialogs) are tested on their own.
#include "ui/editor/PresetActions.h"
#include "ui/editor/PresetBrowserPage.h"
#include "ui/editor/PresetFileDialogs.h"
#include "ui/editor/PresetMenus.h"
#include "ui/editor/PresetRows.h"
#include "ui/editor/PresetSaveForm.h"
#include "ui/editor/PresetSavePage.h"
