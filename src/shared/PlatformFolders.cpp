/*
 * Resolves per-user folders through JUCE's special locations, with one platform split. Outside
 * Windows, the cache folder follows XDG_CACHE_HOME and otherwise falls back to .cache in the home
 * directory. companyUserFolder nests a fixed company folder and then the product's name under the
 * application-data folder.
 */
#include "shared/PlatformFolders.h"

namespace korvale
{
namespace
{
const char* const companyFolderName = "Korvale Audio";
}

juce::File userApplicationDataFolder()
{
    return juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory);
}

juce::File localApplicationDataFolder()
{
#if JUCE_WINDOWS
    return juce::File::getSpecialLocation(juce::File::windowsLocalAppData);
#else
    // Only an absolute XDG_CACHE_HOME counts; a relative one is to be ignored.
    const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable("XDG_CACHE_HOME", {});

    if (fromEnvironment.isNotEmpty() && juce::File::isAbsolutePath(fromEnvironment))
        return juce::File(fromEnvironment);

    // The path is returned whether or not it exists; nothing here creates folders.
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(".cache");
#endif
}

juce::File companyUserFolder(const juce::String& productFolderName)
{
    // getChildFile only builds the path, so neither level is created here.
    return userApplicationDataFolder().getChildFile(companyFolderName).getChildFile(productFolderName);
}
} // namespace korvale
