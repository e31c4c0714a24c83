// What the QN-01 editor paints itself: the cached faceplate, the LED meters and the screen
// pages that have no child view (METER, SIDECHAIN, PRESETS, SAVE PRESET).
#include "compressor/editor/QN01Editor.h"

#include "ui/kit/RackPalette.h"
#include "ui/screen/EditorLedMeters.h"
#include "ui/screen/ScreenLayout.h"
#include "ui/screen/ScreenOverlay.h"
#include "ui/screen/ScreenText.h"

#include <algorithm>
#include <cmath>

namespace
{
using J = juce::Justification;
const auto ink = RackPalette::screenInk;
const auto dim = RackPalette::screenInkDim;
const auto faint = RackPalette::screenInkFaint;
const auto content = ScreenLayout::content.toFloat();
// The history is 46 px tall below this line, so 30 dB of reduction sits at historyTop + 46, and 15
// dB at historyTop + 23.
const float historyTop = content.getY() + 46.0f; // the SIDECHAIN history's 0 dB line

// Whether the clip reaches area drawn with a pen of width (anti-aliasing included): a small
// repaint (the needle's, a few bar segments) then skips the marks it misses instead of cutting
// every one against its clip.
bool clipReaches(const juce::Graphics& g, juce::Rectangle<float> area, float width)
{
    // The area grows by half the pen width plus one pixel of anti-aliasing on each side: a 0.8 pen
    // expands it by 1.4, and the result is rounded out to whole pixels before the region test.
    return g.clipRegionIntersects(area.expanded(width / 2.0f + 1.0f).getSmallestIntegerContainer());
}
} // namespace

void QN01Editor::paint(juce::Graphics& g)
{
    // The faceplate cache is shared, and renderFaceplate is passed in as the way to draw its
    // contents.
    sharedFaceplate().draw(g, getLocalBounds(), [this](juce::Graphics& r) { renderFaceplate(r); });
    // The lights are drawn after the faceplate so they land on top of it.
    follow.drawMeterLights(g); // their bodies are in the faceplate
    // Part by part: a repaint's clip of a few small rectangles costs far less that way.
    qn01::forEachClipPart(g, ScreenLayout::bezel.expanded(2), [this, &g] { paintScreen(g, true); });
}

qn01::SharedFaceplate& QN01Editor::sharedFaceplate()
{
    // This function-local static is built on the first call and then shared by every QN01Editor in
    // the process.
    static qn01::SharedFaceplate faceplate;
    return faceplate;
}

void QN01Editor::paintOverChildren(juce::Graphics& g)
{
    // After the children have painted, the screen is painted again with overFaceplate false,
    // through the overlay helper.
    qn01::drawScreenOverlay(g, *this, [this](juce::Graphics& screen) { paintScreen(screen, false); });
}

void QN01Editor::drawScreenText(juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box, float size,
                                juce::Colour colour, juce::Justification justification)
{
    qn01::drawScreenText(g, lookAndFeel, text, box, size, colour, justification);
}

void QN01Editor::drawPageTitle(juce::Graphics& g, const juce::String& text)
{
    qn01::drawPageTitle(g, lookAndFeel, text);
}

void QN01Editor::paintFooterLine(juce::Graphics& g)
{
    g.setColour(faint);
    // The footer rule sits 4 px above the footer area and spans the full content width.
    const float footerLine = static_cast<float>(ScreenLayout::footer.getY() - 4);
    g.drawLine(content.getX(), footerLine, content.getRight(), footerLine);
}

void QN01Editor::paintScreen(juce::Graphics& g, bool overFaceplate)
{
    // On the METER page, meterPageInk is handed the render count, a faceplate painter and the
    // scale painter. When its draw returns true, the scale is already in place, so only the moving
    // readings are painted. When it returns false, the switch below paints the whole page.
    if (getPage() == meterPage
        && meterPageInk.draw(
            g, overFaceplate, getFaceplateRenderCount(),
            [this](juce::Graphics& r) {
                sharedFaceplate().draw(r, getLocalBounds(), [this](juce::Graphics& f) { renderFaceplate(f); });
            },
            [this](juce::Graphics& r) {
                paintFooterLine(r);
                paintMeterScale(r);
            }))
    {
        paintMeterReadings(g);
        return;
    }

    // Every other case draws the footer rule first and then the page's own content.
    paintFooterLine(g);

    switch (getPage())
    {
        case meterPage:
            paintMeterPage(g);
            break;
        case sidechainPage:
            paintSidechainPage(g);
            break;
        case presetsPage:
            presetBrowser.paintTitle(g, lookAndFeel);
            break;
        case savePage:
            presetSavePage.paint(g, lookAndFeel);
            break;
        default: // DYNAMICS and CHARACTER draw themselves; ABOUT is its links
            break;
    }
}

