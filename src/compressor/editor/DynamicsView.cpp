/*
 * Draws the transfer-curve page and lets the pointer drag its six handles to set threshold, ratio,
 * knee, makeup, attack and release. Each query builds a fresh DynamicsGeometry from the current
 * raw parameter values and the component size, so painting, hit-testing and dragging all use the
 * live parameters. Each handle's parameter goes through a ParameterAttachment that repaints on
 * change and records edits with the processor's undo manager. A drag opens a gesture on mouse
 * down; it closes on mouse up, on the next press, or on destruction. The gain-reduction text and
 * level dot come from the processor's meter values unless readings have been held.
 */
#include "compressor/editor/DynamicsView.h"

#include "compressor/QN01Processor.h"
#include "compressor/editor/QN01HelpTable.h"
#include "ui/kit/RackPalette.h"
#include "ui/screen/ClippedText.h"
#include "ui/screen/MeterStaleness.h"

#include <cmath>

namespace
{
// 161 samples over 84 dB put one point every 0.525 dB of input.
constexpr int transferCurvePoints = 161;
constexpr int attackPoints = 81;
constexpr int releasePoints = 121;
// Gridlines and labels on both level axes sit at these levels.
constexpr double gridLevels[] = { -60.0, -30.0, 0.0 };
constexpr double attackTicksMs[] = { 0.1, 1.0, 10.0, 100.0 };
constexpr double releaseTicksMs[] = { 10.0, 100.0, 1000.0 };
// Letters for the four round level handles, indexed by handle number. paintHandles reads this only
// for handles up to makeup.
const char* const handleLetters[] = { "T", "R", "K", "M" };
} // namespace

DynamicsView::DynamicsView(QN01Processor& p) : processor(p)
{
    setTitle("Dynamics curve");
    setTooltip(findHelpText("Dynamics page"));
    // Parameters are looked up in handle order. The change callback only repaints, because paint
    // reads the raw values itself.
    for (size_t h = 0; h < attachments.size(); ++h)
    {
        auto* parameter = processor.parameters.getParameter(DynamicsGeometry::handleParameterIds[h]);
        jassert(parameter != nullptr);
        handleParameters[h] = parameter;
        attachments[h] = std::make_unique<juce::ParameterAttachment>(
            *parameter, [this](float) { repaint(); }, &processor.undoManager);
    }
}

DynamicsView::~DynamicsView()
{
    // A drag still open when the view goes away is ended, so a host never sees a gesture begin
    // without its end.
    endOpenGesture();
}

void DynamicsView::setFont(const juce::Font& newFont)
{
    font = newFont;
    repaint();
}

CompressorEngine::Parameters DynamicsView::readParameters() const
{
    // Copies the seven raw values the geometry reads; other parameters are left at their defaults
    // in p.
    auto raw = [this](const char* id) {
        return static_cast<double>(processor.parameters.getRawParameterValue(id)->load(std::memory_order_relaxed));
    };
    CompressorEngine::Parameters p;
    p.threshold = raw("threshold");
    p.ratio = raw("ratio");
    p.knee = raw("knee");
    p.contour = raw("contour");
    p.attack = raw("attack");
    p.release = raw("release");
    p.makeup = raw("makeup");
    return p;
}

DynamicsGeometry DynamicsView::geometry() const
{
    // A fresh value on every call. paint takes a single copy so that every part of one frame sees
    // the same parameters and size.
    DynamicsGeometry geo;
    geo.parameters = readParameters();
    geo.width = static_cast<float>(getWidth());
    geo.height = static_cast<float>(getHeight());
    return geo;
}

double DynamicsView::curveOutput(double inputDb) const
{
    // This and the following wrappers each build their own geometry, reading the parameters again
    // on every call.
    return geometry().curveOutput(inputDb);
}

double DynamicsView::effectiveAttackMs() const
{
    return geometry().effectiveAttackMs();
}

