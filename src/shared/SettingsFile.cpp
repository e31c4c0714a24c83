/*
 * Opens a product's settings file at a per-platform location and snaps stored window scales to the
 * allowed set.
 */
#include "shared/SettingsFile.h"

#include "shared/PlatformFolders.h"

#include <cmath>

namespace korvale
{
const char* const windowSizeKey = "windowSize";

namespace
{
constexpr float defaultWindowScale = 1.0f;
} // namespace

std::unique_ptr<juce::PropertiesFile> openSettingsFile(const juce::String& productName)
{
    juce::PropertiesFile::Options options;
    options.applicationName = productName;
    options.folderName = "Korvale Audio/" + productName;
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Application Support";

#if JUCE_LINUX || JUCE_BSD
    // Linux and BSD name the file explicitly inside companyUserFolder instead of leaving the
    // location to the options.
    const auto file = companyUserFolder(productName).getChildFile(productName + options.filenameSuffix);
    return std::make_unique<juce::PropertiesFile>(file, options);
#else
    return std::make_unique<juce::PropertiesFile>(options);
#endif
}

float snapWindowScale(double scale)
{
    // The first allowed scale within the tolerance wins: 1.2504 gives 1.25, while 1.3 matches none
    // and falls back to 1.
    for (const float allowed : windowScales)
        if (std::abs(scale - static_cast<double>(allowed)) < windowScaleTolerance)
            return allowed;

    return defaultWindowScale;
}
} // namespace korvale
