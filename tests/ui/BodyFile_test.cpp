/*
 * Checks the body file format by writing a rendered 40 by 40 body, inflating the file to inspect
 * its header and rows, and reading it back. The content is then damaged in many ways, and each
 * time readBodyFile must return an invalid image. Other tests cover damage to the stream, an
 * oversized stream, replacing an existing file, an unwritable folder and the sweep of stale
 * temporaries. Every test writes under its own TemporaryCacheHome root.
 */
#include "DeflateBomb.h"
#include "KnobTestSupport.h"

#include "ui/knobs/BodyFile.h"
#include "ui/knobs/BodyProfile.h"
#include "ui/knobs/CacheFiles.h"
#include "ui/knobs/KnobBody.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace
{
using namespace qn01::knob;

class BodyFileTest : public testing::Test
{
protected:
    knobtest::TemporaryCacheHome home;
    // The bodies folder does not exist yet, so the first test also shows that writing creates it.
    juce::File file = home.root().getChildFile("bodies/40-7.body");
    juce::Image body = renderBody(flutedStyle, 40, 0.3f);
};

TEST_F(BodyFileTest, WritesTheDocumentedLayoutAndReadsItBack)
{
    ASSERT_TRUE(writeBodyFile(file, body));

    const auto content = knobtest::inflateFile(file);
    // The header is 12 bytes (magic, width and height at 4 bytes each), followed by 4 bytes per
    // pixel: 12 + 40 × 40 × 4 = 6412.
    ASSERT_EQ(content.getSize(), 12u + 40u * 40u * 4u);
    EXPECT_EQ(juce::String(static_cast<const char*>(content.getData()), 4), "QNKB");
    EXPECT_EQ(juce::ByteOrder::littleEndianInt(content.begin() + 4), 40u);
    EXPECT_EQ(juce::ByteOrder::littleEndianInt(content.begin() + 8), 40u);

    const auto pixels = knobtest::pixelBytes(body);
    EXPECT_EQ(0, std::memcmp(content.begin() + 12, pixels.data(), pixels.size()));

    EXPECT_EQ(knobtest::pixelBytes(readBodyFile(file, 40)), pixels);
    // The caller's expected size must match the stored dimensions, so asking for 41 is refused.
    EXPECT_FALSE(readBodyFile(file, 41).isValid());
    EXPECT_TRUE(file.getParentDirectory().findChildFiles(juce::File::findFiles, false, "*.tmp").isEmpty());
}

TEST_F(BodyFileTest, RejectsDamagedFilesAndIgnoresTrailingBytes)
{
    using knobtest::putInt;
    // Each damage is applied to a fresh copy of the inflated content and recompressed as a valid
    // zlib stream, so only the content itself is wrong. Trailing bytes after the last row are
    // accepted, while anything short of the full rows is not.
    const knobtest::Damage cases[] = {
        { "intact", [](juce::MemoryBlock&) {}, true },
        { "trailing bytes", [](juce::MemoryBlock& m) { m.append("garbage after the last row", 26); }, true },
        { "wrong magic", [](juce::MemoryBlock& m) { putInt(m, 0, 0x4b4e5158); }, false },
        { "width 39", [](juce::MemoryBlock& m) { putInt(m, 4, 39); }, false },
        { "height 41", [](juce::MemoryBlock& m) { putInt(m, 8, 41); }, false },
        { "huge size",
          [](juce::MemoryBlock& m) {
              // Neither dimension matches 40, and their product far exceeds any real body.
              putInt(m, 4, 0x7fffffff);
              putInt(m, 8, 0x7fffffff);
          },
          false },
        { "one byte short", [](juce::MemoryBlock& m) { m.setSize(m.getSize() - 1); }, false },
        { "header only", [](juce::MemoryBlock& m) { m.setSize(12); }, false },
        { "empty", [](juce::MemoryBlock& m) { m.setSize(0); }, false },
    };

    ASSERT_TRUE(writeBodyFile(file, body));
    const auto valid = knobtest::inflateFile(file);

    for (const auto& c : cases)
    {
        auto content = valid;
        c.apply(content);
        // The flag tells whether the reader is expected to accept this damaged content.
        knobtest::writeZlibFile(file, content);
        EXPECT_EQ(readBodyFile(file, 40).isValid(), c.accepted) << c.name;
    }

    // Text that is not a zlib stream, and a file that is missing, both read as invalid.
    file.replaceWithText("not a zlib stream at all");
    EXPECT_FALSE(readBodyFile(file, 40).isValid());
    EXPECT_FALSE(readBodyFile(home.root().getChildFile("missing.body"), 40).isValid());
}

// Damage to the stream itself, where the content may still decode: the file is refused by its
// checksum, whole.
TEST_F(BodyFileTest, RejectsStreamsWhoseChecksumDoesNotMatch)
{
    ASSERT_TRUE(writeBodyFile(file, body));
    // checksumDamageAccepted lists the damages the reader still accepted, so an empty list means
    // each one was refused.
    EXPECT_EQ(knobtest::checksumDamageAccepted(file, [this] { return readBodyFile(file, 40).isValid(); }),
              juce::StringArray());

    // The offset passed is the full content size of 6412 bytes, and the damaged stream still
    // yields every row, so only the checksum can catch it.
    ASSERT_GE(knobtest::flipByteThatStillDecodes(file, 12 + 40 * 40 * 4), 0); // every row still decodes
    EXPECT_FALSE(readBodyFile(file, 40).isValid());
}

// Rows that decode, followed by a gigabyte of zeros in a stream of a few megabytes: refused
// after a little of it is inflated, not after all of it.
TEST_F(BodyFileTest, RejectsAStreamThatGoesOnFarPastTheRows)
{
    // The content is built by hand here so the bomb's stream starts with a valid header and valid
    // rows.
    juce::MemoryOutputStream prefix;
    prefix.writeInt(bodyFileMagic);
    prefix.writeInt(40);
    prefix.writeInt(40);
    const auto pixels = knobtest::pixelBytes(body);
    prefix.write(pixels.data(), pixels.size());

    // Appends 1 << 30 bytes, one gibibyte, of zeros after the valid content.
    const auto bomb = knobtest::makeDeflateBomb(prefix.getData(), prefix.getDataSize(), juce::int64(1) << 30);
    ASSERT_TRUE(file.getParentDirectory().createDirectory());
    ASSERT_TRUE(file.replaceWithData(bomb.getData(), bomb.getSize()));
    EXPECT_FALSE(readBodyFile(file, 40).isValid());
}

TEST_F(BodyFileTest, WriteReplacesAnExistingFileWhole)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithText("an older, damaged body");
    // A write must succeed over an existing unreadable file, and the file that follows must read
    // back as the new body.
    ASSERT_TRUE(writeBodyFile(file, body));
    EXPECT_EQ(knobtest::pixelBytes(readBodyFile(file, 40)), knobtest::pixelBytes(body));
}