void QN01Editor::paintMeterPage(juce::Graphics& g)
{
    paintMeterScale(g);
    paintMeterReadings(g);
}

// Every mark of the METER page that never moves. Each is drawn only where the clip reaches it:
// a small repaint would otherwise cut every line against the clip.
void QN01Editor::paintMeterScale(juce::Graphics& g)
{
    drawPageTitle(g, "METER");
    const auto v = getVuGeometry();
    const auto scaleColour = ink.withAlpha(0.62f);
    const auto red = RackPalette::alertRed.withAlpha(0.8f);
    const auto angleOf = [&v](float db) { return qn01::vu::angleForDb(v, db); };
    const auto point = [&v](float angle, float radius) { return qn01::vu::pointAt(v, angle, radius); };
    const auto monoText = [this, &g](const juce::String& text, juce::Rectangle<float> box, float size,
                                     juce::Colour colour, J justification) {
        // The sizes here are the font's own: the screen-text helper scales by 1.15.
        drawScreenText(g, text, box, size / 1.15f, colour, justification);
    };
    const auto drawMark = [&](juce::Line<float> line, float width) {
        // The mark's clip test uses the box spanned by its two end points.
        if (clipReaches(g, juce::Rectangle<float>(line.getStart(), line.getEnd()), width))
            g.drawLine(line, width);
    };
    // The arc and minor ticks are all skipped when the clip misses the face, expanded by 2 px.
    if (g.getClipBounds().intersects(qn01::vu::faceBounds(v).expanded(2)))
    {
        juce::Path arc;
        // The black arc runs from -20 to 0 dB. The red arc then covers 0 to +3 dB, 1.4 px further
        // out and 3 px wide.
        arc.addCentredArc(v.pivotX, v.pivotY, v.radius, v.radius, 0.0f, angleOf(-20.0f), angleOf(0.0f), true);
        g.setColour(scaleColour);
        if (clipReaches(g, arc.getBounds(), 0.9f))
            g.strokePath(arc, juce::PathStrokeType(0.9f));
        juce::Path redArc;
        const float redRadius = v.radius + 1.4f;
        redArc.addCentredArc(v.pivotX, v.pivotY, redRadius, redRadius, 0.0f, angleOf(0.0f), angleOf(3.0f), true);
        g.setColour(red);
        if (clipReaches(g, redArc.getBounds(), 3.0f))
            g.strokePath(redArc, juce::PathStrokeType(3.0f));

        // Minor ticks are 3.5 px long, and those above 0 dB are red.
        for (const float db : { -15.0f, -9.0f, -8.0f, -6.0f, -4.0f, -2.5f, -1.5f, -0.5f, 0.5f, 1.5f, 2.5f })
        {
            g.setColour(db > 0.0f ? red : scaleColour);
            drawMark({ point(angleOf(db), v.radius), point(angleOf(db), v.radius + 3.5f) }, 0.8f);
        }
    }
    // Major ticks are 6.5 px long, and each numeral is centred 14 px beyond the arc. This loop is
    // not gated by the face test above. Numerals show no sign, since abs(db) is drawn, and the two
    // end marks below give the sign instead.
    for (const int db : { -20, -10, -7, -5, -3, -2, -1, 0, 1, 2, 3 })
    {
        const auto colour = db >= 1 ? red : scaleColour;
        const float angle = angleOf(static_cast<float>(db));
        g.setColour(colour);
        drawMark({ point(angle, v.radius), point(angle, v.radius + 6.5f) }, 1.1f);
        const auto at = point(angle, v.radius + 14.0f);
        monoText(juce::String(std::abs(db)), { at.x - 10.0f, at.y - 5.5f, 20.0f, 11.0f }, 11.5f, colour, J::centred);
    }
    monoText(juce::String::fromUTF8("\xe2\x88\x92"), { v.scaleLeft - 4.0f, v.faceY, 14.0f, 12.0f }, 13.8f, scaleColour,
             J::centredLeft);
    monoText("+", { v.scaleRight - 10.0f, v.faceY, 14.0f, 12.0f }, 13.8f, red, J::centredRight);

    // This is the midpoint between 26 px below the face top and the bar's top edge. With faceY 0
    // and faceHeight 100, that is (26 + 105) / 2 = 65.5. "VU" sits above that line and the maker
    // line below it.
    const float middle = (v.faceY + 26.0f + v.faceY + v.faceHeight + 5.0f) / 2.0f;
    monoText("VU", { v.pivotX - 30.0f, middle - 13.5f, 60.0f, 15.0f }, 14.95f, scaleColour, J::centred);
    monoText("KORVALE DYNAMICS", { v.pivotX - 100.0f, middle + 1.0f, 200.0f, 12.0f }, 9.775f, scaleColour, J::centred);

    const float y0 = v.faceY + v.faceHeight + 5.0f;
    // The scale width, less 105.5 px reserved at the right, is shared among the segments. Pitch
    // adds a 1.5 px gap to each segment.
    const float segmentWidth = (v.scaleRight - v.scaleLeft - 56.0f - 6.0f - 43.5f) / qn01::vu::gainReductionSegments;
    const float pitch = segmentWidth + 1.5f;
    monoText("dB", { v.scaleRight - 13.0f, y0 + 1.0f, 13.0f, 16.0f }, 9.775f, dim, J::centredRight);
    // Numerals are drawn every 6 segments from 0 up to the segment count, and the last one is
    // drawn only if the count is a multiple of 6. The 0 label is left-aligned at scaleLeft. The
    // last label is right-aligned to the right edge of segment index 29. The others are centred on
    // their segment's left edge, so n = 6 gives a box whose left edge is scaleLeft + 6 * pitch -
    // 12.
    for (int n = 0; n <= qn01::vu::gainReductionSegments; n += 6)
    {
        const float left = v.scaleLeft + static_cast<float>(n) * pitch;
        const auto box =
            n == 0 ? juce::Rectangle<float>(v.scaleLeft, y0 + 14.0f, 24.0f, 10.0f)
            : n == qn01::vu::gainReductionSegments
                ? juce::Rectangle<float>(v.scaleLeft + 29.0f * pitch + segmentWidth - 24.0f, y0 + 14.0f, 24.0f, 10.0f)
                : juce::Rectangle<float>(left - 12.0f, y0 + 14.0f, 24.0f, 10.0f);
        monoText(juce::String(n), box, 9.775f, dim,
                 n == 0                                 ? J::centredLeft
                 : n == qn01::vu::gainReductionSegments ? J::centredRight
                                                        : J::centred);
    }
    monoText("GAIN REDUCTION   0 - 30 dB   1 dB / SEGMENT",
             { v.scaleLeft, content.getBottom() - 12.0f, v.scaleRight - v.scaleLeft, 12.0f }, 9.775f, dim,
             J::centredLeft);
}

