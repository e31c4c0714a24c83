#pragma once

#include "shared/ResourceTable.h"

// The QN-01 module's embedded resources (factory presets, typefaces, faceplate artwork).
namespace qn01::resources
{
// The module's resource tables, as the resource generator wrote them; korvale::findModuleResource
// searches them.
const korvale::ResourceTable& table();
} // namespace qn01::resources