TEST_F(BodyFileTest, UnwritableFolderLosesOnlyTheDiskCopy)
{
    // A plain file at the folder's path stops the folder from being created, so the write reports
    // failure.
    const auto blocker = home.root().getChildFile("blocked");
    blocker.replaceWithText("a file where the folder should be");
    EXPECT_FALSE(writeBodyFile(blocker.getChildFile("40-0.body"), body));
}

TEST_F(BodyFileTest, SweepsOnlyOurOwnOldTemporaries)
{
    const auto folder = file.getParentDirectory();
    const auto old = knobtest::makeTemporary(file, 20.0);
    const auto fresh = knobtest::makeTemporary(file, 1.0);
    // This temporary is two hours old but lacks the body file's temporary name pattern, so the
    // sweep must leave it alone.
    const auto foreign = folder.getChildFile("40-7.body-notours.tmp");
    foreign.replaceWithText("someone else's");
    foreign.setLastModificationTime(juce::Time::getCurrentTime() - juce::RelativeTime::hours(2.0));

    removeStaleTemporaries(folder, "*.body");

    EXPECT_FALSE(old.exists());
    // Recent temporaries survive the sweep.
    EXPECT_TRUE(fresh.exists()); // another process may still be writing it
    EXPECT_TRUE(foreign.exists());
}
} // namespace
