#pragma once

#include "shared/ModuleResources.h"

namespace korvale
{
// One module's embedded resources as the resource generator lays them out: parallel tables of
// identifiers and original file names in resource order, and the generated lookup by name.
struct ResourceTable
{
    const char* const* identifiers = nullptr;
    const char* const* fileNames = nullptr;
    int count = 0;
    const char* (*getNamedResource)(const char* identifier, int& size) = nullptr;
};

// The resource whose identifier or, failing that, original file name is exactly name. The
// generated lookup matches on a hash of the name alone, so the name is confirmed first.
ResourceBytes findResource(const ResourceTable& table, const char* identifierOrFileName);

// Identifier and original file name of resource index (0 <= index < table.count), else null.
const char* resourceIdentifier(const ResourceTable& table, int index);
const char* resourceFileName(const ResourceTable& table, int index);
} // namespace korvale
