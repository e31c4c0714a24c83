#pragma once

#include "support/TemporaryFolder.h"

#include <cstdlib>

namespace korvale::test
{
// Points $XDG_CACHE_HOME at one temporary folder for the rest of the test process, so the
// knob caches (gain raster, knob bodies) are built once per process and reused by every
// editor the process opens afterwards, never in a real user's cache.
inline void useProcessCacheFolder()
{
    static const TemporaryFolder folder { "korvale-knob-cache" };
    ::setenv("XDG_CACHE_HOME", folder.path().getFullPathName().toRawUTF8(), 1);
}
} // namespace korvale::test
