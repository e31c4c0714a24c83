/*
 * Finds a module's embedded resource by identifier or original file name through its parallel
 * tables, and reads table entries by index within bounds.
 */
#include "shared/ResourceTable.h"

#include <cstring>

namespace korvale
{
ResourceBytes findResource(const ResourceTable& table, const char* identifierOrFileName)
{
    // A null or empty name, or a table without a lookup, gives an empty ResourceBytes.
    if (identifierOrFileName == nullptr || *identifierOrFileName == 0 || table.getNamedResource == nullptr)
        return {};

    for (int i = 0; i < table.count; ++i)
    {
        if (std::strcmp(table.identifiers[i], identifierOrFileName) == 0
            || std::strcmp(table.fileNames[i], identifierOrFileName) == 0)
        {
            ResourceBytes bytes;
            // The lookup is always asked by identifier, even when the match was on the file name.
            bytes.data = table.getNamedResource(table.identifiers[i], bytes.size);
            return bytes;
        }
    }

    return {};
}

const char* resourceIdentifier(const ResourceTable& table, int index)
{
    return index >= 0 && index < table.count ? table.identifiers[index] : nullptr;
}

const char* resourceFileName(const ResourceTable& table, int index)
{
    return index >= 0 && index < table.count ? table.fileNames[index] : nullptr;
}
} // namespace korvale