double DynamicsView::effectiveReleaseMs() const
{
    return geometry().effectiveReleaseMs();
}

juce::Point<float> DynamicsView::getHandlePosition(int handle) const
{
    return geometry().handlePosition(handle);
}

int DynamicsView::hitTestHandle(juce::Point<float> p) const
{
    return geometry().hitTestHandle(p);
}

double DynamicsView::attackFromX(float x) const
{
    return geometry().attackFromX(x);
}

double DynamicsView::releaseFromX(float x) const
{
    return geometry().releaseFromX(x);
}

bool DynamicsView::isAudioStaleNow() const
{
    // Staleness is judged from the millisecond counter against the last audio block's time and
    // duration, by isMeterReadingStale's rule.
    return qn01::isMeterReadingStale(juce::Time::getMillisecondCounter(),
                                     processor.lastBlockTimeMs.load(std::memory_order_relaxed),
                                     processor.lastBlockDurationMs.load(std::memory_order_relaxed));
}

DynamicsView::Readings DynamicsView::readingsNow(bool stale) const
{
    Readings readings;
    // While stale, the reduction reads 0 and the level -240 dB. That is under the -90 dB floor
    // below, so no dot shows.
    const float reduction = stale ? 0.0f : processor.gainReductionDb.load(std::memory_order_relaxed);
    // One decimal, and never "-0.0".
    const double shown = std::round(static_cast<double>(reduction) * 10.0) / 10.0;
    // A NaN or infinite reduction also shows as 0.0; for example, -0.04 rounds to -0.0, which
    // compares equal to 0.0 and is replaced.
    readings.shownReductionDb = shown == 0.0 || ! std::isfinite(shown) ? 0.0 : shown;

    const double level = stale ? -240.0 : processor.detectorLevelDb.load(std::memory_order_relaxed);
    // A source value under 0.5 counts as the internal key. An external key shows the dot only
    // while the processor reports it active, and the level is clamped to the plot's -72..12 dB.
    const bool internalKey = processor.parameters.getRawParameterValue("sidechainSource")->load() < 0.5f;
    if (level > -90.0 && (internalKey || processor.externalSidechainActive.load(std::memory_order_relaxed)))
        readings.dotDb = juce::jlimit(-72.0, 12.0, level);
    return readings;
}

void DynamicsView::holdReadings(const Readings& readings)
{
    // From now on shownReadings returns these readings instead of the live meters.
    heldReadings = readings;
}

DynamicsView::Readings DynamicsView::shownReadings() const
{
    return heldReadings ? *heldReadings : readingsNow(isAudioStaleNow());
}

juce::String DynamicsView::gainReductionText() const
{
    return "GR " + juce::String(shownReadings().shownReductionDb, 1) + " dB";
}

std::optional<double> DynamicsView::levelDotDb() const
{
    return shownReadings().dotDb;
}

void DynamicsView::endOpenGesture()
{
    // Ends a gesture only while a handle is held, then clears dragHandle, so a second call ends
    // nothing.
    if (dragHandle >= 0)
        attachments[static_cast<size_t>(dragHandle)]->endGesture();
    dragHandle = -1;
}

void DynamicsView::mouseMove(const juce::MouseEvent& e)
{
    const int handle = hitTestHandle(e.position);
    // Repaints only when the hovered handle changes; the cursor is set on every move.
    if (handle != hoverHandle)
    {
        hoverHandle = handle;
        repaint();
    }
    setMouseCursor(handle >= 0 ? juce::MouseCursor::DraggingHandCursor : juce::MouseCursor::NormalCursor);
}

void DynamicsView::mouseExit(const juce::MouseEvent&)
{
    if (hoverHandle >= 0)
    {
        hoverHandle = -1;
        repaint();
    }
}

