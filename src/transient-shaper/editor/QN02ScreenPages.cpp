// The QN-02 screen: page titles and trigger status, the TRANSIENTS bar and the DETECT page,
// the fixed texts of the preset, about and save pages.
#include "transient-shaper/editor/QN02ScreenPages.h"

#include "transient-shaper/editor/QN02RackPanel.h"
#include "ui/kit/RackPalette.h"
#include "ui/screen/ScreenLayout.h"
#include "ui/screen/ScreenText.h"

#include <cmath>

namespace qn02::screen
{
void ScreenPen::text(const juce::String& s, float x, float y, float w, float h, float size, juce::Colour colour,
                     juce::Justification justification) const
{
    // Forwards the box and style to qn01::drawScreenText with this pen's graphics and
    // look-and-feel.
    qn01::drawScreenText(g, lookAndFeel, s, { x, y, w, h }, size, colour, justification);
}

void ScreenPen::line(float x1, float y1, float x2, float y2, float width, juce::Colour colour) const
{
    g.setColour(colour);
    g.drawLine(x1, y1, x2, y2, width);
}

juce::Colour ink(float alpha)
{
    return RackPalette::screenInk.withAlpha(alpha);
}

juce::Colour blue(float alpha)
{
    return RackPalette::screenBlue.withAlpha(alpha);
}

void drawBarGrid(const ScreenPen& pen, float beatsPerBar, float bottom, bool withNumbers)
{
    // Non-finite tempo data falls back to 4 beats; anything else is held to 1..16.
    const float beats = std::isfinite(beatsPerBar) ? juce::jlimit(1.0f, 16.0f, beatsPerBar) : 4.0f;
    // Rounding up draws a line for a partial last beat: 3.5 beats gives 4 lines, the last at 3/3.5
    // of the width.
    const int lines = static_cast<int>(std::ceil(beats));
    for (int i = 0; i < lines; ++i)
    {
        const float x = plotLeft + plotWidth * static_cast<float>(i) / beats;
        const auto faint = RackPalette::screenInkFaint;
        // The bar's first line is drawn wider and at full faint alpha; later beats use 0.5 px at
        // 60 %.
        pen.line(x, 58.0f, x, bottom, i == 0 ? 0.8f : 0.5f, faint.withMultipliedAlpha(i == 0 ? 1.0f : 0.6f));
        if (withNumbers)
            pen.text(juce::String(i + 1), x + 2.0f, 152.0f, 14.0f, 10.0f, 8.5f, RackPalette::screenInkDim,
                     juce::Justification::centredLeft);
    }
}

void drawHitMarker(const ScreenPen& pen, float x, float alpha, float bottom)
{
    // A thin stem at 28 % of the marker alpha runs from just under the triangle down to bottom.
    pen.line(x, 60.0f, x, bottom, 0.5f, blue(0.28f * alpha));
    juce::Path marker;
    // A 4.4-wide triangle from y 53 to its tip at 57.5, which is why repaint strips widen by
    // hitMarkerReach.
    marker.addTriangle(x - 2.2f, 53.0f, x + 2.2f, 53.0f, x, 57.5f);
    pen.g.setColour(blue(alpha));
    pen.g.fillPath(marker);
}

namespace
{
// The vertical extent of a level pair around a centre line, 28 px each way on a 30 dB scale.
void fillLevelColumn(juce::Graphics& g, float x, float high, float low)
{
    // The positive peak rises above y 89 and the negative trough falls below it, each 28 px at 0
    // dB. Example: high 1.0 gives 0 dB and a 28 px top; a non-positive peak gives -100 dB and 0
    // px.
    const float top = unit(decibels(std::max(high, 0.0f)), 30.0f) * 28.0f;
    const float bottom = unit(decibels(std::max(-low, 0.0f)), 30.0f) * 28.0f;
    g.fillRect(x, 89.0f - top, columnWidth, top + bottom);
}

float columnAlpha(int column, int newest)
{
    // Columns right of the newest written column are drawn at 45 % alpha.
    return column > newest ? 0.45f : 1.0f;
}

} // namespace

void drawGainLabels(const ScreenPen& pen)
{
    pen.text("GAIN", 421, 131, 22, 10, 9, RackPalette::screenBlue, left);
    // The range is a little wider than the room left of the plot: squeezed, not cut to "+12...".
    constexpr float rangeMinimumHorizontalScale = 0.85f;
    // The literal is split so the hex escape cannot absorb the following "24", which are hex
    // digits.
    qn01::drawSqueezedScreenText(pen.g, pen.lookAndFeel,
                                 juce::CharPointer_UTF8("+12/\xe2\x88\x92"
                                                        "24"),
                                 { 421.0f, 140.0f, 27.0f, 9.0f }, 8.0f, RackPalette::screenInkDim, left,
                                 rangeMinimumHorizontalScale);
}

void paintTransientsPage(const ScreenPen& pen, const ScreenView& view)
{
    auto& g = pen.g;
    const auto& copy = view.hits;
    drawBarGrid(pen, view.beatsPerBar, 149.0f, true);
    pen.line(plotLeft, 136.0f, plotLeft + plotWidth, 136.0f, 1.0f, RackPalette::screenInkFaint);

    // A negative newest column means no analysis has arrived yet.
    const int n = copy.newestColumn;
    if (n < 0)
    {
        pen.text("WAITING FOR AUDIO", 448, 83, 282, 12, 9, RackPalette::screenInkDim, centred);
    }
    else
    {
        // Columns outside the clip are skipped, with a 3 px margin for marker spill; this is what
        // makes the timer's strip repaints cheap.
        const auto clip = g.getClipBounds();
        for (int i = 0; i < HitAnalysis::numColumns; ++i)
        {
            const float x = plotLeft + columnStep * static_cast<float>(i);
            // The test uses the same reach as hitMarkerReach on each side.
            if (x + columnWidth + 3.0f < static_cast<float>(clip.getX())
                || x - 3.0f > static_cast<float>(clip.getRight()))
                continue;
            const auto& c = copy.columns[static_cast<std::size_t>(i)];
            const float a = columnAlpha(i, n);
            g.setColour(ink(0.15f * a));
            fillLevelColumn(g, x, c.dryMax, c.dryMin);
            g.setColour(ink(0.62f * a));
            fillLevelColumn(g, x, c.outputMax, c.outputMin);
            // Gain lanes share y 136: boosts rise up to 13 px at +12 dB and cuts drop 13 px at -24
            // dB, with a ±0.05 dB dead zone. Example: +6 dB gives 6.5 px.
            if (c.gainMaxDb > 0.05f)
            {
                const float h = std::min(c.gainMaxDb / 12.0f, 1.0f) * 13.0f;
                g.setColour(blue(0.75f * a));
                g.fillRect(x, 136.0f - h, columnWidth, h);
            }
            if (c.gainMinDb < -0.05f)
            {
                const float h = std::min(-c.gainMinDb / 24.0f, 1.0f) * 13.0f;
                g.setColour(ink(0.4f * a));
                g.fillRect(x, 136.0f, columnWidth, h);
            }
            if (c.hitMax > 0.0f)
                drawHitMarker(pen, x, a, 117.0f);
        }
        // The play line sits at the right edge of the newest column.
        const float play = plotLeft + columnStep * static_cast<float>(n + 1);
        pen.line(play, 58.0f, play, 150.0f, 0.8f, blue(0.65f));
    }

    pen.text("IN", 421, 76, 18, 10, 9, RackPalette::screenInkDim, left);
    pen.text(view.delta ? "DELTA" : "OUT", 421, 92, 26, 10, 9, RackPalette::screenInk, left);
    drawGainLabels(pen);
    pen.text("BAR", 421, 152, 22, 10, 8.5f, RackPalette::screenInkDim, left);
}

void paintDetectPage(const ScreenPen& pen, const ScreenView& view)
{
    auto& g = pen.g;
    const auto& copy = view.hits;
    drawBarGrid(pen, view.beatsPerBar, 117.0f, false);

    const int n = copy.newestColumn;
    // A missing sidechain key takes precedence over the waiting message.
    const bool notRouted = view.externalTrigger && ! view.keyRouted;
    // -1 marks "not counted", shown as "--" below.
    int hits = -1;
    if (notRouted)
    {
        pen.text("EXT NOT ROUTED: SEND A KEY TO THE SIDECHAIN INPUT", 448, 83, 282, 12, 9, RackPalette::screenInkDim,
                 centred);
    }
    else if (n < 0)
    {
        pen.text("WAITING FOR AUDIO", 448, 83, 282, 12, 9, RackPalette::screenInkDim, centred);
    }
    else
    {
        hits = 0;
        for (int i = 0; i < HitAnalysis::numColumns; ++i)
        {
            const auto& c = copy.columns[static_cast<std::size_t>(i)];
            const float x = plotLeft + columnStep * static_cast<float>(i);
            const float a = columnAlpha(i, n);
            // A 42 dB scale over 56 px: -21 dB fills 28 px.
            const float h = unit(decibels(c.detectorMax), 42.0f) * 56.0f;
            g.setColour(blue(0.5f * a));
            g.fillRect(x, 117.0f - h, columnWidth, h);
            if (c.hitMax > 0.0f)
            {
                drawHitMarker(pen, x, a, 117.0f);
                // Every column with a hit counts, dimmed columns included.
                ++hits;
            }
        }
        const float play = plotLeft + columnStep * static_cast<float>(n + 1);
        pen.line(play, 58.0f, play, 118.0f, 0.8f, blue(0.65f));
    }

    // The TRIG lamp follows the processor's hit counter.
    const bool lit = view.activityLit;
    // When lit, a faint halo is drawn behind the lamp dot.
    if (lit)
    {
        g.setColour(blue(0.25f));
        g.fillEllipse(721.5f, 48.5f, 11.0f, 11.0f);
    }
    g.setColour(lit ? RackPalette::screenBlue : RackPalette::screenInkFaint);
    g.fillEllipse(724.0f, 51.0f, 6.0f, 6.0f);
    pen.text("TRIG", 696, 49, 26, 10, 8.5f, RackPalette::screenInkDim, right);
    pen.text("KEY", 421, 84, 22, 10, 9, RackPalette::screenBlue, left);

    // The focus band over 20 Hz to 20 kHz.
    g.setColour(RackPalette::screenInkFaint);
    // The full 20 Hz to 20 kHz track is drawn first, and the selected band is laid over it in
    // blue.
    g.fillRect(plotLeft, 125.0f, plotWidth, 6.0f);
    const auto band = focusBandOf(view.focus);
    const float bandLeft = focusBandX(band.first);
    g.setColour(blue(0.7f));
    g.fillRect(bandLeft, 125.0f, focusBandX(band.second) - bandLeft, 6.0f);
    // Ticks mark the 250 Hz and 2.5 kHz boundaries between the Low, Mid and High bands.
    for (const auto& [hertz, label] : { std::pair<float, const char*> { 250.0f, "250" }, { 2500.0f, "2.5k" } })
    {
        const float x = focusBandX(hertz);
        pen.line(x, 124.0f, x, 132.0f, 0.6f, ink(0.5f));
        pen.text(label, x - 12.0f, 132, 24, 9, 8.5f, RackPalette::screenInkDim, centred);
    }
    pen.text("FOCUS", 421, 123, 22, 10, 8.5f, RackPalette::screenInkDim, left);

    pen.text("CONTOUR " + juce::String(juce::roundToInt(view.shape.contour)) + " %", 448, 152, 90, 10, 8.5f,
             RackPalette::screenInkDim, left);
    pen.text((hits < 0 ? juce::String("--") : juce::String(hits)) + " HITS / BAR", 650, 152, 80, 10, 8.5f,
             RackPalette::screenInkDim, right);
}
ScreenStatus screenStatus(const ScreenView& view)
{
    ScreenStatus status;
    // Example: EXT, unrouted, focus 1 gives "EXT NOT ROUTED / LOW"; with DELTA on it becomes
    // "DELTA   EXT NOT ROUTED / LOW".
    status.text = ! view.externalTrigger ? "INT" : (view.keyRouted ? "EXT" : "EXT NOT ROUTED");
    status.text << " / " << focusName(view.focus).toUpperCase();
    if (view.delta)
        status.text = "DELTA   " + status.text;
    status.emphasised = view.delta || (view.externalTrigger && ! view.keyRouted);
    return status;
}

void paintScreen(const ScreenPen& pen, const ScreenView& view)
{
    auto& g = pen.g;
    // The saved state restores the clip on return, so the clip reduction does not leak to the
    // caller.
    juce::Graphics::ScopedSaveState state(g);
    g.reduceClipRegion(ScreenLayout::content.getUnion(ScreenLayout::footer));

    static const char* const titles[] = { "TRANSIENTS", "SHAPE", "DETECT", "COLOUR" };
    // Only the four main pages index titles, so the array stays in range.
    if (view.page < presets)
    {
        qn01::drawPageTitle(g, pen.lookAndFeel, titles[view.page]);
        const auto status = screenStatus(view);
        pen.text(status.text, 520, 33, 191, 14, 9.5f,
                 status.emphasised ? RackPalette::screenBlue : RackPalette::screenInkDim, right);
        switch (view.page)
        {
            case transients:
                paintTransientsPage(pen, view);
                break;
            case shape:
                paintShapePage(pen, view);
                break;
            case detect:
                paintDetectPage(pen, view);
                break;
            // Any main page that is not transients, shape or detect paints as the colour page.
            default:
                paintColourPage(pen, view);
                break;
        }
    }
    else if (view.page == about)
    {
        qn01::drawPageTitle(g, pen.lookAndFeel, "ABOUT");
        pen.text("QN-02 TRANSIENT SHAPER", 421, 59, 312, 14, 10, RackPalette::screenInkDim, left);
    }

    // The footer rule is drawn for every page.
    pen.line(421.0f, 167.0f, 733.0f, 167.0f, 1.0f, RackPalette::screenInkFaint);
}
} // namespace qn02::screen

