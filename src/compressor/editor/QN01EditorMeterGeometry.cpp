// The editor's view of the VU meter: its geometry and the needle for the current level.
#include "compressor/editor/QN01Editor.h"

VuGeometry QN01Editor::getVuGeometry()
{
    return qn01::vu::makeGeometry();
}

float QN01Editor::getVuNeedleAngle() const
{
    return qn01::vu::needleAngle(getVuGeometry(), vuRms, processor.vuReference.load());
}

juce::Rectangle<int> QN01Editor::getVuNeedleBounds(float angle)
{
    return qn01::vu::needleBounds(getVuGeometry(), angle);
}

juce::Rectangle<int> QN01Editor::getGrBarBounds()
{
    return qn01::vu::gainReductionBarBounds(getVuGeometry());
}

juce::Rectangle<int> QN01Editor::getGrValueBounds()
{
    return qn01::vu::gainReductionValueBounds(getVuGeometry());
}
