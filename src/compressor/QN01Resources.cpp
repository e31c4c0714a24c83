#include "compressor/QN01Resources.h"

#include <BinaryData.h>

#include <cstring>

namespace qn01::resources
{
int count()
{
    return BinaryData::namedResourceListSize;
}

const char* identifier(int index)
{
    return juce::isPositiveAndBelow(index, count()) ? BinaryData::namedResourceList[index] : nullptr;
}

const char* originalFileName(int index)
{
    return juce::isPositiveAndBelow(index, count()) ? BinaryData::originalFilenames[index] : nullptr;
}

korvale::ResourceBytes find(const char* identifierOrFileName)
{
    if (identifierOrFileName == nullptr || *identifierOrFileName == 0)
        return {};

    // The generated lookup matches on a hash of the name alone, so confirm the name first.
    for (int i = 0; i < count(); ++i)
    {
        if (std::strcmp(BinaryData::namedResourceList[i], identifierOrFileName) == 0
            || std::strcmp(BinaryData::originalFilenames[i], identifierOrFileName) == 0)
        {
            korvale::ResourceBytes bytes;
            bytes.data = BinaryData::getNamedResource(BinaryData::namedResourceList[i], bytes.size);
            return bytes;
        }
    }

    return {};
}
} // namespace qn01::resources

korvale::ResourceBytes korvale::findModuleResource(const char* identifierOrFileName)
{
    return qn01::resources::find(identifierOrFileName);
}