qn02::screen::ShapeParameters QN02RackPanel::shapeParameters() const
{
    // Each parameter is read through its atomic raw value at call time.
    auto raw = [this](const char* id) { return processor.parameters.getRawParameterValue(id)->load(); };
    // Values fill ShapeParameters in declaration order, so this list must match its field order.
    return { raw("strike"),  raw("body"),       raw("tail"),     raw("amount"),
             raw("contour"), raw("strikeTime"), raw("bodyTime"), raw("tailTime") };
}

qn02::screen::ScreenView QN02RackPanel::screenView() const
{
    // The view holds a reference to hitDisplay, so it must not outlive the panel.
    qn02::screen::ScreenView view { hitDisplay };
    view.page = chrome.page;
    view.externalTrigger = triggerSwitch.getToggleState();
    view.keyRouted = processor.keyRouted.load();
    view.delta = deltaSwitch.getToggleState();
    // Selector values are rounded to whole positions; screen functions clamp them to 0..3.
    view.focus = juce::roundToInt(focusSelector.getValue());
    view.driveTarget = juce::roundToInt(driveTargetSelector.getValue());
    view.beatsPerBar = processor.analysis.beatsPerBar.load();
    view.activityLit = activityTicks > 0;
    view.shape = shapeParameters();
    view.drivePercent = processor.parameters.getRawParameterValue("drive")->load();
    return view;
}

void QN02RackPanel::paintScreen(juce::Graphics& g)
{
    // The PRESETS and SAVE PRESET pages paint their own texts; the rest of the screen is
    // painted from the view.
    if (chrome.page == presetsPage || chrome.page == savePresetPage)
    {
        // These pages are clipped the same way as the shared painter, which still runs afterwards
        // for every page.
        juce::Graphics::ScopedSaveState state(g);
        g.reduceClipRegion(ScreenLayout::content.getUnion(ScreenLayout::footer));
        if (chrome.page == presetsPage)
            presetBrowser.paintTitle(g, lookAndFeel);
        else
            presetSavePage.paint(g, lookAndFeel);
    }
    qn02::screen::paintScreen({ g, lookAndFeel }, screenView());
}
