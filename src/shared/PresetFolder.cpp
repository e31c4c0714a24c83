#include "shared/PresetFolder.h"

#include "shared/FolderEntries.h"
#include "shared/PresetSort.h"
#include "shared/TemporaryFileWrite.h"

#include <cstdlib>
#include <set>
#include <vector>

namespace korvale
{
namespace
{
// Deeper than any sensible category tree; a guard for file systems that defeat the checks below.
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

// One search of the preset tree, each folder read once. Real folders are searched first, as
// they lie; folders reached through links come after, each only when no route reached it
// before (by its resolved path): a link never lists a real folder's presets a second time,
// and a link cycle cannot keep the search (and the host's message thread) busy.
class PresetTreeSearch
{
public:
    PresetTreeSearch(const juce::File& folder, const juce::String& pattern) : presetFolder(folder), wildcard(pattern) {}

    PresetArray run()
    {
        const auto rootPath = resolvedPath(presetFolder);
        visited.insert(rootPath);
        searchRealFolder(presetFolder, {}, rootPath, 0);

        for (const auto& link : links)
            if (visited.insert(resolvedPath(link.folder)).second)
                searchLinkedFolder(link.folder, link.relativePath, link.depth);

        sortUserPresets(presets);
        return std::move(presets);
    }

private:
    struct Link
    {
        juce::File folder;
        juce::String relativePath;
        int depth;
    };

    // Adds the folder's presets, sweeps its stale temporaries of ours (a save that was killed
    // halfway) and hands each sub-folder, its path relative to the preset folder and whether
    // it is a link to onFolder.
    template <typename OnFolder>
    void readFolder(const juce::File& folder, const juce::String& relativePath, OnFolder&& onFolder)
    {
        const auto category = relativePath.isEmpty() ? juce::String(topLevelCategory) : relativePath;
        const auto folderPath = juce::File::addTrailingSeparator(folder.getFullPathName());

        forEachFolderEntry(folder, [&](const FolderEntry& entry) {
            // A listed name holds no separator and is neither "." nor "..": the path needs
            // none of the checks the File constructor makes (as JUCE's own iterator knows).
            const auto file = juce::File::createFileWithoutCheckingPath(folderPath + entry.name);

            if (entry.isFolder)
                onFolder(file, relativePath.isEmpty() ? entry.name : relativePath + "/" + entry.name, entry.isLink);
            else if (entry.name.matchesWildcard(wildcard, ignoreCase))
                presets.add({ category, entry.name.upToLastOccurrenceOf(".", false, false), false, file, {} });
            else if (isTemporaryOf(entry.name, wildcard) && isStaleTemporary(file.getLastModificationTime()))
                file.deleteFile();
        });
    }

    // A folder reached without links: its real sub-folders' resolved paths follow from its own.
    void searchRealFolder(const juce::File& folder, const juce::String& relativePath, const juce::String& resolved,
                          int depth)
    {
        if (depth > deepestFolder)
            return;

        readFolder(folder, relativePath, [&](const juce::File& sub, const juce::String& subPath, bool isLink) {
            if (isLink)
            {
                links.push_back({ sub, subPath, depth + 1 });
                return;
            }
            const auto subResolved = resolved + juce::File::getSeparatorString() + sub.getFileName();
            visited.insert(subResolved);
            searchRealFolder(sub, subPath, subResolved, depth + 1);
        });
    }

    void searchLinkedFolder(const juce::File& folder, const juce::String& relativePath, int depth)
    {
        if (depth > deepestFolder)
            return;

        readFolder(folder, relativePath, [&](const juce::File& sub, const juce::String& subPath, bool) {
            if (visited.insert(resolvedPath(sub)).second)
                searchLinkedFolder(sub, subPath, depth + 1);
        });
    }

    const juce::File& presetFolder;
    const juce::String& wildcard;
    const bool ignoreCase = ! juce::File::areFileNamesCaseSensitive();
    std::set<juce::String> visited;
    std::vector<Link> links;
    PresetArray presets;
};
} // namespace

juce::String presetCategoryForFile(const juce::File& presetFolder, const juce::File& file)
{
    const auto parent = file.getParentDirectory();

    if (parent == presetFolder)
        return topLevelCategory;

    return parent.getRelativePathFrom(presetFolder).replaceCharacter('\\', '/');
}

PresetArray findUserPresets(const juce::File& presetFolder, const juce::String& wildcard)
{
    if (! presetFolder.isDirectory())
        return {};

    return PresetTreeSearch(presetFolder, wildcard).run();
}
} // namespace korvale
