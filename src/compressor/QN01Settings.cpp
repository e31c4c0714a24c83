#include "compressor/QN01Processor.h"

#include "shared/SettingsFile.h"
#include "shared/WindowSizeSetting.h"

#include <cmath>

namespace
{
// Levels in dBFS the VU meter can show as 0 VU, in search order; the first is the fallback.
constexpr float vuReferences[] = { -18.0f, -14.0f, -10.0f, -8.0f };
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
    for (const float reference : vuReferences)
        if (std::abs(dBFS - static_cast<double>(reference)) < vuSnapTolerance)
            return reference;

    return vuReferences[0];
}

float QN01Processor::getEditorScale()
{
    return korvale::knownOrStoredWindowSize(editorScale, settingsProductName);
}

void QN01Processor::writeWindowSizeSetting(float scale)
{
    korvale::writeWindowSizeSetting(settingsProductName, scale);
}
