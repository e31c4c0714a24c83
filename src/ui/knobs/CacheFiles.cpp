/*
 * Locates the shared knob cache folder, writes zlib-compressed cache files through a temporary
 * file, and turns reference bytes into a short hash key for naming cached data.
 */
#include "ui/knobs/CacheFiles.h"

#include "shared/PlatformFolders.h"

namespace qn01::knob
{
juce::File knobCacheFolder()
{
    return korvale::localApplicationDataFolder().getChildFile("Korvale Audio/Knob Cache");
}

bool writeCompressedFileAtomically(const juce::File& target, int compressionLevel,
                                   const std::function<bool(juce::OutputStream&)>& writeContent)
{
    // The content callback's result is passed on, so a partial write counts as failure.
    return korvale::writeViaTemporaryFile(target, [&](juce::OutputStream& file) {
        juce::GZIPCompressorOutputStream zlib(file, compressionLevel);
        const bool complete = writeContent(zlib);
        zlib.flush(); // finishes the zlib stream
        return complete;
    });
}

juce::String cacheKeyOf(const void* data, size_t numBytes)
{
    // Hashing the hex text makes the key depend on every byte; numBytes is narrowed to int here.
    const auto text = juce::String::toHexString(data, (int) numBytes, 0);
    return juce::String::toHexString(text.hashCode64());
}
} // namespace qn01::knob
