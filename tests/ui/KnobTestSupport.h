#pragma once

#include "ui/knobs/GainRasterWriter.h"

#include "support/MessagePump.h"
#include "support/ProcessThreads.h"

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

// Helpers of the knob tests: a private cache folder, raw file contents and image bytes.
namespace knobtest
{
// Upper bound for a knob-body worker (a batch-policy thread) to get through a little work, or to
// end once its cache is gone: waited on, never timed.
constexpr int workerTimeoutMs = 60000;

// Waits until no knob-body worker thread of this process is left: a cache that goes away no
// longer waits for its worker, which drops or finishes its job and ends soon after on its own.
inline bool knobWorkersEnded()
{
    return korvale::test::pumpUntil([] { return korvale::test::threadsNamed("Korvale knobs").empty(); },
                                    workerTimeoutMs);
}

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
        // Nothing lands in the folder after it is gone.
        qn01::knob::finishGainRasterWrites();
        knobWorkersEnded();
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

// The first `count` bytes of content of a zlib stream (fewer when it ends or breaks first),
// read as a reader that stops there reads them: without reaching the stream's checksum.
inline juce::MemoryBlock contentPrefix(const juce::MemoryBlock& stream, size_t count)
{
    juce::MemoryInputStream source(stream, false);
    juce::GZIPDecompressorInputStream zlib(source);
    juce::MemoryBlock content(count);
    size_t got = 0;
    while (got < count)
    {
        const int n =
            zlib.read(static_cast<char*>(content.getData()) + got, (int) std::min<size_t>(count - got, 1 << 20));
        if (n <= 0)
            break;
        got += (size_t) n;
    }
    content.setSize(got);
    return content;
}

// Damages a zlib file the way a bad sector or a faulty copy can without breaking its stream:
// flips one byte, the one in the middle or the nearest after it whose change still lets the
// first `contentBytes` bytes of content decode, only to different values. Only the checksum
// at the stream's end tells. Returns the offset flipped, -1 when no byte qualifies.
inline juce::int64 flipByteThatStillDecodes(const juce::File& file, size_t contentBytes)
{
    juce::MemoryBlock original;
    if (! file.loadFileAsData(original))
        return -1;
    const auto intact = contentPrefix(original, contentBytes);

    for (size_t offset = original.getSize() / 2; offset + 8 < original.getSize(); ++offset)
    {
        for (const juce::uint8 flip : { 0x01, 0x10, 0x80 })
        {
            auto damaged = original;
            damaged[offset] = (char) ((juce::uint8) damaged[offset] ^ flip);
            const auto decoded = contentPrefix(damaged, contentBytes);
            if (decoded.getSize() == contentBytes && decoded != intact
                && file.replaceWithData(damaged.getData(), damaged.getSize()))
                return (juce::int64) offset;
        }
    }
    return -1;
}

// One way to damage a file's decompressed content, and whether a reader should still accept it.
struct Damage
{
    const char* name;
    std::function<void(juce::MemoryBlock&)> apply;
    bool accepted;
};

// Damage to a cache file's zlib stream itself rather than its content: the checksum at its end
// changed, cut short or missing, or other bytes after the stream. Every byte of content still
// decodes as written; only the stream's end shows the damage.
inline std::vector<Damage> checksumDamage()
{
    return {
        { "checksum changed", [](juce::MemoryBlock& m) { m[m.getSize() - 1] = (char) (m[m.getSize() - 1] ^ 1); },
          false },
        { "checksum's last byte missing", [](juce::MemoryBlock& m) { m.setSize(m.getSize() - 1); }, false },
        { "checksum missing", [](juce::MemoryBlock& m) { m.setSize(m.getSize() - 4); }, false },
        { "bytes after the stream", [](juce::MemoryBlock& m) { m.append("more", 4); }, false },
    };
}

// Whether a reader (true: it accepted the file) refuses file after each checksumDamage, file
// holding a valid stream to begin with; file is left as it was. Names the damage it accepted.
inline juce::StringArray checksumDamageAccepted(const juce::File& file, const std::function<bool()>& readerAccepts)
{
    juce::MemoryBlock written;
    juce::StringArray accepted;
    if (! file.loadFileAsData(written) || ! readerAccepts())
        return { "the intact file was refused" };

    for (const auto& damage : checksumDamage())
    {
        auto bytes = written;
        damage.apply(bytes);
        if (file.replaceWithData(bytes.getData(), bytes.getSize()) && readerAccepts())
            accepted.add(damage.name);
    }
    file.replaceWithData(written.getData(), written.getSize());
    return accepted;
}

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