void DynamicsView::mouseDown(const juce::MouseEvent& e)
{
    // Only the left button starts a drag. Any gesture still open is closed first, so begins and
    // ends stay paired.
    if (! e.mods.isLeftButtonDown())
        return;
    endOpenGesture();
    dragHandle = hitTestHandle(e.position);
    if (dragHandle < 0)
        return;
    attachments[static_cast<size_t>(dragHandle)]->beginGesture();
    if (onHandleSelected)
        onHandleSelected(DynamicsGeometry::handleParameterIndexes[static_cast<size_t>(dragHandle)]);
}

void DynamicsView::mouseDrag(const juce::MouseEvent& e)
{
    if (dragHandle < 0)
        return;
    const auto h = static_cast<size_t>(dragHandle);
    // The wanted value comes from the geometry's inverse map. It is then snapped to the
    // parameter's range and steps and set within the open gesture.
    const double wanted = geometry().dragValue(dragHandle, e.position);
    const double value = snapToParameterRange(handleParameters[h]->getNormalisableRange(), wanted);
    attachments[h]->setValueAsPartOfGesture(static_cast<float>(value));
    if (onHandleSelected)
        onHandleSelected(DynamicsGeometry::handleParameterIndexes[h]);
    repaint();
}

void DynamicsView::mouseUp(const juce::MouseEvent&)
{
    // Only a press that picked a handle opened a gesture; a host must never see an end
    // without its begin.
    endOpenGesture();
    repaint();
}

void DynamicsView::paint(juce::Graphics& g)
{
    // One geometry serves the whole frame. The plot, axes, envelope and handles are painted in
    // that order, so the handles sit on top.
    const auto geo = geometry();
    const float w = geo.width;
    g.setColour(RackPalette::screenInk);
    g.setFont(font);
    qn01::drawTextInClip(g, "DYNAMICS  /  TARGET CURVE", juce::Rectangle<float>(0.0f, 0.0f, w - 24.0f, 14.0f),
                         juce::Justification::centredLeft, true);
    g.setColour(RackPalette::screenInkDim);
    g.setFont(font.withHeight(10.35f));
    qn01::drawTextInClip(g, gainReductionText(), juce::Rectangle<float>(0.0f, 0.0f, w - 26.0f, 14.0f),
                         juce::Justification::centredRight, true);

    paintPlot(g, geo);
    paintAxes(g, geo);
    paintEnvelope(g, geo);
    paintHandles(g, geo);
}

