/*
 * Builds the footer icons as paths from SVG artwork found among the module's resources; redo
 * reuses the undo outline.
 */
#include "ui/editor/EditorIcons.h"

#include "shared/ModuleResources.h"
#include "ui/screen/ScreenControls.h"

namespace qn01
{
namespace
{
juce::Path iconFromModuleSvg(const char* fileName)
{
    const auto bytes = korvale::findModuleResource(fileName);
    return pathFromSvgData(bytes.data, bytes.size);
}
} // namespace

juce::Path makeUndoIcon()
{
    return iconFromModuleSvg("undo_arrow.svg");
}

juce::Path makeRedoIcon()
{
    auto icon = makeUndoIcon();
    // Scaling x by -1 mirrors about x = 0, so the redo outline lies at negative x.
    icon.applyTransform(juce::AffineTransform::scale(-1.0f, 1.0f));
    return icon;
}

juce::Path makeSaveIcon()
{
    return iconFromModuleSvg("Save.svg");
}
} // namespace qn01
