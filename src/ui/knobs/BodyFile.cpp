#include "ui/knobs/BodyFile.h"

#include "ui/knobs/CacheFiles.h"
#include "ui/knobs/ZlibContent.h"

namespace qn01::knob
{
namespace
{
// zlib compression level of body files.
constexpr int bodyCompressionLevel = 6;
// Magic, width and height.
constexpr size_t bodyHeaderBytes = 12;

int readInt(const char* header, size_t offset)
{
    return (int) juce::ByteOrder::littleEndianInt(header + offset);
}
} // namespace

juce::Image readBodyFile(const juce::File& file, int size)
{
    if (size < 1 || ! file.existsAsFile())
        return {};

    juce::FileInputStream source(file);

    if (! source.openedOk())
        return {};

    ZlibContent content(source);
    char header[bodyHeaderBytes];

    // Header checks come before the image is allocated, so a hostile size costs nothing.
    if (! content.read(header, bodyHeaderBytes) || readInt(header, 0) != bodyFileMagic || readInt(header, 4) != size
        || readInt(header, 8) != size)
        return {};

    juce::Image image(juce::Image::ARGB, size, size, false, juce::SoftwareImageType());

    {
        const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::writeOnly);
        const auto rowBytes = (size_t) size * 4;

        for (int y = 0; y < size; ++y)
            if (! content.read(pixels.getLinePointer(y), rowBytes))
                return {};
    }

    // Rows that decoded may still be damaged: only the checksum at the stream's end tells.
    if (! content.finish(ZlibContent::leftOverAllowed))
        return {};

    return image;
}

bool writeBodyFile(const juce::File& file, const juce::Image& img)
{
    if (! img.isValid() || img.getFormat() != juce::Image::ARGB || ! file.getParentDirectory().createDirectory())
        return false;

    const juce::Image::BitmapData pixels(img, juce::Image::BitmapData::readOnly);

    return writeCompressedFileAtomically(file, bodyCompressionLevel, [&](juce::OutputStream& out) {
        bool ok = out.writeInt(bodyFileMagic) && out.writeInt(pixels.width) && out.writeInt(pixels.height);

        for (int y = 0; ok && y < pixels.height; ++y)
            ok = out.write(pixels.getLinePointer(y), (size_t) pixels.width * 4);

        return ok;
    });
}
} // namespace qn01::knob