void DynamicsView::paintPlot(juce::Graphics& g, const DynamicsGeometry& geo) const
{
    const float p = geo.plotWidth();
    const float plotHeight = geo.plotHeight();
    // The literals 24 and 18 in the painting code are DynamicsGeometry's plotLeft and plotTop, and
    // must change together with them.
    const float bottom = plotHeight + 18.0f;
    const auto& parameters = geo.parameters;
    const double knee = geo.coefficients().effectiveKneeDb;

    juce::Graphics::ScopedSaveState clip(g);
    // Everything in the plot is clipped to its rectangle, so curve parts below -72 dB or above 12
    // dB are cut off.
    g.reduceClipRegion(24, 18, juce::roundToInt(p), juce::roundToInt(plotHeight));

    // The knee's span, from threshold minus half the effective knee to threshold plus half, is
    // shaded as a light band.
    const float kneeLeft = geo.xOfLevel(parameters.threshold - knee / 2.0);
    const float kneeRight = geo.xOfLevel(parameters.threshold + knee / 2.0);
    g.setColour(RackPalette::screenInk.withAlpha(0.07f));
    g.fillRect(juce::Rectangle<float>(kneeLeft, 18.0f, kneeRight - kneeLeft, plotHeight));

    g.setColour(RackPalette::screenInkFaint);
    for (double level : gridLevels)
    {
        const auto x = static_cast<float>(juce::roundToInt(geo.xOfLevel(level)));
        const auto y = static_cast<float>(juce::roundToInt(geo.yOfLevel(level)));
        g.drawLine(x, 18.0f, x, bottom);
        g.drawLine(24.0f, y, p + 24.0f, y);
    }

    g.setColour(RackPalette::screenInkDim.withMultipliedAlpha(0.4f));
    // A faint 1:1 diagonal gives a reference for where the curve reduces gain.
    g.drawLine(24.0f, bottom, p + 24.0f, 18.0f, 0.8f);

    juce::Path staticCurve;
    juce::Path makeupCurve;
    for (int i = 0; i < transferCurvePoints; ++i)
    {
        const double input =
            DynamicsGeometry::lowestLevelDb + DynamicsGeometry::levelSpanDb * i / (transferCurvePoints - 1);
        const double output = geo.curveOutput(input);
        const juce::Point<float> point(geo.xOfLevel(input), geo.yOfLevel(output));
        const juce::Point<float> shifted(point.x, geo.yOfLevel(output + parameters.makeup));
        if (i == 0)
        {
            staticCurve.startNewSubPath(point);
            makeupCurve.startNewSubPath(shifted);
        }
        else
        {
            staticCurve.lineTo(point);
            makeupCurve.lineTo(shifted);
        }
    }
    // The curve raised by makeup is drawn dashed only when makeup is at least 0.05 dB either way.
    if (std::abs(parameters.makeup) >= 0.05)
    {
        const float dashes[] = { 3.0f, 2.5f };
        juce::Path dashed;
        juce::PathStrokeType(1.0f).createDashedStroke(dashed, makeupCurve, dashes, 2);
        g.setColour(RackPalette::screenInk.withAlpha(0.42f));
        g.fillPath(dashed);
    }
    g.setColour(RackPalette::screenInk);
    g.strokePath(staticCurve, juce::PathStrokeType(1.3f));

    if (const auto level = levelDotDb())
    {
        // A line runs from the input level on the 1:1 diagonal down to the curve's output at that
        // level, showing the current reduction as a distance. The dot sits on the curve.
        const juce::Point<float> input(geo.xOfLevel(*level), geo.yOfLevel(*level));
        const juce::Point<float> onCurve(input.x, geo.yOfLevel(geo.curveOutput(*level)));
        g.setColour(RackPalette::screenBlue.withAlpha(0.6f));
        g.drawLine(juce::Line<float>(input, onCurve), 1.0f);
        g.setColour(RackPalette::screenBlue);
        g.fillEllipse(juce::Rectangle<float>(4.0f, 4.0f).withCentre(onCurve));
    }
}

void DynamicsView::paintAxes(juce::Graphics& g, const DynamicsGeometry& geo) const
{
    const float bottom = geo.plotHeight() + 18.0f;
    g.setColour(RackPalette::screenInkFaint);
    // The makeup handle's track sits at width - 11, the same x that handlePosition gives that
    // handle.
    const auto trackX = static_cast<float>(juce::roundToInt(geo.width - 11.0f));
    g.drawLine(trackX, 18.0f, trackX, bottom);

    g.setColour(RackPalette::screenInkDim);
    g.setFont(font.withHeight(9.2f));
    for (double level : gridLevels)
    {
        const juce::String text(juce::roundToInt(level));
        const int x = juce::roundToInt(geo.xOfLevel(level));
        const int y = juce::roundToInt(geo.yOfLevel(level));
        // Each grid level is labelled below the plot at its x position and to the plot's left at
        // its y position.
        qn01::drawTextInClip(g, text, juce::Rectangle<int>(x - 11, juce::roundToInt(bottom) + 1, 22, 10).toFloat(),
                             juce::Justification::centred, true);
        qn01::drawTextInClip(g, text, juce::Rectangle<int>(0, y - 5, 21, 10).toFloat(),
                             juce::Justification::centredRight, true);
    }
}

