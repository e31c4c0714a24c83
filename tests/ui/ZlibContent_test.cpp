#include "KnobTestSupport.h"

#include "ui/knobs/ZlibContent.h"

#include <gtest/gtest.h>

namespace
{
using qn01::knob::ZlibContent;

juce::MemoryBlock randomBytes(size_t size, int seed)
{
    juce::MemoryBlock bytes(size);
    juce::Random(seed).fillBitsRandomly(bytes.getData(), bytes.getSize());
    return bytes;
}

// Several processes share the cache folder: while one reads a file, another may rename a new
// one (of another length) into its name. The reader still reads, and judges by its checksum,
// the file it opened.
TEST(ZlibContent, AFileReplacedWhileItIsReadIsJudgedAsTheFileItOpened)
{
    knobtest::TemporaryCacheHome home;
    const auto file = home.root().getChildFile("48-3.body");
    const auto written = randomBytes(5000, 1);
    knobtest::writeZlibFile(file, written);

    juce::FileInputStream source(file);
    ASSERT_TRUE(source.openedOk());
    ZlibContent content(source);
    juce::MemoryBlock read(written.getSize());
    ASSERT_TRUE(content.read(read.getData(), 100));

    const auto newer = file.getSiblingFile("48-3.body-newer.tmp");
    knobtest::writeZlibFile(newer, randomBytes(20000, 2));
    ASSERT_TRUE(newer.moveFileTo(file));

    ASSERT_TRUE(content.read(static_cast<char*>(read.getData()) + 100, written.getSize() - 100));
    EXPECT_EQ(read, written);
    EXPECT_TRUE(content.finish(0));
}
} // namespace
