#include "shared/PresetFolder.h"

#include "shared/PresetSort.h"

#include <cstdlib>
#include <set>

namespace korvale
{
namespace
{
// Deeper than any sensible category tree; a guard for file systems that defeat the check below.
constexpr int deepestFolder = 64;

// The folder's path with every link resolved, so two routes to one folder compare equal.
// JUCE's FollowSymlinks::noCycles compares paths as written, which lets two folders that
// link to each other by relative links recurse until the path length limit, once per
// link at every level.
juce::String resolvedPath(const juce::File& folder)
{
#if JUCE_WINDOWS
    return folder.getLinkedTarget().getFullPathName();
#else
    if (char* resolved = ::realpath(folder.getFullPathName().toRawUTF8(), nullptr))
    {
        juce::String path = juce::String::fromUTF8(resolved);
        std::free(resolved);
        return path;
    }
    return folder.getFullPathName();
#endif
}

// Real folders of the preset tree are entered where they lie; any folder reached through a
// link only when no route reached it before.
void collectPresets(const juce::File& presetFolder, const juce::File& folder, const juce::String& wildcard,
                    std::set<juce::String>& visited, bool throughLink, int depth, PresetArray& presets)
{
    if (depth > deepestFolder)
        return;

    const bool ignoreCase = ! juce::File::areFileNamesCaseSensitive();

    for (const auto& entry : juce::RangedDirectoryIterator(folder, false, "*", juce::File::findFilesAndDirectories))
    {
        const auto file = entry.getFile();

        if (! entry.isDirectory())
        {
            if (file.getFileName().matchesWildcard(wildcard, ignoreCase))
                presets.add(
                    { presetCategoryForFile(presetFolder, file), file.getFileNameWithoutExtension(), false, file, {} });
        }
        else
        {
            const bool link = throughLink || file.isSymbolicLink();
            if (! link || visited.insert(resolvedPath(file)).second)
                collectPresets(presetFolder, file, wildcard, visited, link, depth + 1, presets);
        }
    }
}
} // namespace

juce::String presetCategoryForFile(const juce::File& presetFolder, const juce::File& file)
{
    const auto parent = file.getParentDirectory();

    if (parent == presetFolder)
        return "User";

    return parent.getRelativePathFrom(presetFolder).replaceCharacter('\\', '/');
}

PresetArray findUserPresets(const juce::File& presetFolder, const juce::String& wildcard)
{
    PresetArray presets;
    if (! presetFolder.isDirectory())
        return presets;

    // The folders that really lie in the preset folder count as seen first, so a link into
    // one of them never lists its presets under the link's path as well.
    std::set<juce::String> visited { resolvedPath(presetFolder) };
    for (const auto& folder :
         presetFolder.findChildFiles(juce::File::findDirectories, true, "*", juce::File::FollowSymlinks::no))
        if (! folder.isSymbolicLink())
            visited.insert(resolvedPath(folder));

    collectPresets(presetFolder, presetFolder, wildcard, visited, false, 0, presets);
    sortUserPresets(presets);
    return presets;
}
} // namespace korvale
