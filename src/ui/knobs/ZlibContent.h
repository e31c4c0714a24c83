#pragma once

#include <juce_core/juce_core.h>

// Reads the content of a cache file's zlib stream and checks it against the Adler-32 checksum
// the stream ends with. The inflater alone cannot be trusted to notice damage: a changed byte
// inside the compressed data often still decodes, to different content, and a reader that
// stops after the bytes it needs never reaches the checksum.
namespace qn01::knob
{
class ZlibContent
{
public:
    // Reads the zlib stream that is the whole of compressed (which must be seekable).
    explicit ZlibContent(juce::InputStream& compressed);

    // Reads exactly size bytes of content into destination; false when the content ends (or
    // cannot be decoded) first.
    bool read(void* destination, size_t size);

    // Reads what is left of the content, which may be at most mostLeftOver bytes (a file that
    // holds more is refused before it is all inflated), and then whether the stream ended
    // where the file ends, with the checksum of everything read. The file is the one opened,
    // even when another has taken its name since.
    bool finish(size_t mostLeftOver);

    // Content past what a reader needs that a cache file may still carry and be read.
    static constexpr size_t leftOverAllowed = 65536;

private:
    void sum(const void* data, size_t size);

    juce::InputStream& source;
    juce::GZIPDecompressorInputStream zlib;
    juce::uint32 low = 1, high = 0;
};
} // namespace qn01::knob
