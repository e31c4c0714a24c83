/*
 * Exercises writeViaTemporaryFile, which writes into a sibling temporary and only then replaces
 * the target, and isTemporaryOf, which recognises such siblings by name. Every fixture starts with
 * a folder holding a single file, Kick.qn01preset containing "old", so counting the folder's
 * entries after each write shows whether a temporary was left behind.
 */
#include "shared/TemporaryFileWrite.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace
{
class TemporaryFileWriteTest : public testing::Test
{
protected:
    // A fatal failure in SetUp stops gtest from running the test body, so no test runs without its
    // starting file.
    void SetUp() override { ASSERT_TRUE(target.replaceWithText("old")); }

    int filesInFolder() const { return folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories); }

    korvale::test::TemporaryFolder temporary { "write" };
    const juce::File folder = temporary.path();
    const juce::File target = folder.getChildFile("Kick.qn01preset");
};

TEST_F(TemporaryFileWriteTest, ReplacesTheTargetAndLeavesNoTemporary)
{
    // The length argument, 11, is the byte count of "new content"; an empty text with length 0
    // below still makes a file, of zero bytes.
    ASSERT_TRUE(korvale::writeViaTemporaryFile(target, "new content", 11));
    EXPECT_EQ(target.loadFileAsString(), "new content");
    EXPECT_EQ(filesInFolder(), 1);

    const auto fresh = folder.getChildFile("Fresh.qn01preset");
    ASSERT_TRUE(korvale::writeViaTemporaryFile(fresh, "", 0));
    EXPECT_TRUE(fresh.existsAsFile());
    EXPECT_EQ(fresh.getSize(), 0);
}

TEST_F(TemporaryFileWriteTest, AFailedWriteKeepsTheOldFile)
{
    juce::File seenTemporary;
    // The writer gets the open stream, and returning false makes the whole write fail; casting to
    // FileOutputStream captures the temporary's path so the test can check its removal afterwards.
    const bool written = korvale::writeViaTemporaryFile(target, [&](juce::OutputStream& stream) {
        stream.writeText("half a pres", false, false, nullptr);
        if (auto* file = dynamic_cast<juce::FileOutputStream*>(&stream))
            seenTemporary = file->getFile();
        return false; // the writer gives up part way
    });

    EXPECT_FALSE(written);
    EXPECT_EQ(target.loadFileAsString(), "old");
    // A temporary's name is the target's full file name, a dash, then a suffix ending in .tmp.
    EXPECT_TRUE(seenTemporary.getFileName().startsWith("Kick.qn01preset-"));
    EXPECT_TRUE(seenTemporary.getFileName().endsWith(".tmp"));
    EXPECT_FALSE(seenTemporary.exists());
    EXPECT_EQ(filesInFolder(), 1);
}

TEST_F(TemporaryFileWriteTest, UnwritablePlacesFail)
{
    EXPECT_FALSE(korvale::writeViaTemporaryFile(folder.getChildFile("missing/Kick.qn01preset"), "x", 1));
    EXPECT_FALSE(korvale::writeViaTemporaryFile(folder, "x", 1)); // a folder is no file
    EXPECT_FALSE(korvale::writeViaTemporaryFile(juce::File(), "x", 1));
    EXPECT_TRUE(folder.isDirectory());
    EXPECT_EQ(filesInFolder(), 1);
}
TEST(TemporaryFileNames, OnlyOurOwnTemporariesAreRecognised)
{
    const juce::String uuid = "0123456789abcdef0123456789abcdef";
    // From these cases, the part after the dash must be exactly 32 lowercase characters followed
    // by .tmp, and the part before it must match the pattern, dashes and spaces included.
    const std::pair<juce::String, bool> cases[] = {
        { "Kick.qn01preset-" + uuid + ".tmp", true },
        { "Kick - Live.qn01preset-" + uuid + ".tmp", true }, // dashes in the name
        { korvale::temporarySiblingFor(juce::File("/p/Snare.qn01preset")).getFileName(), true },
        { "Kick.qn01preset-" + uuid.dropLastCharacters(1) + ".tmp", false },
        { "Kick.qn01preset-" + uuid.toUpperCase() + ".tmp", false },
        { "Kick.qn01preset-" + uuid + ".tmp.old", false },
        { "Kick.qn02preset-" + uuid + ".tmp", false }, // not of this pattern
        { "Kick.qn01preset" + uuid + ".tmp", false },
        { uuid + ".tmp", false },
        { "-" + uuid + ".tmp", false },
        { "Kick.qn01preset", false },
    };
    for (const auto& [name, ours] : cases)
        EXPECT_EQ(korvale::isTemporaryOf(name, "*.qn01preset"), ours) << name;
}
} // namespace
