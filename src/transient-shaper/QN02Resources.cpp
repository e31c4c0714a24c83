/*
 * Wraps the embedded binary data in a korvale::ResourceTable and answers findModuleResource
 * lookups, by identifier or file name, from that table.
 */
#include "transient-shaper/QN02Resources.h"

#include <BinaryData.h>

namespace qn02::resources
{
const korvale::ResourceTable& table()
{
    // A function-local static: built on the first call and shared by every later lookup.
    static const korvale::ResourceTable resources { BinaryData::namedResourceList, BinaryData::originalFilenames,
                                                    BinaryData::namedResourceListSize, BinaryData::getNamedResource };
    return resources;
}
} // namespace qn02::resources

korvale::ResourceBytes korvale::findModuleResource(const char* identifierOrFileName)
{
    return korvale::findResource(qn02::resources::table(), identifierOrFileName);
}
