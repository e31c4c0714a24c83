#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace korvale
{
// One entry of a folder: its name, whether it is a folder (a link to a folder counts as one)
// and whether it is a link.
struct FolderEntry
{
    juce::String name;
    bool isFolder = false;
    bool isLink = false;
};

// Hands every entry of folder (not of its sub-folders; "." and ".." left out) to onEntry, in
// the order the file system lists them. Where the file system tells each entry's kind along
// with its name (most POSIX ones do), nothing more is asked of it per file, so reading a
// folder of thousands of files costs a few calls, not thousands.
void forEachFolderEntry(const juce::File& folder, const std::function<void(const FolderEntry&)>& onEntry);
} // namespace korvale
