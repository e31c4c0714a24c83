/*
 * Ties the settings file, the stored window size and the VU reference snapping to the product name
 * QN-01 and to the shared settings helpers.
 */
#include "compressor/QN01Processor.h"

#include "shared/SettingsFile.h"
#include "shared/WindowSizeSetting.h"

#include <cmath>

namespace
{
constexpr double vuSnapTolerance = 0.001;

// Names the settings file: "QN-01.settings" in "Korvale Audio/QN-01".
const char* const settingsProductName = "QN-01";
} // namespace

std::unique_ptr<juce::PropertiesFile> QN01Processor::openSettingsFile()
{
    return korvale::openSettingsFile(settingsProductName);
}

float QN01Processor::snapVuReference(double dBFS)
{
    // Returns the listed level within 0.001 of dBFS, so a value that drifted slightly in storage
    // still matches. Anything further from every listed level falls back to the first one.
    for (const float reference : QN01Processor::vuReferenceLevels)
        if (std::abs(dBFS - static_cast<double>(reference)) < vuSnapTolerance)
            return reference;

    return QN01Processor::vuReferenceLevels[0];
}

float QN01Processor::getEditorScale()
{
    // The known scale when there is one, else the one stored in the settings file.
    return korvale::knownOrStoredWindowSize(editorScale, settingsProductName);
}

void QN01Processor::writeWindowSizeSetting(float scale)
{
    korvale::writeWindowSizeSetting(settingsProductName, scale);
}
