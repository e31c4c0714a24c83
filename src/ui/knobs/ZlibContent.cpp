#include "ui/knobs/ZlibContent.h"

#include <algorithm>

namespace qn01::knob
{
namespace
{
// Adler-32: two sums modulo the largest prime below 2^16; this many bytes can be summed
// before either 32-bit sum could overflow.
constexpr juce::uint32 adlerModulus = 65521;
constexpr size_t adlerRun = 5552;
// Bytes of the checksum at the end of a zlib stream (big-endian).
constexpr juce::int64 checksumBytes = 4;
// Largest single read asked of the inflater.
constexpr size_t readChunk = 1 << 20;
} // namespace

ZlibContent::ZlibContent(juce::InputStream& compressed)
    : source(compressed),
      zlib(&compressed, false, juce::GZIPDecompressorInputStream::zlibFormat)
{}

bool ZlibContent::read(void* destination, size_t size)
{
    auto* out = static_cast<char*>(destination);

    while (size > 0)
    {
        const int got = zlib.read(out, (int) std::min(size, readChunk));

        if (got <= 0)
            return false;

        sum(out, (size_t) got);
        out += got;
        size -= (size_t) got;
    }

    return true;
}

bool ZlibContent::finish(size_t mostLeftOver)
{
    char rest[4096];
    size_t leftOver = 0;

    for (;;)
    {
        const int got = zlib.read(rest, (int) sizeof(rest));

        if (got <= 0)
            break;

        leftOver += (size_t) got;

        if (leftOver > mostLeftOver)
            return false;

        sum(rest, (size_t) got);
    }

    // The inflater does not say whether it stopped at the stream's end or at damage; the
    // checksum does. What a good stream ends with is the sum of its content, big-endian.
    // The source is read to its own end first: its position is then the length of the very
    // file that was opened (the length by name may be another file's, renamed into its place
    // since by another writer).
    juce::int64 pastStream = 0;
    for (int got; (got = source.read(rest, (int) sizeof(rest))) > 0;)
        if ((pastStream += got) > (juce::int64) mostLeftOver)
            return false;

    const auto length = source.getPosition();
    juce::uint8 stored[checksumBytes];

    if (length < checksumBytes || ! source.setPosition(length - checksumBytes)
        || source.read(stored, (int) checksumBytes) != (int) checksumBytes)
        return false;

    return juce::ByteOrder::bigEndianInt(stored) == ((high << 16) | low);
}

void ZlibContent::sum(const void* data, size_t size)
{
    const auto* bytes = static_cast<const juce::uint8*>(data);

    while (size > 0)
    {
        // Over a run of n bytes, the first sum grows by their total and the second by n times
        // the first sum plus each byte weighted by how many sums it enters (n - i): a form the
        // compiler can vectorise (the raster file's 15 MB are summed on every module load).
        const auto run = (juce::uint32) std::min(size, adlerRun);
        juce::uint32 total = 0;
        juce::uint32 weighted = 0; // at most 255 x n(n + 1) / 2, below 2^32 for n <= adlerRun

        for (juce::uint32 i = 0; i < run; ++i)
        {
            total += bytes[i];
            weighted += (run - i) * bytes[i];
        }

        high = (juce::uint32)((high + (juce::uint64) run * low + weighted) % adlerModulus);
        low = (low + total) % adlerModulus;
        bytes += run;
        size -= run;
    }
}
} // namespace qn01::knob
