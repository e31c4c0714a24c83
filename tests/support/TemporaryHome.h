#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

namespace korvale::test
{
// Points HOME at a fresh empty folder for the life of the object, so a test sees an empty
// ~/.config of its own even when test processes run in parallel; removes it afterwards.
class TemporaryHome
{
public:
    TemporaryHome()
        : previous(juce::SystemStats::getEnvironmentVariable("HOME", {})),
          folder(juce::File::getSpecialLocation(juce::File::tempDirectory)
                     .getNonexistentChildFile("korvale-home", {}, false))
    {
        folder.createDirectory();
        ::setenv("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryHome()
    {
        ::setenv("HOME", previous.toRawUTF8(), 1);
        folder.deleteRecursively(false);
    }

    const juce::File& path() const { return folder; }

private:
    juce::String previous;
    juce::File folder;

    JUCE_DECLARE_NON_COPYABLE(TemporaryHome)
};
} // namespace korvale::test
