#pragma once

#include "support/TemporaryFolder.h"

#include <cstdlib>

namespace korvale::test
{
// Points XDG_CACHE_HOME at one fresh folder for the whole test program (made on the first
// call, removed at exit), so editors built by many tests trace the gain raster and render
// knob bodies once per program, and never into a real user's cache. Call it before the first
// editor or look-and-feel is made (a fixture's SetUp); a TemporaryHome per test does not touch it.
inline const juce::File& useProcessCacheFolder()
{
    static const TemporaryFolder folder { "korvale-cache" };
    static const bool pointed = ::setenv("XDG_CACHE_HOME", folder.path().getFullPathName().toRawUTF8(), 1) == 0;
    juce::ignoreUnused(pointed);
    return folder.path();
}
} // namespace korvale::test
