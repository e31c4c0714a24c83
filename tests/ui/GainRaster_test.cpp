/*
 * Tests the gain-knob tracer and the compressed raster cache file. Tracing must be deterministic
 * for any thread count and match pinned fingerprints, because the file's name is keyed by the
 * small trace. The file has a 12-byte header, 105 bytes per sample and a 4-byte end marker, all
 * under a zlib stream. The tests check that reading rejects damage, bad checksums and inflation
 * bombs. loadGainRaster traces when the file is absent or damaged, writes in the background, and
 * cleans up stale versions and temporaries. Tests that write call finishGainRasterWrites before
 * they check the disk.
 */
#include "DeflateBomb.h"
#include "KnobTestSupport.h"

#include "ui/knobs/CacheFiles.h"
#include "ui/knobs/GainRasterFile.h"
#include "ui/knobs/GainRasterWriter.h"
#include "ui/knobs/GainTracer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <thread>

namespace
{
using namespace qn01::knob;

// Compares encoded bytes rather than values, so two samples match only if they are identical bit
// for bit.
bool sameBytes(const std::vector<RasterSample>& a, const std::vector<RasterSample>& b)
{
    return a.size() == b.size() && encodeRasterSamples(a) == encodeRasterSamples(b);
}

// The full-size trace is computed once with 8 threads and shared by every test that needs it.
const GainRaster& fullTrace()
{
    static const GainRaster raster = traceGainKnob(gainRasterSize, GainKnobParams {}, 8);
    return raster;
}

TEST(GainTracer, RaysThroughTheCentreTheEdgeAndBeside)
{
    const GainKnobParams params;
    const Vec3 down { 0.0, 0.0, -1.0 };

    // A ray straight down through the centre hits the flat cap at height 0.935, so it travels 4 -
    // 0.935.
    const auto centre = intersectGainKnob({ 0.0, 0.0, 4.0 }, down, params);
    EXPECT_DOUBLE_EQ(centre.distance, 4.0 - 0.935);
    EXPECT_TRUE(centre.onCap);
    EXPECT_EQ(centre.nz, 1.0);

    // A miss is marked by distance 1e9 and full light visibility.
    const auto beside = intersectGainKnob({ 1.2, 0.0, 4.0 }, down, params);
    EXPECT_EQ(beside.distance, 1.0e9);
    EXPECT_EQ(beside.lightVisibility, 1.0);

    // Near the rim the ray hits the skirt below the cap: low, with a unit normal pointing
    // outwards.
    const auto skirt = intersectGainKnob({ 0.99, 0.0, 4.0 }, down, params);
    EXPECT_TRUE(skirt.isHit());
    EXPECT_FALSE(skirt.onCap);
    EXPECT_GT(skirt.z, 0.037);
    EXPECT_LT(skirt.z, 0.082);
    EXPECT_NEAR(std::hypot(skirt.nx, std::hypot(skirt.ny, skirt.nz)), 1.0, 1e-12);
    EXPECT_GT(skirt.nx, 0.0); // faces outwards
}

TEST(GainTracer, SmallSizesAreRaisedAndMissesStayEmpty)
{
    // A size of 8 is raised to 16, and there are 2 x size samples on each side, so 32 x 32.
    const auto raster = traceGainKnob(8, GainKnobParams {});
    ASSERT_EQ(raster.size, 16);
    ASSERT_EQ(raster.samples.size(), 32u * 32u);

    int hits = 0;
    for (const auto& s : raster.samples)
    {
        EXPECT_EQ(s.mask, 0.0);
        if (s.isHit())
        {
            ++hits;
            EXPECT_EQ(s.alpha, 1.0);
            EXPECT_GE(s.lightVisibility, 0.0);
            EXPECT_LE(s.lightVisibility, 1.0);
        }
        else
        {
            EXPECT_EQ(s.alpha, 0.0);
            EXPECT_EQ(s.lightVisibility, 1.0);
            EXPECT_EQ(s.red, 0.0);
        }
    }

    EXPECT_GT(hits, 0);
    EXPECT_LT(hits, 32 * 32);
    EXPECT_FALSE(raster.samples.front().isHit()); // corners lie beyond the knob
}

TEST(GainTracer, SameSamplesOnEveryRunAndForAnyThreadCount)
{
    // Repeat runs and thread counts 1, 5 and 3 must all give the same bytes.
    const auto single = traceGainKnob(48, GainKnobParams {}, 1);
    EXPECT_TRUE(sameBytes(single.samples, traceGainKnob(48, GainKnobParams {}, 1).samples));
    EXPECT_TRUE(sameBytes(single.samples, traceGainKnob(48, GainKnobParams {}, 5).samples));
    EXPECT_TRUE(sameBytes(fullTrace().samples, traceGainKnob(gainRasterSize, GainKnobParams {}, 3).samples));
}

// 64-bit FNV-1a of the samples' file bytes: every double of every sample and the cap flag.
uint64_t fingerprintOf(const std::vector<RasterSample>& samples)
{
    // Hashes the encoded file bytes, so the fingerprint covers exactly what a file stores.
    const auto bytes = encodeRasterSamples(samples);
    const auto* data = static_cast<const unsigned char*>(bytes.getData());
    uint64_t hash = 14695981039346656037ull;

    // FNV-1a: each byte is XORed into the hash, then the hash is multiplied by the 64-bit FNV
    // prime.
    for (size_t i = 0; i < bytes.getSize(); ++i)
        hash = (hash ^ data[i]) * 1099511628211ull;

    return hash;
}

// The traced samples are part of the file's contract (its name is keyed by the small trace,
// the frames are shaded from the large one): a faster tracer must reproduce them bit for bit.
TEST(GainTracer, TracesAreBitIdenticalToTheKnownRasters)
{
    // Both the small key trace and the full trace are pinned; any change to the tracer's
    // arithmetic changes these values.
    EXPECT_EQ(fingerprintOf(traceGainKnob(24, GainKnobParams {}).samples), 0xae8281783f23b406ull);
    EXPECT_EQ(fingerprintOf(fullTrace().samples), 0x968602a00098856aull);
}

class GainRasterFileTest : public testing::Test
{
protected:
    knobtest::TemporaryCacheHome home;
    // The fixture's file lives in the temporary cache home.
    juce::File file = home.root().getChildFile("test.raster");