// What moves on the METER page: the needle, the bar's segments and its number. None of it
// overlaps the scale's ink drawn after it, so it may be drawn over a copy of that ink.
void QN01Editor::paintMeterReadings(juce::Graphics& g)
{
    const auto v = getVuGeometry();
    const float angle = getVuNeedleAngle();
    // The needle is drawn only when the clip meets both the face and the needle's bounds. The clip
    // is then narrowed to the face, so the tip that reaches past the arc is cut at the face edge.
    // The saved state restores the clip before the bar is drawn.
    if (g.getClipBounds().intersects(qn01::vu::faceBounds(v)) && g.clipRegionIntersects(getVuNeedleBounds(angle)))
    {
        juce::Graphics::ScopedSaveState clipped(g);
        g.reduceClipRegion(qn01::vu::faceBounds(v));
        const juce::Line<float> needle({ v.pivotX, v.pivotY },
                                       qn01::vu::pointAt(v, angle, v.radius + qn01::vu::needleTipBeyond));
        g.setColour(juce::Colours::black.withAlpha(0.14f));
        // A faint shadow, wider at 1.6 px and offset by (1.3, 2.4), goes down first, and the 1.2
        // px needle is drawn over it.
        const juce::Point<float> shadowOffset { 1.3f, 2.4f };
        g.drawLine({ needle.getStart() + shadowOffset, needle.getEnd() + shadowOffset }, 1.6f);
        g.setColour(ink.withAlpha(0.92f));
        g.drawLine(needle, 1.2f);
    }

    const float y0 = v.faceY + v.faceHeight + 5.0f;
    if (g.getClipBounds().intersects(getGrBarBounds()))
        for (int i = 0; i < qn01::vu::gainReductionSegments; ++i)
        {
            const auto segment = qn01::vu::gainReductionSegment(v, i);
            if (! clipReaches(g, segment, 0.0f))
                continue;
            // Segment i lights once the reduction reaches i + 0.5, so the bar rounds. At 2.4 dB,
            // segments 0 and 1 light. At 2.5 dB, segment 2 lights as well.
            g.setColour(displayedGainReduction >= static_cast<float>(i) + 0.5f ? ink : faint);
            g.fillRect(segment);
        }
    // The font's own size: the screen-text helper scales by 1.15.
    drawScreenText(g, juce::String(displayedGainReduction, 1), { v.scaleRight - 56.0f, y0 - 7.0f, 41.0f, 24.0f },
                   19.55f / 1.15f, ink, J::centredRight);
}

