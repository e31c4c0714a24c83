#pragma once

#include <juce_core/juce_core.h>

// The committed artwork the modules embed, read from the resource folder (next to the
// typefaces the kit suite already finds).
namespace screentest
{
inline juce::MemoryBlock artworkFile(const char* module, const char* name)
{
    juce::MemoryBlock data;
    juce::File(KORVALE_FONT_DIR).getSiblingFile(module).getChildFile("artwork").getChildFile(name).loadFileAsData(data);
    return data;
}

inline int sizeOf(const juce::MemoryBlock& block)
{
    return static_cast<int>(block.getSize());
}
} // namespace screentest