    // A valid decompressed file of traced-miss samples.
    static juce::MemoryBlock validContent()
    {
        juce::MemoryOutputStream out;
        out.writeInt(rasterFileMagic);
        out.writeInt(rasterFileVersion);
        out.writeInt(gainRasterSamples);
        out << encodeRasterSamples(makeRasterSamples((size_t) gainRasterSamples));
        out.writeInt(rasterEndMarker);
        return out.getMemoryBlock();
    }
};

TEST_F(GainRasterFileTest, WritesTheDocumentedLayoutAndReadsItBack)
{
    ASSERT_TRUE(writeGainRaster(file, fullTrace().samples));

    const auto content = knobtest::inflateFile(file);
    // 12 header bytes, 105 per sample, 4 for the end marker.
    ASSERT_EQ(content.getSize(), 12u + 105u * (size_t) gainRasterSamples + 4u);
    EXPECT_EQ(juce::String(content.begin(), 4), "QNGR");
    EXPECT_EQ(juce::ByteOrder::littleEndianInt(content.begin() + 4), 1u);
    EXPECT_EQ(juce::ByteOrder::littleEndianInt(content.begin() + 8), (juce::uint32) gainRasterSamples);
    EXPECT_EQ(juce::String(content.begin() + content.getSize() - 4, 4), "END!");

    // Reading the written file back must give the traced samples exactly, and no temporary file
    // may be left over.
    EXPECT_TRUE(sameBytes(readGainRaster(file), fullTrace().samples));
    EXPECT_TRUE(home.root().findChildFiles(juce::File::findFiles, false, "*.tmp").isEmpty());
}

TEST_F(GainRasterFileTest, RejectsDamagedFilesAndIgnoresTrailingBytes)
{
    using knobtest::putInt;
    // Writes a double's bits in little-endian order at a byte offset, so a single sample field can
    // be corrupted.
    const auto setDouble = [](juce::MemoryBlock& m, size_t offset, double value) {
        juce::uint64 bits;
        std::memcpy(&bits, &value, 8);
        bits = juce::ByteOrder::swapIfBigEndian(bits);
        m.copyFrom(&bits, (int) offset, 8);
    };
    // Byte offset of sample 1000: 12 + 105 x 1000 = 105012.
    const size_t sample1000 = 12 + 105 * 1000;

    const knobtest::Damage cases[] = {
        { "intact", [](juce::MemoryBlock&) {}, true },
        { "trailing bytes", [](juce::MemoryBlock& m) { m.append("more after END!", 15); }, true },
        { "wrong magic", [](juce::MemoryBlock& m) { putInt(m, 0, rasterFileMagic + 1); }, false },
        { "version 2", [](juce::MemoryBlock& m) { putInt(m, 4, 2); }, false },
        { "147455 samples", [](juce::MemoryBlock& m) { putInt(m, 8, gainRasterSamples - 1); }, false },
        { "huge count", [](juce::MemoryBlock& m) { putInt(m, 8, 0x7fffffff); }, false },
        { "end marker END?", [&](juce::MemoryBlock& m) { m[m.getSize() - 1] = '?'; }, false },
        { "one byte short", [](juce::MemoryBlock& m) { m.setSize(m.getSize() - 1); }, false },
        { "sample count short", [](juce::MemoryBlock& m) { m.removeSection(12, 105); }, false },
        { "NaN distance", [&](juce::MemoryBlock& m) { setDouble(m, sample1000, std::nan("")); }, false },
        { "infinite normal", [&](juce::MemoryBlock& m) { setDouble(m, sample1000 + 8 * 5, HUGE_VAL); }, false },
        { "empty", [](juce::MemoryBlock& m) { m.setSize(0); }, false },
    };

    const auto valid = validContent();

    for (const auto& c : cases)
    {
        // Each case damages a fresh copy of the valid content, so cases never build on each other.
        auto content = valid;
        c.apply(content);
        knobtest::writeZlibFile(file, content);
        // Accepted means the full sample count came back; a rejection gives fewer samples.
        EXPECT_EQ(readGainRaster(file).size() == (size_t) gainRasterSamples, c.accepted) << c.name;
    }

    // A file that is not a zlib stream, and a file that does not exist, both read as empty.
    file.replaceWithText("plain text, no zlib stream");
    EXPECT_TRUE(readGainRaster(file).empty());
    EXPECT_TRUE(readGainRaster(home.root().getChildFile("absent.raster")).empty());
}

// Every sample and the end marker decode as written, but the stream's checksum is missing or
// says the content is not what was written: refused, as any damage the values do not show.
TEST_F(GainRasterFileTest, RejectsAStreamWhoseChecksumDoesNotMatch)
{
    ASSERT_TRUE(writeGainRaster(file, fullTrace().samples));
    // The helper returns the names of the checksum damages that were accepted; an empty list means
    // every one was refused.
    EXPECT_EQ(knobtest::checksumDamageAccepted(
                  file, [this] { return readGainRaster(file).size() == (size_t) gainRasterSamples; }),
              juce::StringArray());
}

// Counts the compressed bytes a reader pulls.
struct CountingStream : juce::MemoryInputStream
{
    using juce::MemoryInputStream::MemoryInputStream;