float QN01Editor::historyPointY(float reduction)
{
    // Values above 30 are held at 30. Zero, negative values and NaN (which fails the > test) all
    // map to 0, so a reduction of 45 plots at historyTop + 46.
    const float shown = reduction > 0.0f ? std::min(reduction, 30.0f) : 0.0f;
    return historyTop + 46.0f * shown / 30.0f;
}

std::pair<juce::Colour, juce::Colour> QN01Editor::keyLampColours() const
{
    // The lamp is red for the external source, with the toggle on, and blue for internal. keyLamp
    // is clamped to 0..1 and blends each of the two ink tints toward that colour. The fill uses
    // alpha 0.12 and the outline alpha 0.55.
    const auto lampColour = sourceSwitch.getToggleState() ? RackPalette::alertRed : RackPalette::screenBlue;
    const auto lit = juce::jlimit(0.0f, 1.0f, keyLamp);
    return { ink.withAlpha(0.12f).interpolatedWith(lampColour, lit),
             ink.withAlpha(0.55f).interpolatedWith(lampColour, lit) };
}

void QN01Editor::paintSidechainPage(juce::Graphics& g)
{
    drawPageTitle(g, "SIDECHAIN");
    const bool external = sourceSwitch.getToggleState();
    const bool routed = keyRouted;
    const auto [lampFill, lampOutline] = keyLampColours();
    const juce::Rectangle<float> lamp(content.getX(), content.getY() + 19.5f, 10.0f, 5.0f);
    g.setColour(lampFill);
    g.fillRoundedRectangle(lamp, 1.0f);
    g.setColour(lampOutline);
    g.drawRoundedRectangle(lamp, 1.0f, 0.8f);

    // Three states are shown: internal, external with a routed key, and external with no routed
    // key.
    const auto status = ! external ? "INTERNAL DETECTOR"
                        : routed   ? "EXTERNAL TRIGGER"
                                   : "EXTERNAL TRIGGER   NOT ROUTED";
    drawScreenText(g, status, { content.getX() + 16.0f, content.getY() + 15.0f, content.getWidth() - 16.0f, 14.0f },
                   12.65f / 1.15f, ink, J::centredLeft);

    // A key level at or below silentKeyShownBelowDb is shown as "--" instead of a number.
    const auto key = keyLevelDb > silentKeyShownBelowDb ? juce::String(keyLevelDb, 1) : juce::String("--");
    drawScreenText(g, "KEY " + key + " dBFS   GR " + juce::String(displayedGainReduction, 1) + " dB",
                   { content.getX(), content.getY() + 30.0f, content.getWidth(), 12.0f }, 9.5f, dim, J::centredLeft);

    const float top = historyTop;
    g.setColour(faint);
    for (const float value : { 0.0f, 10.0f, 20.0f, 30.0f })
    {
        // The grid uses the same 46 px per 30 dB mapping as historyPointY, rounded to whole
        // pixels.
        const float y = std::round(top + 46.0f * value / 30.0f);
        g.drawLine(content.getX(), y, content.getRight(), y);
    }

    juce::Path history;
    // Entry i is read from slot (grHistoryIndex + i) modulo the size, so the walk starts at
    // grHistoryIndex and wraps around. x advances by width / 127, so entry 127 would land on the
    // right edge.
    for (size_t i = 0; i < grHistory.size(); ++i)
    {
        const juce::Point<float> at { content.getX() + static_cast<float>(i) * content.getWidth() / 127.0f,
                                      historyPointY(
                                          grHistory[(static_cast<size_t>(grHistoryIndex) + i) % grHistory.size()]) };
        if (i == 0)
            history.startNewSubPath(at);
        else
            history.lineTo(at);
    }
    g.setColour(RackPalette::screenBlue);
    g.strokePath(history, juce::PathStrokeType(1.2f));

    drawScreenText(g, "GR HISTORY  ~4.3 s", { content.getX(), content.getY() + 95.0f, 200.0f, 11.0f }, 9.775f / 1.15f,
                   dim, J::centredLeft);
    const auto hint = ! external ? "Internal detector listens to this track"
                      : routed   ? "Listening to the sidechain input"
                                 : "Route a trigger to QN-01's sidechain input in your host";
    drawScreenText(g, hint, { content.getX(), content.getBottom() - 14.0f, content.getWidth(), 12.0f }, 9.775f / 1.15f,
                   dim, J::centredLeft);
}
