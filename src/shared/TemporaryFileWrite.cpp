#include "shared/TemporaryFileWrite.h"

namespace korvale
{
juce::File temporarySiblingFor(const juce::File& target)
{
    return target.getSiblingFile(target.getFileName() + "-" + juce::Uuid().toString() + ".tmp");
}

bool writeViaTemporaryFile(const juce::File& target, const std::function<bool(juce::OutputStream&)>& write)
{
    if (target == juce::File() || target.isDirectory())
        return false;

    const auto temporary = temporarySiblingFor(target);
    bool written = false;

    {
        juce::FileOutputStream stream(temporary);

        if (stream.openedOk())
        {
            stream.setPosition(0);
            stream.truncate();
            written = write(stream);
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
} // namespace korvale
