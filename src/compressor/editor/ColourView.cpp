/*
 * Draws the CHARACTER page from a CharacterMeasure that this view feeds on every tick with
 * analysis records and captures pulled from the processor's engine. The constructor switches the
 * engine's analysis and capture off, empties whatever records and snapshots are left, and then
 * switches both back on. The destructor switches them off again. tick passes the records, along
 * with a capture-fetching callback, to the measure. paint reads only the measure's fields and the
 * live drive and warmth parameters to draw the two-trace waveform, the transfer curve, the AMOUNT
 * readout and the segmented bar.
 */
#include "compressor/editor/ColourView.h"

#include "compressor/CharacterSnapshot.h"
#include "compressor/QN01Processor.h"
#include "compressor/editor/QN01HelpTable.h"
#include "ui/kit/RackPalette.h"
#include "ui/screen/ClippedText.h"

#include <algorithm>
#include <cmath>

namespace
{
// Top of the AMOUNT row in component pixels. paint draws the row here, and tooltipAt picks the
// AMOUNT help text for any y at or below it, so the drawing and the tooltip move together.
constexpr float amountRowTop = 106.0f;
// Number of segments in the AMOUNT bar. barFraction is multiplied by this count, so a fraction of
// 0.5 gives 20 and lights segments 0 to 19.
constexpr int barSegments = 40;
// Samples across the full -1..1 input of the transfer curve: 121 points give input steps of 2/120,
// about 0.0167.
constexpr int curvePoints = 121;
// Samples along the thicker stretch of the curve that the captured clean signal covers.
constexpr int usedCurvePoints = 61;

const juce::PathStrokeType traceStroke(1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
} // namespace

ColourView::ColourView(QN01Processor& p) : processor(p)
{
    setTitle("Colour view");
    setTooltip(findHelpText("Character page"));

    // Start from a clean hand-over: nothing produced for an earlier view is shown.
    auto& engine = processor.engine;
    // Analysis and capture are off while draining, so the engine adds nothing while the history is
    // discarded. The loop repeats fetchCharacterSnapshot until it reports false, and each
    // successful call overwrites measure.snapshot.
    engine.analysisEnabled.store(false, std::memory_order_relaxed);
    engine.capture.captureEnabled.store(false, std::memory_order_relaxed);
    discardHistoryRecords(engine);
    while (fetchCharacterSnapshot(processor, measure.snapshot))
    {}
    engine.capture.captureEnabled.store(true, std::memory_order_relaxed);
    engine.analysisEnabled.store(true, std::memory_order_relaxed);
}

ColourView::~ColourView()
{
    // Stops the engine producing records and captures once no view consumes them; the next view's
    // constructor drains anything still left.
    processor.engine.analysisEnabled.store(false, std::memory_order_relaxed);
    processor.engine.capture.captureEnabled.store(false, std::memory_order_relaxed);
}

void ColourView::setFont(const juce::Font& newFont)
{
    font = newFont;
    repaint();
}

float ColourView::rawParameter(const char* id) const
{
    // The id must name an existing parameter, because the pointer returned by the tree is
    // dereferenced directly.
    return processor.parameters.getRawParameterValue(id)->load(std::memory_order_relaxed);
}

void ColourView::resetHistory()
{
    measure.resetHistory();
}

void ColourView::tick(float dt)
{
    // Bypass shows when either the processor's display flag is set or the raw bypass value is 0.5
    // or more.
    const bool bypassed = processor.displayBypassed.load(std::memory_order_relaxed) || rawParameter("bypass") >= 0.5f;
    auto& engine = processor.engine;
    // Up to maxRecordsPerTick records are copied into pendingRecords, and taken says how many are
    // valid. The engine's newest record index goes along with them to the measure.
    const int taken = takeHistoryRecords(engine, pendingRecords.data(), CharacterMeasure::maxRecordsPerTick);
    const int newest = engine.lastRecordIndex.load(std::memory_order_relaxed);
    measure.tick(dt, bypassed, pendingRecords.data(), taken, newest, [this](CharacterSnapshot& snapshot) {
        const bool fetched = fetchCharacterSnapshot(processor, snapshot);
        // The counter moves only on a successful fetch, so the drawn state changes exactly when a
        // new capture arrives. Being unsigned, it wraps rather than overflows.
        capturesTaken += fetched ? 1u : 0u;
        return fetched;
    });
}

void ColourView::appendDrawnState(std::vector<float>& state) const
{
    const auto flag = [](bool b) { return b ? 1.0f : 0.0f; };
    // capturesTaken is masked to its low 24 bits because a float holds every integer up to
    // 16777215 exactly. Larger counts would round, two different captures could then give equal
    // state, and the repaint would be skipped.
    state.insert(state.end(),
                 { flag(measure.hasWave), measure.waveScale, measure.waveDifference,
                   static_cast<float>(capturesTaken & 0xffffffu), flag(measure.bypassed), flag(measure.hasSignal),
                   flag(measure.amountAtFloor), static_cast<float>(measure.amountPercent()), measure.barFraction() });
}

juce::String ColourView::getTooltip()
{
    // Uses the pointer's current height within this component, so the help text follows the row
    // under the mouse.
    return tooltipAt(static_cast<float>(getMouseXYRelative().y));
}

juce::String ColourView::tooltipAt(float y)
{
    return findHelpText(y >= amountRowTop ? "Character AMOUNT readout" : "Character page");
}

juce::String ColourView::amountText() const
{
    // A state text from the measure takes precedence over the number. Otherwise the percent is
    // followed by a space and a sign, so 37 shows as "37 %".
    if (const char* state = measure.amountStateText())
        return state;
    return juce::String(measure.amountPercent()) + " %";
}

double ColourView::shape(double x) const
{
    // Same law drawTransferCurve plots, but it reads drive and warmth afresh on every call;
    // drawTransferCurve reads them once per paint.
    return characterShape(rawParameter("drive"), rawParameter("warmth"), x);
}

void ColourView::paint(juce::Graphics& g)
{
    // The layout is fixed in pixels except for the width. Headings, legend, waveform and curve,
    // captions, the AMOUNT row and the bar sit at set heights down to 128 px.
    const auto w = static_cast<float>(getWidth());
    const auto text = [&](const juce::String& s, float height, juce::Colour colour, juce::Rectangle<float> box,
                          juce::Justification justification) {
        g.setColour(colour);
        g.setFont(font.withHeight(height));
        qn01::drawTextInClip(g, s, box, justification, true);
    };
    const auto left = juce::Justification::centredLeft;
    const auto ink = RackPalette::screenInk;
    const auto dim = RackPalette::screenInkDim;
    const auto blue = RackPalette::screenBlue;

    text("CHARACTER", 12.5f, ink, { 0.0f, 0.0f, 174.0f, 14.0f }, left);

    // The legend swatches use the same colours as drawWaveform: faint ink for the clean stroke,
    // blue for the coloured stroke and translucent blue for the difference fill.
    g.setColour(ink.withAlpha(0.32f));
    g.fillRect(0.0f, 23.5f, 12.0f, 1.4f);
    g.setColour(blue);
    g.fillRect(62.0f, 23.5f, 12.0f, 1.4f);
    g.setColour(blue.withAlpha(0.3f));
    g.fillRect(146.0f, 21.5f, 12.0f, 5.0f);
    text("CLEAN", 9.0f, dim, { 16.0f, 18.0f, 40.0f, 12.0f }, left);
    text("COLOURED", 9.0f, dim, { 78.0f, 18.0f, 60.0f, 12.0f }, left);
    text("DIFFERENCE", 9.0f, dim, { 162.0f, 18.0f, 80.0f, 12.0f }, left);

    // Two equal boxes with an 8-pixel gap; for example, a width of 300 gives two 146-pixel boxes,
    // with the curve box starting at x = 154.
    const float half = (w - 8.0f) / 2.0f;
    drawWaveform(g, { 0.0f, 31.0f, half, 62.0f });
    drawTransferCurve(g, { half + 8.0f, 31.0f, half, 62.0f });

    text(measure.waveCaption(), 8.5f, dim, { 0.0f, 94.0f, half, 11.0f }, juce::Justification::centred);
    text("CURVE  IN > OUT", 8.5f, dim, { half + 8.0f, 94.0f, half, 11.0f }, juce::Justification::centred);

    text("AMOUNT", 10.0f, ink, { 0.0f, amountRowTop, 120.0f, 12.0f }, left);
    text(amountText(), 10.0f, ink, { w - 90.0f, amountRowTop, 90.0f, 12.0f }, juce::Justification::centredRight);

    // Segment i lights when lit exceeds i. A fraction of 0.26 gives lit = 10.4 and lights segments
    // 0 to 10; each segment is w/40 wide, less a 1.5-pixel gap.
    const float lit = measure.barFraction() * barSegments;
    for (int i = 0; i < barSegments; ++i)
    {
        g.setColour(lit > static_cast<float>(i) ? blue : RackPalette::screenInkFaint);
        g.fillRect(static_cast<float>(i) * w / barSegments, 122.0f, w / barSegments - 1.5f, 6.0f);
    }
}

void ColourView::drawWaveform(juce::Graphics& g, juce::Rectangle<float> box) const
{
    g.setColour(RackPalette::screenInkFaint);
    g.drawRect(box, 0.8f);
    // The centre line is rounded to a whole pixel so it draws sharp rather than spread over two
    // rows.
    const auto middle = static_cast<float>(juce::roundToInt(box.getCentreY()));
    g.drawLine(box.getX(), middle, box.getRight(), middle);

    // The frame and centre line always draw. The traces draw only with a wave whose scale exceeds
    // 1e-6, which keeps the gain below from dividing by a near-zero scale.
    if (! measure.hasWave || ! (measure.waveScale > 1.0e-6f))
        return;
    const auto& snapshot = measure.snapshot;
    // The length is clamped to the clean buffer's size, and coloured is read at the same indexes.
    const int n = std::clamp(snapshot.length, 0, static_cast<int>(snapshot.clean.size()));
    const float usable = std::max(box.getWidth() - 4.0f, 0.0f);
    // One point per pixel of width: denser traces look no different but cost the rasteriser
    // several milliseconds a paint. A box too narrow for one column draws no trace.
    const int columns = static_cast<int>(usable);
    if (columns <= 0 || n < 2)
        return;
    // For example, 1000 samples over 200 columns give a step of 5. When there are fewer than twice
    // as many samples as columns, every sample is taken.
    const int step = n / columns < 2 ? 1 : n / columns;
    // The measure's scale maps to 45% of the box height on each side of centre, which leaves a
    // margin inside the frame.
    const float gain = 0.45f * box.getHeight() / measure.waveScale;
    const float centre = box.getY() + box.getHeight() / 2.0f;

    juce::Path clean;
    juce::Path coloured;
    juce::Array<juce::Point<float>> colouredPoints;
    for (int i = 0; i < n; i += step)
    {
        // x comes from the sample index rather than the point count, so a skipped sample does not
        // shift later points. Traces start 2 px inside the left edge.
        const float x = box.getX() + 2.0f + static_cast<float>(i) * usable / static_cast<float>(std::max(n - 1, 1));
        const juce::Point<float> c(x, centre - gain * snapshot.clean[static_cast<size_t>(i)]);
        const juce::Point<float> k(x, centre - gain * snapshot.coloured[static_cast<size_t>(i)]);
        if (i == 0)
        {
            clean.startNewSubPath(c);
            coloured.startNewSubPath(k);
        }
        else
        {
            clean.lineTo(c);
            coloured.lineTo(k);
        }
        colouredPoints.add(k);
    }
    // A one-column box gives step = n and a single point, which cannot enclose an area.
    if (colouredPoints.size() < 2)
        return;

    // The clip keeps traces that overshoot the box from spilling onto neighbours; the saved state
    // restores it on return.
    juce::Graphics::ScopedSaveState clip(g);
    g.reduceClipRegion(box.getSmallestIntegerContainer());
    // The area runs forward along the clean trace, back through the coloured points in reverse,
    // and closes, enclosing the gap between them. Its alpha scales with waveDifference, so with no
    // difference it is invisible.
    juce::Path difference(clean);
    for (int i = colouredPoints.size(); --i >= 0;)
        difference.lineTo(colouredPoints.getReference(i));
    difference.closeSubPath();
    g.setColour(RackPalette::screenBlue.withAlpha(0.3f * measure.waveDifference));
    g.fillPath(difference);
    g.setColour(RackPalette::screenInk.withAlpha(0.32f));
    g.strokePath(clean, traceStroke);
    // With no difference the coloured trace would lie on the clean one, so only the clean stroke
    // is drawn.
    if (measure.waveDifference > 0.0f)
    {
        g.setColour(RackPalette::screenBlue.withAlpha(measure.waveDifference));
        g.strokePath(coloured, traceStroke);
    }
}

void ColourView::drawTransferCurve(juce::Graphics& g, juce::Rectangle<float> box) const
{
    // The frame carries a faint identity diagonal from bottom-left to top-right, against which the
    // curve's departure shows.
    g.setColour(RackPalette::screenInkFaint);
    g.drawRect(box, 0.8f);
    g.drawLine(box.getX(), box.getBottom(), box.getRight(), box.getY(), 0.6f);

    const double drive = rawParameter("drive");
    const double warmth = rawParameter("warmth");
    const auto pointAt = [&](double v) {
        // Input -1..1 maps across the width and output -1..1 from bottom to top. For example, v =
        // 0 lands at the horizontal centre and v = 1 at the right edge.
        return juce::Point<float>(box.getX() + static_cast<float>((v + 1.0) / 2.0) * box.getWidth(),
                                  box.getCentreY()
                                      - static_cast<float>(characterShape(drive, warmth, v)) * box.getHeight() / 2.0f);
    };
    const auto curveBetween = [&](double from, double to, int points) {
        juce::Path path;
        path.startNewSubPath(pointAt(from));
        for (int j = 1; j < points; ++j)
            path.lineTo(pointAt(from + (to - from) * j / (points - 1)));
        return path;
    };
    g.setColour(RackPalette::screenInk);
    g.strokePath(curveBetween(-1.0, 1.0, curvePoints), juce::PathStrokeType(1.1f));

    // The highlight is skipped without a wave, while bypassed, and when the clean range spans
    // under 0.01, where it would shrink to a dot.
    if (! measure.hasWave || measure.bypassed)
        return;
    float lowest = 0.0f;
    float highest = 0.0f;
    measure.cleanRange(lowest, highest);
    if (highest - lowest < 0.01f)
        return;
    // The colour moves from faint ink to blue as waveDifference grows, matching the coloured
    // trace's strength.
    g.setColour(
        RackPalette::screenInk.withAlpha(0.32f).interpolatedWith(RackPalette::screenBlue, measure.waveDifference));
    g.strokePath(curveBetween(lowest, highest, usedCurvePoints),
                 juce::PathStrokeType(2.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
