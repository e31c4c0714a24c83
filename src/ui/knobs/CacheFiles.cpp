#include "ui/knobs/CacheFiles.h"

#include "shared/PlatformFolders.h"

namespace qn01::knob
{
namespace
{
// Buffer of the file stream under the compressor.
constexpr size_t fileBufferBytes = 16384;
// Hex digits of a juce::Uuid in a temporary's name.
constexpr int uuidDigits = 32;
} // namespace

const juce::RelativeTime staleTemporaryAge = juce::RelativeTime::minutes(10.0);

juce::File knobCacheFolder()
{
    return korvale::localApplicationDataFolder().getChildFile("Korvale Audio/Knob Cache");
}

juce::File temporarySiblingFor(const juce::File& target)
{
    return target.getSiblingFile(target.getFileName() + "-" + juce::Uuid().toString() + ".tmp");
}

bool writeCompressedFileAtomically(const juce::File& target, int compressionLevel,
                                   const std::function<bool(juce::OutputStream&)>& writeContent)
{
    const auto temporary = temporarySiblingFor(target);
    bool complete = false;

    {
        juce::FileOutputStream file(temporary, fileBufferBytes);

        if (! file.openedOk())
            return false;

        {
            juce::GZIPCompressorOutputStream zlib(file, compressionLevel);
            complete = writeContent(zlib);
            zlib.flush(); // finishes the zlib stream
        }

        file.flush();
        complete = complete && file.getStatus().wasOk() && temporary.getSize() == file.getPosition();
    }

    // A rename replaces the target in one step: readers see the old file or the new one.
    if (complete && temporary.replaceFileIn(target))
        return true;

    temporary.deleteFile();
    return false;
}

void removeStaleTemporaries(const juce::File& folder, const juce::String& targetPattern)
{
    const auto cutOff = juce::Time::getCurrentTime() - staleTemporaryAge;

    for (const auto& file : folder.findChildFiles(juce::File::findFiles, false, targetPattern + "-*.tmp"))
    {
        const auto name = file.getFileNameWithoutExtension();
        const auto uuid = name.fromLastOccurrenceOf("-", false, false);

        // Only our own naming: the target's name, "-", a uuid's 32 hex digits, ".tmp".
        if (uuid.length() != uuidDigits || ! uuid.containsOnly("0123456789abcdef"))
            continue;

        if (file.getLastModificationTime() < cutOff)
            file.deleteFile();
    }
}

juce::String cacheKeyOf(const void* data, size_t numBytes)
{
    const auto text = juce::String::toHexString(data, (int) numBytes, 0);
    return juce::String::toHexString(text.hashCode64());
}
} // namespace qn01::knob
