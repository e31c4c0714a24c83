#include "transient-shaper/QN02Resources.h"

#include <BinaryData.h>

#include <juce_core/juce_core.h>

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
    return juce::isPositiveAndBelow(index, count()) ? table().identifiers[index] : nullptr;
}

const char* originalFileName(int index)
{
    return juce::isPositiveAndBelow(index, count()) ? table().fileNames[index] : nullptr;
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
