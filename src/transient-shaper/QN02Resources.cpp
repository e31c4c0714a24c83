#include "transient-shaper/QN02Resources.h"

#include "shared/ResourceTable.h"

#include <BinaryData.h>

#include <juce_core/juce_core.h>

namespace qn02::resources
{
namespace
{
const korvale::ResourceTable table { BinaryData::namedResourceList, BinaryData::originalFilenames,
                                     BinaryData::namedResourceListSize, BinaryData::getNamedResource };
} // namespace

int count()
{
    return table.count;
}

const char* identifier(int index)
{
    return juce::isPositiveAndBelow(index, count()) ? table.identifiers[index] : nullptr;
}

const char* originalFileName(int index)
{
    return juce::isPositiveAndBelow(index, count()) ? table.fileNames[index] : nullptr;
}

korvale::ResourceBytes find(const char* identifierOrFileName)
{
    return korvale::findResource(table, identifierOrFileName);
}
} // namespace qn02::resources

korvale::ResourceBytes korvale::findModuleResource(const char* identifierOrFileName)
{
    return qn02::resources::find(identifierOrFileName);
}
