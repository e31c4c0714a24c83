/*
 * Connects QN02Processor's settings file and its stored editor window scale to the shared korvale
 * settings helpers, all keyed by the one product name below.
 */
#include "transient-shaper/QN02Processor.h"

#include "shared/SettingsFile.h"
#include "shared/WindowSizeSetting.h"

namespace
{
// Names the settings file: "QN-02.settings" in "Korvale Audio/QN-02".
const char* const settingsProductName = "QN-02";
} // namespace

std::unique_ptr<juce::PropertiesFile> QN02Processor::openSettingsFile()
{
    return korvale::openSettingsFile(settingsProductName);
}

float QN02Processor::getEditorScale()
{
    return korvale::knownOrStoredWindowSize(editorScale, settingsProductName);
}

void QN02Processor::writeWindowSizeSetting(float scale)
{
    korvale::writeWindowSizeSetting(settingsProductName, scale);
}
