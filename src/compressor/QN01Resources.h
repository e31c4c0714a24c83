#pragma once

#include "shared/ResourceTable.h"

// The QN-01 module's embedded resources (factory presets, typefaces, faceplate artwork).
namespace qn01::resources
{
// The module's resource tables, as the resource generator wrote them.
const korvale::ResourceTable& table();

int count();

// Identifier and original file name of resource index (0 <= index < count()), else null.
const char* identifier(int index);
const char* originalFileName(int index);

// By identifier or, failing that, by original file name.
korvale::ResourceBytes find(const char* identifierOrFileName);
} // namespace qn01::resources