void DynamicsView::paintEnvelope(juce::Graphics& g, const DynamicsGeometry& geo) const
{
    const float p = geo.plotWidth();
    const float s = geo.stripTop();
    // The divider marks the 40% split between the attack and release axes, matching
    // DynamicsGeometry's attackShare.
    const float divider = 24.0f + 0.4f * p;
    const bool compressing = geo.isCompressing();

    g.setColour(RackPalette::screenInkFaint);
    const auto top = static_cast<float>(juce::roundToInt(s));
    g.drawLine(24.0f, top, p + 24.0f, top);
    // The full-scale line shows only while compressing, since otherwise the envelope stays on the
    // top line.
    if (compressing)
    {
        const auto full = static_cast<float>(juce::roundToInt(s + DynamicsGeometry::stripFullScale));
        g.drawLine(24.0f, full, p + 24.0f, full);
    }
    for (double ms : attackTicksMs)
        g.drawLine(geo.attackAxisX(ms), s, geo.attackAxisX(ms), s + DynamicsGeometry::stripHeight);
    for (double ms : releaseTicksMs)
        g.drawLine(geo.releaseAxisX(ms), s, geo.releaseAxisX(ms), s + DynamicsGeometry::stripHeight);
    g.setColour(RackPalette::screenInk.withAlpha(0.35f));
    g.drawLine(divider, s, divider, s + DynamicsGeometry::stripHeight);

    juce::Path envelope;
    for (int i = 0; i < attackPoints; ++i)
    {
        const float x = 24.0f + 0.4f * p * static_cast<float>(i) / (attackPoints - 1);
        // Each x is turned back into a time with attackFromX and then into a height, so the curve
        // is sampled evenly in pixels along the log axis.
        const juce::Point<float> point(x, geo.attackEnvelopeY(geo.attackFromX(x)));
        if (i == 0)
            envelope.startNewSubPath(point);
        else
            envelope.lineTo(point);
    }
    for (int i = 0; i < releasePoints; ++i)
    {
        const float x = divider + 0.6f * p * static_cast<float>(i) / (releasePoints - 1);
        // The release part continues the same path from the divider, so the two halves join into
        // one stroke.
        envelope.lineTo(x, geo.releaseEnvelopeY(geo.releaseFromX(x)));
    }
    g.setColour(RackPalette::screenInk);
    g.strokePath(envelope, juce::PathStrokeType(1.3f));
}

void DynamicsView::paintHandles(juce::Graphics& g, const DynamicsGeometry& geo) const
{
    g.setFont(font.withHeight(9.2f));
    for (int h = 0; h < DynamicsGeometry::handleCount; ++h)
    {
        const auto centre = geo.handlePosition(h);
        const bool active = h == dragHandle || h == hoverHandle;
        const float outline = active ? 1.4f : 0.8f;
        // Handles up to makeup are 10-pixel circles with a letter; attack and release are 9-pixel
        // circles with a centre dot. A hovered or dragged handle gets a thicker outline, and an
        // idle makeup handle has a softer one.
        if (h <= DynamicsGeometry::makeup)
        {
            const auto circle = juce::Rectangle<float>(10.0f, 10.0f).withCentre(centre);
            g.setColour(RackPalette::screenLight);
            g.fillEllipse(circle);
            const bool dimmed = h == DynamicsGeometry::makeup && ! active;
            g.setColour(dimmed ? RackPalette::screenInk.withAlpha(0.7f) : RackPalette::screenInk);
            g.drawEllipse(circle, outline);
            g.setColour(RackPalette::screenInk);
            g.drawText(handleLetters[h], circle, juce::Justification::centred, false);
        }
        else
        {
            const auto circle = juce::Rectangle<float>(9.0f, 9.0f).withCentre(centre);
            g.setColour(RackPalette::screenLight);
            g.fillEllipse(circle);
            g.setColour(RackPalette::screenInk);
            g.drawEllipse(circle, outline);
            g.fillEllipse(juce::Rectangle<float>(4.0f, 4.0f).withCentre(centre));
        }
    }
}
