/*
 * Lists one folder's entries with their kind, using JUCE's directory iterator on Windows and
 * opendir/readdir elsewhere. The callback runs once per entry, as each one is read. On POSIX the
 * d_type that readdir reports decides the kind, so only links and entries of unknown type cost an
 * extra stat or lstat call. The unique_ptr closes the DIR handle on every return path.
 */
#include "shared/FolderEntries.h"

#if ! JUCE_WINDOWS
#include <dirent.h>
#include <sys/stat.h>
#endif

namespace korvale
{
#if JUCE_WINDOWS
void forEachFolderEntry(const juce::File& folder, const std::function<void(const FolderEntry&)>& onEntry)
{
    for (const auto& entry : juce::RangedDirectoryIterator(folder, false, "*", juce::File::findFilesAndDirectories))
    {
        const auto file = entry.getFile();
        onEntry({ file.getFileName(), entry.isDirectory(), file.isSymbolicLink() });
    }
}
#else
namespace
{
struct DirectoryCloser
{
    void operator()(DIR* directory) const { ::closedir(directory); }
};

// Whether path is a folder, or a link to one.
bool isFolderPath(const juce::String& path)
{
    struct stat info;
    return ::stat(path.toRawUTF8(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isLinkPath(const juce::String& path)
{
    struct stat info;
    return ::lstat(path.toRawUTF8(), &info) == 0 && S_ISLNK(info.st_mode);
}
} // namespace

void forEachFolderEntry(const juce::File& folder, const std::function<void(const FolderEntry&)>& onEntry)
{
    // With the trailing separator, each entry's full path is just this path plus its name.
    const auto folderPath = juce::File::addTrailingSeparator(folder.getFullPathName());
    std::unique_ptr<DIR, DirectoryCloser> directory(::opendir(folderPath.toRawUTF8()));
    if (directory == nullptr)
        return;

    FolderEntry entry;
    while (const auto* found = ::readdir(directory.get()))
    {
        entry.name = juce::String::fromUTF8(found->d_name);
        // Skips "." and "..", along with any other name made only of dots.
        if (entry.name.containsOnly("."))
            continue;

        switch (found->d_type)
        {
            case DT_REG:
                entry.isFolder = false;
                entry.isLink = false;
                break;
            case DT_DIR:
                entry.isFolder = true;
                entry.isLink = false;
                break;
            case DT_LNK:
                entry.isLink = true;
                // stat follows the link, so a link to a folder counts as a folder and a broken
                // link gives false.
                entry.isFolder = isFolderPath(folderPath + entry.name);
                break;
            default: // the file system does not say: ask
                entry.isLink = isLinkPath(folderPath + entry.name);
                entry.isFolder = isFolderPath(folderPath + entry.name);
                break;
        }

        onEntry(entry);
    }
}
#endif
} // namespace korvale
