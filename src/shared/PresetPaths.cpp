#include "shared/PresetPaths.h"

#if ! JUCE_WINDOWS
#include <sys/stat.h>
#endif

namespace korvale
{
namespace
{
// Characters no file name may hold on Windows; refused everywhere so presets travel.
const char* const refusedCharacters = "\\/:*?\"<>|";

// Names Windows reserves for devices, with or without an extension.
bool isDeviceName(const juce::String& component)
{
    static const juce::StringArray reserved { "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4",
                                              "COM5", "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3",
                                              "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9" };
    const auto stem = component.upToFirstOccurrenceOf(".", false, false).trimEnd();
    return reserved.contains(stem, true);
}

// A plain file: not a folder, device, pipe or socket (a link counts as what it points to).
bool isRegularFile(const juce::File& file)
{
#if JUCE_WINDOWS
    return file.existsAsFile();
#else
    struct stat info
    {
    };
    return ::stat(file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG(info.st_mode);
#endif
}

bool hasControlCharacter(const juce::String& text)
{
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p < 0x20 || *p == 0x7f)
            return true;
    return false;
}
} // namespace

bool isSafePresetName(const juce::String& name)
{
    return name.isNotEmpty() && name != "." && name != ".." && ! name.containsAnyOf(refusedCharacters)
           && ! hasControlCharacter(name) && ! isDeviceName(name);
}

bool isSafePresetFolder(const juce::String& folder)
{
    if (folder.isEmpty())
        return true;

    // Keep empty tokens so "a//b", "/a" and "a/" are seen and refused.
    const auto components = juce::StringArray::fromTokens(folder, "/", {});

    for (const auto& component : components)
        if (! isSafePresetName(component) || component.endsWithChar('.') || component.endsWithChar(' '))
            return false;

    return true;
}

juce::File presetSaveTarget(const juce::File& presetFolder, const juce::String& folder, const juce::String& name,
                            const juce::String& extension)
{
    if (! isSafePresetName(name) || ! isSafePresetFolder(folder))
        return {};

    // Appended as text: getChildFile would take a component beginning with "~" for a home folder.
    const auto separator = juce::File::getSeparatorString();
    auto path = presetFolder.getFullPathName() + separator;
    if (folder.isNotEmpty())
        path += folder.replace("/", separator) + separator;

    const juce::File target(path + name + extension);
    return target.isAChildOf(presetFolder) ? target : juce::File();
}

bool isSaveOverTarget(const juce::File& file, const juce::File& presetFolder, const juce::String& extension,
                      const juce::Array<juce::File>& knownFiles)
{
    if (file == juce::File() || ! file.hasFileExtension(extension) || ! isRegularFile(file))
        return false;

    return file.isAChildOf(presetFolder) || knownFiles.contains(file);
}

juce::File saveOverTargetAt(const juce::String& path, const juce::File& presetFolder, const juce::String& extension,
                            const juce::Array<juce::File>& knownFiles)
{
    if (path.isEmpty() || ! juce::File::isAbsolutePath(path))
        return {};

    const juce::File file(path);
    return isSaveOverTarget(file, presetFolder, extension, knownFiles) ? file : juce::File();
}
} // namespace korvale
