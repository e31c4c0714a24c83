#include "shared/TemporaryFileWrite.h"

#include <cstring>

namespace korvale
{
namespace
{
// Hex digits of a juce::Uuid in a temporary's name.
constexpr int uuidDigits = 32;
const char* const temporaryEnding = ".tmp";
} // namespace

const juce::RelativeTime staleTemporaryAge = juce::RelativeTime::minutes(10.0);

juce::File temporarySiblingFor(const juce::File& target)
{
    return target.getSiblingFile(target.getFileName() + "-" + juce::Uuid().toString() + temporaryEnding);
}

bool writeViaTemporaryFile(const juce::File& target, const std::function<bool(juce::OutputStream&)>& write)
{
    if (target == juce::File() || target.isDirectory())
        return false;

    const auto temporary = temporarySiblingFor(target);
    bool written = false;

    {
        juce::FileOutputStream stream(temporary);

        // A fresh Uuid names a file that does not exist yet: the stream starts it empty.
        if (stream.openedOk() && stream.getPosition() == 0)
        {
            written = write(stream);
            // Moves the bytes to the disk (fsync, FlushFileBuffers) before the rename makes
            // them the target, so the rename can never land ahead of the content.
            stream.flush();
            written = written && stream.getStatus().wasOk();
        }
    }

    if (written && temporary.replaceFileIn(target))
        return true;

    temporary.deleteFile();
    return false;
}

bool writeViaTemporaryFile(const juce::File& target, const void* data, size_t numBytes)
{
    return writeViaTemporaryFile(
        target, [data, numBytes](juce::OutputStream& stream) { return numBytes == 0 || stream.write(data, numBytes); });
}

bool isTemporaryOf(const juce::String& fileName, const juce::String& targetPattern)
{
    if (! fileName.endsWith(temporaryEnding))
        return false;

    const auto stem = fileName.dropLastCharacters(static_cast<int>(std::strlen(temporaryEnding)));
    const auto uuid = stem.fromLastOccurrenceOf("-", false, false);
    const auto target = stem.upToLastOccurrenceOf("-", false, false);

    return uuid.length() == uuidDigits && uuid.containsOnly("0123456789abcdef") && target.length() < stem.length()
           && target.matchesWildcard(targetPattern, ! juce::File::areFileNamesCaseSensitive());
}

bool isStaleTemporary(juce::Time modified)
{
    return modified < juce::Time::getCurrentTime() - staleTemporaryAge;
}

void removeStaleTemporaries(const juce::File& folder, const juce::String& targetPattern)
{
    for (const auto& entry :
         juce::RangedDirectoryIterator(folder, false, targetPattern + "-*" + temporaryEnding, juce::File::findFiles))
        if (isTemporaryOf(entry.getFile().getFileName(), targetPattern)
            && isStaleTemporary(entry.getModificationTime()))
            entry.getFile().deleteFile();
}
} // namespace korvale
