#include "shared/PresetFileRead.h"

#include "shared/XmlGuard.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace korvale
{
static_assert(static_cast<std::uintmax_t>(largestPresetFileBytes) <= largestDocumentBytes,
              "a preset file that may be read must be a document the reader takes");

bool readPresetFileText(const juce::File& file, juce::String& text)
{
    if (file == juce::File())
        return false;

    std::error_code error;
    const std::filesystem::path path(file.getFullPathName().toStdString());
    if (! std::filesystem::is_regular_file(path, error) || error)
        return false;

    // A larger file is refused before a byte of it is read; the read below stops at the bound
    // all the same, should the file grow in between.
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > static_cast<std::uintmax_t>(largestPresetFileBytes))
        return false;

    juce::FileInputStream stream(file);
    if (! stream.openedOk())
        return false;

    juce::MemoryBlock bytes;
    stream.readIntoMemoryBlock(bytes, static_cast<size_t>(largestPresetFileBytes + 1));
    if (static_cast<juce::int64>(bytes.getSize()) > largestPresetFileBytes)
        return false;

    text = juce::String::createStringFromData(bytes.getData(), static_cast<int>(bytes.getSize()));
    return true;
}

std::unique_ptr<juce::XmlElement> parsePresetXml(const PresetEntry& entry)
{
    if (entry.isFactory)
        return parseXmlSafely(entry.factoryXml);

    juce::String text;
    return readPresetFileText(entry.file, text) ? parseXmlSafely(text) : nullptr;
}
} // namespace korvale
