#pragma once

#include "support/TemporaryFolder.h"

#include <cstdlib>

namespace korvale::test
{
// Points HOME at a fresh empty folder for the life of the object, so a test sees an empty
// ~/.config of its own even when test processes run in parallel; removes it afterwards.
class TemporaryHome
{
public:
    TemporaryHome() : previous(juce::SystemStats::getEnvironmentVariable("HOME", {}))
    {
        ::setenv("HOME", folder.path().getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryHome() { ::setenv("HOME", previous.toRawUTF8(), 1); }

    const juce::File& path() const { return folder.path(); }

private:
    juce::String previous;
    TemporaryFolder folder { "korvale-home" };

    JUCE_DECLARE_NON_COPYABLE(TemporaryHome)
};
} // namespace korvale::test
