#pragma once

#include "ui/knobs/GainRasterWriter.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdlib>
#include <functional>
#include <vector>

// Helpers of the knob tests: a private cache folder, raw file contents and image bytes.
namespace knobtest
{
// Points $XDG_CACHE_HOME at a fresh temporary folder for the life of the object, so the
// knob caches write there and never into a real user's cache.
class TemporaryCacheHome
{
public:
    TemporaryCacheHome()
    {
        folder.getFile().createDirectory();
        if (const char* old = std::getenv("XDG_CACHE_HOME"))
            previous = old;
        hadPrevious = std::getenv("XDG_CACHE_HOME") != nullptr;
        setenv("XDG_CACHE_HOME", folder.getFile().getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryCacheHome()
    {
        qn01::knob::finishGainRasterWrites(); // nothing lands in the folder after it is gone
        if (hadPrevious)
            setenv("XDG_CACHE_HOME", previous.toRawUTF8(), 1);
        else
            unsetenv("XDG_CACHE_HOME");
        folder.getFile().deleteRecursively();
    }

    juce::File root() const { return folder.getFile(); }

private:
    juce::TemporaryFile folder;
    juce::String previous;
    bool hadPrevious = false;
};

// Every pixel byte of an image, row by row (empty for a null image).
inline std::vector<juce::uint8> pixelBytes(const juce::Image& image)
{
    std::vector<juce::uint8> bytes;

    if (! image.isValid())
        return bytes;

    const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < pixels.height; ++y)
    {
        const auto* line = pixels.getLinePointer(y);
        bytes.insert(bytes.end(), line, line + pixels.width * pixels.pixelStride);
    }

    return bytes;
}

// The decompressed content of a zlib file.
inline juce::MemoryBlock inflateFile(const juce::File& file)
{
    juce::FileInputStream source(file);
    juce::GZIPDecompressorInputStream zlib(source);
    juce::MemoryBlock block;
    zlib.readIntoMemoryBlock(block);
    return block;
}

// Writes content as a zlib stream, the way the caches store their files.
inline void writeZlibFile(const juce::File& file, const void* data, size_t size)
{
    file.deleteFile();
    juce::FileOutputStream out(file);
    juce::GZIPCompressorOutputStream zlib(out, 1);
    zlib.write(data, size);
}

inline void writeZlibFile(const juce::File& file, const juce::MemoryBlock& content)
{
    writeZlibFile(file, content.getData(), content.getSize());
}

// One way to damage a file's decompressed content, and whether a reader should still accept it.
struct Damage
{
    const char* name;
    std::function<void(juce::MemoryBlock&)> apply;
    bool accepted;
};

// Overwrites four bytes of content with value as a little-endian int32.
inline void putInt(juce::MemoryBlock& content, size_t offset, int value)
{
    const auto le = juce::ByteOrder::swapIfBigEndian((juce::uint32) value);
    content.copyFrom(&le, (int) offset, 4);
}

// A temporary of the caches' own naming for target, last modified ageMinutes ago.
inline juce::File makeTemporary(const juce::File& target, double ageMinutes)
{
    const auto tmp = target.getSiblingFile(target.getFileName() + "-" + juce::Uuid().toString() + ".tmp");
    tmp.getParentDirectory().createDirectory();
    tmp.replaceWithText("partial");
    tmp.setLastModificationTime(juce::Time::getCurrentTime() - juce::RelativeTime::minutes(ageMinutes));
    return tmp;
}
} // namespace knobtest
