#pragma once

#include <juce_core/juce_core.h>

namespace korvale::test
{
// A fresh empty folder under the system's temporary folder, removed with everything in it
// when the object goes. Its name is unique across processes: test programs run in parallel,
// and a name merely free at the moment of asking could be taken by two of them at once (one
// would then delete the other's files).
class TemporaryFolder
{
public:
    explicit TemporaryFolder(const juce::String& prefix = "korvale")
        : folder(juce::File::getSpecialLocation(juce::File::tempDirectory)
                     .getChildFile(prefix + "-" + juce::Uuid().toDashedString()))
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
