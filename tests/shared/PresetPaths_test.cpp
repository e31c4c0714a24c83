/*
 * Tests that presetSaveTarget joins a category folder and a name into a file inside the preset
 * folder, and returns an empty File for any input it refuses. It also tests that isSaveOverTarget
 * and saveOverTargetAt accept only an existing regular file with the preset extension. That file
 * must lie inside the folder once its path is resolved, or appear in the caller's list of known
 * files.
 */
#include "shared/PresetPaths.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
struct PathCase
{
    const char* folder;
    const char* name;
    const char* expected; // relative to the preset folder; null when refused
};

// gtest calls this to print a parameter when a table case fails.
void PrintTo(const PathCase& c, std::ostream* os)
{
    *os << "'" << c.folder << "' '" << c.name << "'";
}

class SaveTargets : public testing::TestWithParam<PathCase>
{
};

// A fixed absolute path. Nothing in this file creates it, so every case is judged on the path
// alone.
const juce::File presetFolder("/home/someone/.config/Korvale Audio/QN-01/Presets");

TEST_P(SaveTargets, StayInsideThePresetFolder)
{
    const auto& c = GetParam();
    const auto target = korvale::presetSaveTarget(presetFolder, juce::String::fromUTF8(c.folder),
                                                  juce::String::fromUTF8(c.name), ".qn01preset");
    // A null expected value means the input must be refused with an empty File.
    if (c.expected == nullptr)
    {
        EXPECT_EQ(target, juce::File()) << c.folder << " | " << c.name;
        return;
    }

    // Checking both containment and the exact relative path rules out a target that is inside the
    // folder but in the wrong place.
    EXPECT_TRUE(target.isAChildOf(presetFolder));
    EXPECT_EQ(target.getRelativePathFrom(presetFolder), juce::String::fromUTF8(c.expected));
}

// Refused inputs include empty, "." and ".." names, separators, a drive-like colon, control
// characters, and reserved device names (with or without an extension or a trailing space). Also
// refused are climbing, absolute, empty or "." folder segments, a trailing slash, and folders
// ending in a dot or a space. A literal "~" is accepted as an ordinary name.
INSTANTIATE_TEST_SUITE_P(
    Table, SaveTargets,
    testing::Values(PathCase { "", "Kick", "Kick.qn01preset" }, PathCase { "Drums", "Kick", "Drums/Kick.qn01preset" },
                    PathCase { "A/B", "Take 2", "A/B/Take 2.qn01preset" }, // nested categories stay
                    PathCase { "Guitars & Keys", "Warm DI.v2", "Guitars & Keys/Warm DI.v2.qn01preset" },
                    PathCase { "Vocals", "Größe", "Vocals/Größe.qn01preset" }, PathCase { "", "", nullptr },
                    PathCase { "", ".", nullptr }, PathCase { "", "..", nullptr }, PathCase { "", "../x", nullptr },
                    PathCase { "", "a/b", nullptr }, PathCase { "", "a\\b", nullptr },
                    PathCase { "", "C:evil", nullptr }, PathCase { "", "line\nbreak", nullptr },
                    PathCase { "", "tab\there", nullptr }, PathCase { "", "CON", nullptr },
                    PathCase { "", "nul", nullptr }, PathCase { "", "com1.backup", nullptr },
                    PathCase { "", "LPT9 ", nullptr }, PathCase { "..", "Kick", nullptr },
                    PathCase { "../../..", "bashrc", nullptr }, PathCase { "Drums/../..", "Kick", nullptr },
                    PathCase { "Drums/./Live", "Kick", nullptr }, PathCase { "/etc", "passwd", nullptr },
                    PathCase { "/", "Kick", nullptr }, PathCase { "Drums/", "Kick", nullptr },
                    PathCase { "Drums//Live", "Kick", nullptr },
                    PathCase { "~", "Kick", "~/Kick.qn01preset" }, // a folder named "~", not the home folder
                    PathCase { "", "~root", "~root.qn01preset" }, PathCase { "C:\\Windows", "Kick", nullptr },
                    PathCase { "Drums.", "Kick", nullptr }, PathCase { "Drums ", "Kick", nullptr },
                    PathCase { "aux", "Kick", nullptr }));