    // Counts only positive reads, so end-of-stream returns do not lower the total.
    int read(void* destination, int howMany) override
    {
        const int got = juce::MemoryInputStream::read(destination, howMany);
        consumed += got > 0 ? got : 0;
        return got;
    }

    juce::int64 consumed = 0;
};

TEST_F(GainRasterFileTest, StreamThatInflatesToGigabytesIsCutOffAtOneFileSize)
{
    // The header is written little-endian, as the file format requires, so the bomb gets past the
    // header checks.
    const int header[] = { rasterFileMagic, rasterFileVersion, gainRasterSamples };
    juce::MemoryBlock prefix;
    for (const int value : header)
    {
        const auto le = juce::ByteOrder::swapIfBigEndian((juce::uint32) value);
        prefix.append(&le, 4);
    }

    // 1 GiB of zeros after the header, compressed to under 8 MiB.
    const juce::int64 inflated = juce::int64(1) << 30; // 1 GiB of zeros behind a valid header
    const auto bomb = knobtest::makeDeflateBomb(prefix.getData(), prefix.getSize(), inflated);
    ASSERT_LT(bomb.getSize(), 8u * 1024 * 1024);

    CountingStream source(bomb, false);
    // Rejected because zeros sit where the end marker belongs, and reading must stop after about
    // one file's worth of output.
    EXPECT_TRUE(readGainRaster(source).empty()); // zeros where "END!" belongs
    // Only about one valid file's worth (15 MB of output) is inflated, not the gigabyte.
    EXPECT_LT(source.consumed, (juce::int64) bomb.getSize() / 20);

    // The same bomb is read again through the file overload.
    file.replaceWithData(bomb.getData(), bomb.getSize());
    EXPECT_TRUE(readGainRaster(file).empty());
}

TEST_F(GainRasterFileTest, LoadTracesOnceThenReadsTheSameBytes)
{
    // The file sits in the knob cache folder under a name that starts with gain-192-, and the name
    // is the same on every call.
    const auto target = gainRasterFile();
    EXPECT_EQ(target.getParentDirectory(), knobCacheFolder());
    EXPECT_TRUE(target.getFileName().matchesWildcard("gain-192-*.raster", false));
    EXPECT_EQ(target, gainRasterFile()); // the key does not change between runs

    // An older version's file and two temporaries of different ages are set up, 15.0 against 0.5;
    // loading removes the older file and the older temporary and keeps the fresh one.
    const auto olderVersion = knobCacheFolder().getChildFile("gain-192-0123abc.raster");
    olderVersion.create();
    const auto oldTemporary = knobtest::makeTemporary(target, 15.0);
    const auto freshTemporary = knobtest::makeTemporary(target, 0.5);

    const auto traced = loadGainRaster();
    // Lets the background write finish before the file is checked.
    finishGainRasterWrites();
    EXPECT_EQ(traced->size, gainRasterSize);
    EXPECT_TRUE(sameBytes(traced->samples, fullTrace().samples));
    EXPECT_TRUE(target.existsAsFile());
    EXPECT_FALSE(olderVersion.exists());
    EXPECT_FALSE(oldTemporary.exists());
    EXPECT_TRUE(freshTemporary.exists());

    // An unchanged modification time shows the second load read the file and did not rewrite it.
    const auto modified = target.getLastModificationTime();
    const auto read = loadGainRaster();
    EXPECT_TRUE(sameBytes(read->samples, traced->samples));
    EXPECT_EQ(target.getLastModificationTime(), modified); // read, not rewritten

    // A file holding only the 4 magic bytes is damaged, so loading traces again and replaces it.
    knobtest::writeZlibFile(target, "QNGR", 4); // damaged: rebuilt and replaced
    EXPECT_TRUE(sameBytes(loadGainRaster()->samples, traced->samples));
    finishGainRasterWrites();
    EXPECT_TRUE(sameBytes(readGainRaster(target), traced->samples));
}

TEST_F(GainRasterFileTest, UnwritableCacheStillGetsATracedRaster)
{
    // A plain file where the company folder belongs stops the cache folder from being created;
    // loading must still return a full trace and leave that file in place.
    const auto company = home.root().getChildFile("Korvale Audio");
    company.replaceWithText("a file where the folder should be");

    const auto raster = loadGainRaster();
    EXPECT_EQ(raster->samples.size(), (size_t) gainRasterSamples);
    EXPECT_TRUE(company.existsAsFile());
}
TEST_F(GainRasterFileTest, BackgroundWriteShowsNoFileOrTheWholeOne)
{
    const auto traced = std::make_shared<const GainRaster>(fullTrace());
    // The background writer must make the file appear whole or not at all; a 120-second deadline
    // guards the polling loop.
    writeGainRasterInBackground(file, traced);

    // A reader polling meanwhile (another module or process) never finds a torn file.
    const auto deadline = juce::Time::getMillisecondCounter() + 120000;
    while (! file.existsAsFile())
    {
        ASSERT_LT(juce::Time::getMillisecondCounter(), deadline) << "the file never appeared";
        std::this_thread::yield();
    }
    EXPECT_TRUE(sameBytes(readGainRaster(file), traced->samples));

    // Writes land in order, and finishing (as the module's unload does) right after starting
    // one leaves the complete file and no temporary.
    const auto misses = std::make_shared<const GainRaster>(
        GainRaster { gainRasterSize, GainKnobParams {}, makeRasterSamples((size_t) gainRasterSamples) });
    // Two writes are queued back to back; they land in order, so the file ends with the misses,
    // and finishing leaves no temporary behind.
    writeGainRasterInBackground(file, traced);
    writeGainRasterInBackground(file, misses);
    finishGainRasterWrites();
    EXPECT_TRUE(sameBytes(readGainRaster(file), misses->samples));
    EXPECT_TRUE(home.root().findChildFiles(juce::File::findFiles, false, "*.tmp").isEmpty());
}
} // namespace
