#pragma once

#include <juce_core/juce_core.h>

namespace korvale::test
{
// A fresh empty folder under the system's temporary folder, removed with everything in it
// when the object goes. Its name is unique across processes: test processes run in parallel,
// and two that picked the same free name would share the folder and delete it under each other.
class TemporaryFolder
{
public:
    explicit TemporaryFolder(const juce::String& prefix = "korvale")
        : folder(juce::File::getSpecialLocation(juce::File::tempDirectory)
                     .getNonexistentChildFile(prefix + "-" + juce::Uuid().toDashedString(), {}, false))
    {
        folder.createDirectory();
    }

    ~TemporaryFolder() { folder.deleteRecursively(false); }

    const juce::File& path() const { return folder; }

private:
    juce::File folder;

    JUCE_DECLARE_NON_COPYABLE(TemporaryFolder)
};
} // namespace korvale::test
