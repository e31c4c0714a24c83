// What the QN-01 editor paints itself.
#include "compressor/editor/QN01Editor.h"

#include "ui/screen/ScreenLayout.h"

void QN01Editor::paint(juce::Graphics& g)
{
    g.drawImageAt(faceplateTexture, 0, 0);
    qn01::drawScreenWindow(g);
}

void QN01Editor::paintOverChildren(juce::Graphics&)
{
}

void QN01Editor::renderFaceplate(juce::Graphics&)
{
}

void QN01Editor::paintScreen(juce::Graphics&)
{
}

void QN01Editor::drawScreenText(juce::Graphics&, const juce::String&, juce::Rectangle<float>, float, juce::Colour,
                                juce::Justification)
{
}

void QN01Editor::drawPageTitle(juce::Graphics&, const juce::String&)
{
}