class SaveOver : public testing::Test
{
protected:
    // Creates Presets/Drums up front.
    void SetUp() override { ASSERT_TRUE(presets.getChildFile("Drums").createDirectory()); }

    // Creates the parent directory so files can go anywhere in the temporary tree.
    juce::File write(const juce::File& file)
    {
        file.getParentDirectory().createDirectory();
        file.replaceWithText("x");
        return file;
    }

    korvale::test::TemporaryFolder temporary { "save-over" };
    const juce::File root = temporary.path();
    // The preset folder sits inside root, so "outside" files can be placed beside it in the same
    // temporary tree.
    const juce::File presets = root.getChildFile("Presets");
};

TEST_F(SaveOver, OnlyExistingPresetFilesInsideTheFolderOrKnownToTheInstance)
{
    const juce::Array<juce::File> none;
    const auto inside = write(presets.getChildFile("Drums/Kick.qn01preset"));
    const auto outside = write(root.getChildFile("Elsewhere/Mine.qn01preset"));
    const auto wrongExtension = write(presets.getChildFile("notes.txt"));

    EXPECT_TRUE(korvale::isSaveOverTarget(inside, presets, ".qn01preset", none));
    EXPECT_FALSE(korvale::isSaveOverTarget(outside, presets, ".qn01preset", none));
    // Listing a file as known lets a file outside the folder pass.
    EXPECT_TRUE(korvale::isSaveOverTarget(outside, presets, ".qn01preset", { outside }));
    EXPECT_FALSE(korvale::isSaveOverTarget(wrongExtension, presets, ".qn01preset", none));
    // A missing file is refused, even when it sits inside the folder.
    EXPECT_FALSE(korvale::isSaveOverTarget(presets.getChildFile("Gone.qn01preset"), presets, ".qn01preset", none));
    EXPECT_FALSE(korvale::isSaveOverTarget(juce::File(), presets, ".qn01preset", none));

    // A folder that merely carries the extension is no file to replace.
    ASSERT_TRUE(presets.getChildFile("Folder.qn01preset").createDirectory());
    EXPECT_FALSE(korvale::isSaveOverTarget(presets.getChildFile("Folder.qn01preset"), presets, ".qn01preset", none));

    // Nor is a pipe, which would block whoever writes to it.
    const auto pipe = presets.getChildFile("Pipe.qn01preset");
    ASSERT_EQ(::mkfifo(pipe.getFullPathName().toRawUTF8(), 0600), 0);
    // A pipe is refused even when it is listed as known.
    EXPECT_FALSE(korvale::isSaveOverTarget(pipe, presets, ".qn01preset", { pipe }));

    // A path that climbs out of the folder is judged by where it ends up.
    const juce::File climbing(presets.getFullPathName() + "/Drums/../../Elsewhere/Mine.qn01preset");
    // The path contains "..", so it resolves to the outside file and is refused.
    EXPECT_FALSE(korvale::isSaveOverTarget(climbing, presets, ".qn01preset", none));
}

TEST_F(SaveOver, RecordedPathsMustBeAbsoluteAndPassTheSameChecks)
{
    const juce::Array<juce::File> none;
    const auto inside = write(presets.getChildFile("Drums/Kick.qn01preset"));
    const auto outside = write(root.getChildFile("Elsewhere/Mine.qn01preset"));

    EXPECT_EQ(korvale::saveOverTargetAt(inside.getFullPathName(), presets, ".qn01preset", none), inside);
    EXPECT_EQ(korvale::saveOverTargetAt(outside.getFullPathName(), presets, ".qn01preset", none), juce::File());
    EXPECT_EQ(korvale::saveOverTargetAt(outside.getFullPathName(), presets, ".qn01preset", { outside }), outside);
    EXPECT_EQ(korvale::saveOverTargetAt("", presets, ".qn01preset", none), juce::File());
    // A relative path is refused, even though it would resolve inside the preset folder.
    EXPECT_EQ(korvale::saveOverTargetAt("Drums/Kick.qn01preset", presets, ".qn01preset", none), juce::File());
}
} // namespace
