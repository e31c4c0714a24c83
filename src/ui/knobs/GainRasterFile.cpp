#include "ui/knobs/GainRasterFile.h"

#include "ui/knobs/CacheFiles.h"
#include "ui/knobs/GainRasterWriter.h"
#include "ui/knobs/ParallelRows.h"
#include "ui/knobs/ZlibContent.h"

#include <cmath>
#include <cstring>

namespace qn01::knob
{
namespace
{
// Size of the reference trace whose bytes key the file name.
constexpr int referenceTraceSize = 24;
// zlib level of the raster file: it is large (about 15 MB before compression).
constexpr int rasterCompressionLevel = 1;
// Header (magic, version, count) and end marker bytes.
constexpr size_t rasterHeaderBytes = 12;
constexpr size_t markerBytes = 4;
// Samples parsed per read of the inflated stream.
constexpr size_t samplesPerSlice = 4096;

void putDouble(char*& out, double value)
{
    juce::uint64 bits;
    std::memcpy(&bits, &value, 8);
    bits = juce::ByteOrder::swapIfBigEndian(bits);
    std::memcpy(out, &bits, 8);
    out += 8;
}

double takeDouble(const char*& in)
{
    juce::uint64 bits;
    std::memcpy(&bits, in, 8);
    in += 8;
    bits = juce::ByteOrder::swapIfBigEndian(bits);
    double value;
    std::memcpy(&value, &bits, 8);
    return value;
}

int takeInt(const char*& in)
{
    const int value = (int) juce::ByteOrder::littleEndianInt(in);
    in += 4;
    return value;
}

juce::String referenceKey()
{
    const auto reference = traceGainKnob(referenceTraceSize, GainKnobParams {});
    const auto bytes = encodeRasterSamples(reference.samples);
    return cacheKeyOf(bytes.getData(), bytes.getSize());
}
} // namespace

juce::MemoryBlock encodeRasterSamples(const std::vector<RasterSample>& samples)
{
    juce::MemoryBlock block(samples.size() * (size_t) rasterSampleBytes);
    auto* out = static_cast<char*>(block.getData());

    for (const auto& s : samples)
    {
        for (const double v : { s.distance, s.x, s.y, s.z, s.nx, s.ny, s.nz, s.red, s.green, s.blue, s.alpha, s.mask,
                                s.lightVisibility })
            putDouble(out, v);

        *out++ = s.onCap ? 1 : 0;
    }

    return block;
}

std::vector<RasterSample> readGainRaster(juce::InputStream& compressed)
{
    ZlibContent zlib(compressed);
    char header[rasterHeaderBytes];

    if (! zlib.read(header, rasterHeaderBytes))
        return {};

    const char* in = header;

    if (takeInt(in) != rasterFileMagic || takeInt(in) != rasterFileVersion || takeInt(in) != gainRasterSamples)
        return {};

    // One valid file's worth is inflated, and at most a little more after the end marker: a
    // small hostile stream that would expand to gigabytes stops there. It is
    // parsed a slice at a time: a 15 MB buffer for the whole body would cost its page
    // faults on every module's first editor.
    auto samples = makeRasterSamples((size_t) gainRasterSamples);
    juce::HeapBlock<char> slice((size_t) rasterSampleBytes * samplesPerSlice);

    for (size_t first = 0; first < samples.size(); first += samplesPerSlice)
    {
        const size_t count = std::min(samplesPerSlice, samples.size() - first);
        const size_t bytes = count * (size_t) rasterSampleBytes;

        if (! zlib.read(slice.get(), bytes))
            return {};

        in = slice.get();

        for (size_t i = first; i < first + count; ++i)
        {
            auto& s = samples[i];

            for (double* field : { &s.distance, &s.x, &s.y, &s.z, &s.nx, &s.ny, &s.nz, &s.red, &s.green, &s.blue,
                                   &s.alpha, &s.mask, &s.lightVisibility })
            {
                *field = takeDouble(in);

                if (! std::isfinite(*field))
                    return {};
            }

            s.onCap = *in++ != 0;
        }
    }

    char marker[markerBytes];

    if (! zlib.read(marker, markerBytes))
        return {};

    in = marker;

    // A changed byte whose stream still decodes leaves finite values behind: the checksum
    // at the stream's end is what tells.
    if (takeInt(in) != rasterEndMarker || ! zlib.finish(ZlibContent::leftOverAllowed))
        return {};

    return samples;
}

std::vector<RasterSample> readGainRaster(const juce::File& file)
{
    if (! file.existsAsFile())
        return {};

    juce::FileInputStream source(file);

    if (! source.openedOk())
        return {};

    return readGainRaster(source);
}

bool writeGainRaster(const juce::File& file, const std::vector<RasterSample>& samples)
{
    const auto payload = encodeRasterSamples(samples);

    return writeCompressedFileAtomically(file, rasterCompressionLevel, [&](juce::OutputStream& out) {
        return out.writeInt(rasterFileMagic) && out.writeInt(rasterFileVersion) && out.writeInt((int) samples.size())
               && out.write(payload.getData(), payload.getSize()) && out.writeInt(rasterEndMarker);
    });
}

std::future<SharedGainRaster> loadGainRasterInBackground()
{
    auto loaded = std::make_shared<std::promise<SharedGainRaster>>();
    auto raster = loaded->get_future();
    if (startGainRasterLoad([loaded] { loaded->set_value(loadGainRaster()); }))
        return raster;
    // Where no thread can be started, the load runs when the first frame asks for the raster
    // instead of failing.
    return std::async(std::launch::deferred, [] { return loadGainRaster(); });
}

juce::File gainRasterFile()
{
    return knobCacheFolder().getChildFile("gain-" + juce::String(gainRasterSize) + "-" + referenceKey() + ".raster");
}

SharedGainRaster loadGainRaster()
{
    const auto file = gainRasterFile();
    const GainKnobParams params;

    if (auto samples = readGainRaster(file); samples.size() == (size_t) gainRasterSamples)
        return std::make_shared<const GainRaster>(GainRaster { gainRasterSize, params, std::move(samples) });

    SharedGainRaster raster =
        std::make_shared<const GainRaster>(traceGainKnob(gainRasterSize, params, synchronousRowThreads()));
    const auto root = file.getParentDirectory();

    if (root.createDirectory())
    {
        // Rasters of other tracer versions are of no use to anyone any more.
        for (const auto& other : root.findChildFiles(juce::File::findFiles, false, "gain-*.raster"))
            if (other != file)
                other.deleteFile();

        removeStaleTemporaries(root, "gain-*.raster");
        // Compressing it here would keep the first editor waiting.
        writeGainRasterInBackground(file, raster);
    }

    return raster;
}
} // namespace qn01::knob
