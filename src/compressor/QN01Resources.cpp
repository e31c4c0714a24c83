/*
 * Builds the module's resource table from the generated BinaryData lists and answers the shared
 * resource lookup from that table.
 */
#include "compressor/QN01Resources.h"

#include <BinaryData.h>

namespace qn01::resources
{
const korvale::ResourceTable& table()
{
    // A function-local static, built on the first call and shared by every call after.
    static const korvale::ResourceTable resources { BinaryData::namedResourceList, BinaryData::originalFilenames,
                                                    BinaryData::namedResourceListSize, BinaryData::getNamedResource };
    return resources;
}
} // namespace qn01::resources

korvale::ResourceBytes korvale::findModuleResource(const char* identifierOrFileName)
{
    return korvale::findResource(qn01::resources::table(), identifierOrFileName);
}
