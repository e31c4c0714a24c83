#pragma once

namespace korvale
{
// Bytes embedded in a module; data is null and size 0 when there is no such resource.
struct ResourceBytes
{
    const char* data = nullptr;
    int size = 0;
};

// The resource of the module this code is compiled into, found by its identifier
// ("GeistMonoRegular_ttf") or by its original file name ("GeistMono-Regular.ttf"). Shared
// code (the UI kit) reaches resources only through this; each module defines it once over
// its own resource tables, so a module never sees another module's resources.
ResourceBytes findModuleResource(const char* identifierOrFileName);
} // namespace korvale
