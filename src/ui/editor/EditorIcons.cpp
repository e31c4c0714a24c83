#include "ui/editor/EditorIcons.h"

#include "shared/ModuleResources.h"
#include "ui/screen/ScreenControls.h"

namespace qn01
{
juce::Path makeUndoIcon()
{
    const auto bytes = korvale::findModuleResource("undo_arrow.svg");
    return pathFromSvgData(bytes.data, bytes.size);
}

juce::Path makeRedoIcon()
{
    auto icon = makeUndoIcon();
    icon.applyTransform(juce::AffineTransform::scale(-1.0f, 1.0f));
    return icon;
}
} // namespace qn01
