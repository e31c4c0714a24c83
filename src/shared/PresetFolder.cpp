#include "shared/PresetFolder.h"

#include "shared/PresetSort.h"

namespace korvale
{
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

    const auto files = presetFolder.findChildFiles(juce::File::findFiles, true, wildcard,
                                                   juce::File::FollowSymlinks::noCycles);

    for (const auto& file : files)
        presets.add({ presetCategoryForFile(presetFolder, file), file.getFileNameWithoutExtension(), false, file, {} });

    sortUserPresets(presets);
    return presets;
}
} // namespace korvale
