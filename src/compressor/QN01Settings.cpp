#include "compressor/QN01Processor.h"

#include "shared/SettingsFile.h"

#include <cmath>

namespace
{
// Levels in dBFS the VU meter can show as 0 VU, in search order; the first is the fallback.
constexpr float vuReferences[] = { -18.0f, -14.0f, -10.0f, -8.0f };
constexpr double vuSnapTolerance = 0.001;
constexpr double defaultWindowSize = 1.0;
} // namespace

std::unique_ptr<juce::PropertiesFile> QN01Processor::openSettingsFile()
{
    return korvale::openSettingsFile("QN-01");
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
    if (const float known = editorScale.load(); known > 0.0f)
        return known;

    const auto settings = openSettingsFile();
    const float scale = korvale::snapWindowScale(settings->getDoubleValue(korvale::windowSizeKey, defaultWindowSize));
    editorScale.exchange(scale);
    return scale;
}

void QN01Processor::writeWindowSizeSetting(float scale)
{
    const auto settings = openSettingsFile();
    settings->setValue(korvale::windowSizeKey, korvale::snapWindowScale(scale));
    settings->saveIfNeeded();
}
