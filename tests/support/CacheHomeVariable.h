#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

namespace korvale::test
{
// Points XDG_CACHE_HOME, where the modules keep their knob cache, at folder for the life of the
// object, and back at what it was (or unset) afterwards.
class CacheHomeVariable
{
public:
    explicit CacheHomeVariable(const juce::File& folder)
        : previous(juce::SystemStats::getEnvironmentVariable("XDG_CACHE_HOME", {}))
    {
        ::setenv("XDG_CACHE_HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~CacheHomeVariable()
    {
        if (previous.isEmpty())
            ::unsetenv("XDG_CACHE_HOME");
        else
            ::setenv("XDG_CACHE_HOME", previous.toRawUTF8(), 1);
    }

private:
    juce::String previous;

    JUCE_DECLARE_NON_COPYABLE(CacheHomeVariable)
};
} // namespace korvale::test
