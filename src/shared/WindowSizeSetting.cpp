#include "shared/WindowSizeSetting.h"

#include "shared/SettingsFile.h"

namespace korvale
{
namespace
{
// Window scale when the settings file has none (text that is not a number reads as 0, then 1).
constexpr double defaultWindowSize = 1.0;
} // namespace

float readWindowSizeSetting(const juce::String& productName)
{
    const auto settings = openSettingsFile(productName);
    return snapWindowScale(settings->getDoubleValue(windowSizeKey, defaultWindowSize));
}

float knownOrStoredWindowSize(std::atomic<float>& known, const juce::String& productName)
{
    if (const float scale = known.load(); scale > 0.0f)
        return scale;

    const float scale = readWindowSizeSetting(productName);
    known.exchange(scale);
    return scale;
}

void writeWindowSizeSetting(const juce::String& productName, float scale)
{
    const auto settings = openSettingsFile(productName);
    settings->setValue(windowSizeKey, snapWindowScale(scale));
    settings->saveIfNeeded();
}
} // namespace korvale
