#pragma once

// What the QN-02 screen pages share while they draw: the pen for their texts and lines, the
// bar grid and hit markers, and the page painters themselves (faceplate coordinates).
#include "transient-shaper/editor/QN02RackPanel.h"
#include "transient-shaper/editor/QN02ScreenMath.h"

namespace qn02::screen
{
struct ScreenPen
{
    juce::Graphics& g;
    const RackLookAndFeel& lookAndFeel;

    // A page text, skipped when the clip misses it.
    void text(const juce::String& s, float x, float y, float w, float h, float size, juce::Colour colour,
              juce::Justification justification) const;
    void line(float x1, float y1, float x2, float y2, float width, juce::Colour colour) const;
};

// Screen ink and blue at an alpha.
juce::Colour ink(float alpha);
juce::Colour blue(float alpha);

// The bar's beat lines from y 58 to bottom, with beat numbers below when asked.
void drawBarGrid(const ScreenPen& pen, float beatsPerBar, float bottom, bool withNumbers);
void drawHitMarker(const ScreenPen& pen, float x, float alpha, float bottom);
// The gain lane's name and range at the left of the plot (TRANSIENTS and SHAPE).
void drawGainLabels(const ScreenPen& pen);
// The raw sound parameters of the processor.
ShapeParameters shapeParametersOf(QN02Processor& processor);

void paintTransientsPage(const ScreenPen& pen, const QN02RackPanel& panel);
void paintDetectPage(const ScreenPen& pen, const QN02RackPanel& panel);
void paintShapePage(const ScreenPen& pen, const QN02RackPanel& panel);
void paintColourPage(const ScreenPen& pen, const QN02RackPanel& panel);
} // namespace qn02::screen
