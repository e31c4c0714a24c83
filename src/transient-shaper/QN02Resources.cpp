#include "transient-shaper/QN02Resources.h"

#include <BinaryData.h>

namespace qn02::resources
{
const korvale::ResourceTable& table()
{
    static const korvale::ResourceTable resources { BinaryData::namedResourceList, BinaryData::originalFilenames,
                                                    BinaryData::namedResourceListSize, BinaryData::getNamedResource };
    return resources;
}

int count()
{
    return table().count;
}

const char* identifier(int index)
{
    return korvale::resourceIdentifier(table(), index);
}

const char* originalFileName(int index)
{
    return korvale::resourceFileName(table(), index);
}

korvale::ResourceBytes find(const char* identifierOrFileName)
{
    return korvale::findResource(table(), identifierOrFileName);
}
} // namespace qn02::resources

korvale::ResourceBytes korvale::findModuleResource(const char* identifierOrFileName)
{
    return qn02::resources::find(identifierOrFileName);
}
