#include "shared/SettingsFile.h"

#include "shared/PlatformFolders.h"

#include <cmath>

namespace korvale
{
const char* const windowSizeKey = "windowSize";

namespace
{
constexpr float windowScales[] = { 0.75f, 1.0f, 1.25f, 1.5f, 2.0f };
constexpr float defaultWindowScale = 1.0f;
// How close a stored scale must be to an allowed one to count as it.
constexpr double snapTolerance = 0.001;
} // namespace

std::unique_ptr<juce::PropertiesFile> openSettingsFile(const juce::String& productName)
{
    juce::PropertiesFile::Options options;
    options.applicationName = productName;
    options.folderName = "Korvale Audio/" + productName;
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Application Support";

   #if JUCE_LINUX || JUCE_BSD
    const auto file = companyUserFolder(productName).getChildFile(productName + options.filenameSuffix);
    return std::make_unique<juce::PropertiesFile>(file, options);
   #else
    return std::make_unique<juce::PropertiesFile>(options);
   #endif
}

float snapWindowScale(double scale)
{
    for (const float allowed : windowScales)
        if (std::abs(scale - static_cast<double>(allowed)) < snapTolerance)
            return allowed;

    return defaultWindowScale;
}
} // namespace korvale
