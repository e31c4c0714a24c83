// The 60 Hz editor timer: moves the VU needle every call; every second call follows the
// processor's editor settings, runs the meters and rewrites the readout. It repaints only
// what changed, through repaintArea. The first call after a hidden stretch first runs the
// meters through the ticks the stretch missed.
#include "compressor/editor/QN01Editor.h"

#include "ui/screen/EditorLedMeters.h"
#include "ui/screen/MeterStaleness.h"
#include "ui/screen/ScreenLayout.h"
#include "ui/screen/ScreenText.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
constexpr double vuTimeConstantSeconds = 0.077;
constexpr float grFallFactor = 0.76f; // of the difference per 30 Hz pass
constexpr float keyLampDecaySeconds = 0.06f;
constexpr int grBarSegments = 30;
constexpr float silentKeyDb = -240.0f;
constexpr size_t thresholdKnob = korvale::indexOfParameter(compressorParameterTable, "threshold");
} // namespace

void QN01Editor::repaintArea(juce::Rectangle<int> area)
{
    if (repaintRecorder)
        repaintRecorder(area);
    repaint(area);
}

void QN01Editor::timerCallback()
{
    const double now = clocks.hiResMilliseconds();
    const auto nowMs = clocks.milliseconds();
    follow.collectMeters();
    collectOwnMeters(follow.inbox);
    finishTick(advanceMeters(now, nowMs));
}

void QN01Editor::catchUpAfterHiddenStretch()
{
    const double now = clocks.hiResMilliseconds();
    const auto nowMs = clocks.milliseconds();
    if (! (lastFastTickMs > 0.0))
    {
        // Nothing ticked yet: nothing to replay. Both halves, so the first frame is complete.
        tickParity = true;
        timerCallback();
        return;
    }
    // The meters run the ticks they missed; the last one, now, runs the slower half too.
    follow.replayHiddenStretch(
        { lastFastTickMs, now, nowMs }, [this](qn01::MeterInbox& inbox) { collectOwnMeters(inbox); },
        [this](const qn01::ReplayTick& tick) {
            tickParity = tick.ticksToGo % 2 == 0;
            advanceMeters(tick.hiResMs, tick.counterMs);
        });
    finishTick(true);
}

void QN01Editor::collectOwnMeters(qn01::MeterInbox& inbox)
{
    inbox.collectSquares(processor.rmsSumOfSquares.exchange(0.0), processor.rmsSampleCount.exchange(0));
    // While EXT finds no usable sidechain bus the key lamp takes nothing, and the key level
    // stays with the processor until it does.
    if (! (sourceSwitch.getToggleState() && ! processor.externalSidechainActive.load(std::memory_order_relaxed)))
        inbox.collectKeyPeak(processor.keyPeakDb.exchange(silentKeyDb));
    inbox.gainReductionDb = processor.gainReductionDb.load(std::memory_order_relaxed);
}

bool QN01Editor::advanceMeters(double now, juce::uint32 nowMs)
{
    auto& inbox = follow.inbox;
    const bool stale = qn01::isMeterReadingStale(nowMs, inbox.lastBlockTimeMs, inbox.lastBlockDurationMs);
    advanceVuMeter(now, stale);

    tickParity = ! tickParity;
    if (tickParity)
        return false;

    advanceGainReduction(stale ? 0.0f : inbox.gainReductionDb);
    const float dt = lastSlowTickMs > 0.0 ? static_cast<float>((now - lastSlowTickMs) * 0.001) : 1.0f / 30.0f;
    lastSlowTickMs = now;
    follow.advanceMeters(dt, nowMs);
    keyRouted = processor.externalSidechainActive.load(std::memory_order_relaxed);
    advanceKeyLamp(stale, dt);
    return true;
}

void QN01Editor::advanceVuMeter(double now, bool stale)
{
    const double dt = lastFastTickMs > 0.0 ? (now - lastFastTickMs) * 0.001 : 1.0 / 60.0;
    lastFastTickMs = now;

    const auto squares = follow.inbox.takeSquares();
    if (squares.count >= 1)
        blocksSinceSlowTick = true;
    // A tick between two of the host's blocks holds the needle; once the stream is stale the
    // needle falls to rest (no samples: a mean square of 0).
    if (const auto step = vuPacing.step(dt, squares.count >= 1, stale))
    {
        const double meanSquare =
            squares.count >= 1 ? std::max(squares.sum / static_cast<double>(squares.count), 0.0) : 0.0;
        vuMeanSquare += (1.0 - std::exp(-*step / vuTimeConstantSeconds)) * (meanSquare - vuMeanSquare);
    }
    if (! (vuMeanSquare >= 1.0e-20)) // a NaN from a broken sum rests the needle too
        vuMeanSquare = 0.0;
    vuRms = static_cast<float>(std::sqrt(vuMeanSquare));
}

void QN01Editor::repaintMovedNeedle()
{
    const float angle = getVuNeedleAngle();
    if (getPage() != meterPage)
        return;
    const auto g = getVuGeometry();
    if (! (std::abs(angle - lastNeedleAngle) > 0.25f / (g.radius + qn01::vu::needleTipBeyond)))
        return;
    // The needle's stub on the face only: the box from the pivot below the face to the tip
    // is many times larger.
    const auto shown = qn01::vu::needleFaceBounds(g, angle);
    const auto before = qn01::vu::needleFaceBounds(g, juce::jlimit(-1.0f, 1.0f, lastNeedleAngle));
    lastNeedleAngle = angle;
    if (shown.isEmpty() && before.isEmpty())
        return;
    // Grown by a pixel: the screen glass's colour fringe spreads the needle's edge past the
    // face where the pinned needle meets it, and would leave a trail there.
    repaintArea((shown.isEmpty() ? before : before.isEmpty() ? shown : shown.getUnion(before)).expanded(1));
}

void QN01Editor::finishTick(bool slowHalf)
{
    repaintMovedNeedle();
    if (! slowHalf)
        return;

    followStoredWindowSettings();

    const double now = clocks.hiResMilliseconds();
    const float dt = lastViewTickMs > 0.0 ? static_cast<float>((now - lastViewTickMs) * 0.001) : 1.0f / 30.0f;
    lastViewTickMs = now;
    colourView.tick(dt);

    // A page stored by the host (a restored state) moves the editor while it shows a main
    // page; the lock, undo, redo, A/B, the LED meters and the knob bodies follow too.
    follow.step([this](juce::Rectangle<int> area) { repaintArea(area); });

    if (! chrome.valueEntry.isBeingEdited())
        chrome.valueEntry.setText(juce::String(valueEntryTarget().getValue(), 2), juce::dontSendNotification);

    dynamicsReadings = dynamicsView.readingsNow(isMeterReadingStale());
    dynamicsView.holdReadings(dynamicsReadings);

    if (getPage() == presetsPage && presetBrowser.titleChanged())
        repaintArea(qn01::pageTitleArea());

    restoreAfterInvalidEntry();
    if (readoutSource < knobCount)
        showControlReadout(readoutSource);
    else if (readoutSource == sidechainSourceReadout)
        writeReadout(readoutSource, sidechainReadoutText());
    else if (readoutSource == adaptiveReadout)
        writeReadout(readoutSource,
                     juce::String("ADAPTIVE RECOVERY   ") + (adaptiveSwitch.getToggleState() ? "ON" : "OFF"));
    else if (readoutSource == powerReadout)
        writeReadout(readoutSource, juce::String("PROCESSING   ") + (powerButton.getToggleState() ? "ON" : "BYPASSED"));
    else if (readoutSource == inputTrimReadout)
        showInputTrimReadout();

    repaintChangedDisplays();
}

bool QN01Editor::isMeterReadingStale() const
{
    return qn01::isMeterReadingStale(clocks.milliseconds(), processor.lastBlockTimeMs.load(std::memory_order_relaxed),
                                     processor.lastBlockDurationMs.load(std::memory_order_relaxed));
}

void QN01Editor::advanceGainReduction(float reduction)
{
    displayedGainReduction = std::max((displayedGainReduction - reduction) * grFallFactor + reduction, reduction);
    grHistory[static_cast<size_t>(grHistoryIndex)] = reduction;
    grHistoryIndex = (grHistoryIndex + 1) % static_cast<int>(grHistory.size());
}

void QN01Editor::advanceKeyLamp(bool stale, float dt)
{
    // A block came since the last pass when samples arrived or the block stamp moved; the
    // inbox read the stamp before it took the key peak, so a peak a block raises is never missed.
    auto& inbox = follow.inbox;
    const auto blockStamp = inbox.lastBlockTimeMs;
    const bool blocksArrived = std::exchange(blocksSinceSlowTick, false) || blockStamp != keyBlockStamp;
    keyBlockStamp = blockStamp;
    const bool external = sourceSwitch.getToggleState();
    if (external && ! keyRouted)
    {
        // EXT with no usable sidechain bus: no key reaches the detector.
        keyLevelDb = silentKeyDb;
        keyLamp = 0.0f;
        return;
    }
    // Taken even when stale, so an old peak does not light the lamp once audio returns.
    const float peak = inbox.takeKeyPeak();
    if (stale)
        keyLevelDb = silentKeyDb;
    else if (peak > silentKeyDb || blocksArrived)
        keyLevelDb = peak;
    // Else the stream is live but no block came since the last pass (a host block longer than
    // a pass): the key level stays as it was rather than reading as silence.
    const auto threshold = static_cast<float>(knobs[thresholdKnob].getValue());
    keyLamp = keyLevelDb > threshold ? 1.0f : keyLamp * std::exp(-dt / keyLampDecaySeconds);
}

// The DYNAMICS, SIDECHAIN and CHARACTER pages change only with what is gathered here, all of
// it as their painters draw it: the dynamics view's readings (which it then paints), the
// falling gain reduction and key level as their texts show them, the key lamp and routing,
// the history's points, the switches, the character view's drawn state and the parameters.
// Equal values draw an equal picture, so a tick that brings nothing new (no audio, or a silent
// track scrolling a flat history under itself) repaints nothing.
bool QN01Editor::screenUnchanged()
{
    const int page = getPage();
    if (page != dynamicsPage && page != sidechainPage && page != characterPage)
    {
        screenStateShown.clear();
        return false;
    }
    const auto& parameters = processor.getParameters();
    auto& state = screenStateNow;
    state.clear();
    state.reserve(static_cast<size_t>(parameters.size()) + grHistory.size() + 16);
    state.push_back(static_cast<float>(page));
    if (page == characterPage)
        colourView.appendDrawnState(state);
    else if (page == dynamicsPage)
    {
        constexpr float noDot = -1000.0f; // below any level the dot shows
        state.insert(state.end(), { static_cast<float>(dynamicsReadings.shownReductionDb),
                                    static_cast<float>(dynamicsReadings.dotDb.value_or(noDot)) });
    }
    else
    {
        // The texts round to one decimal: below 0.04 the reduction reads 0.0, and a key level
        // of -90 dB or below reads "--".
        constexpr float noKey = -1000.0f;
        const float shownGainReduction =
            displayedGainReduction >= 0.0f && displayedGainReduction < 0.04f ? 0.0f : displayedGainReduction;
        state.insert(state.end(), { shownGainReduction, keyLevelDb > silentKeyShownBelowDb ? keyLevelDb : noKey,
                                    keyRouted ? 1.0f : 0.0f, sourceSwitch.getToggleState() ? 1.0f : 0.0f });
        // The lamp as drawn: a lamp decayed to a trace draws the colour of a dark one.
        const auto [fill, outline] = keyLampColours();
        for (const auto colour : { fill, outline })
            state.insert(state.end(), { static_cast<float>(colour.getARGB() >> 16),
                                        static_cast<float>(colour.getARGB() & 0xffffu) });
        // The history as drawn: a reduction too small to move a point draws the same line.
        for (size_t i = 0; i < grHistory.size(); ++i)
            state.push_back(historyPointY(grHistory[(static_cast<size_t>(grHistoryIndex) + i) % grHistory.size()]));
    }
    for (const auto* parameter : parameters)
        state.push_back(parameter->getValue());
    // Exact comparison: any change, or a NaN, repaints.
    const bool unchanged =
        state.size() == screenStateShown.size() && std::equal(state.begin(), state.end(), screenStateShown.begin());
    std::swap(screenStateNow, screenStateShown);
    return unchanged;
}

void QN01Editor::repaintChangedDisplays()
{
    if (getPage() == meterPage)
    {
        const int segments =
            juce::jlimit(0, grBarSegments, static_cast<int>(std::floor(displayedGainReduction + 0.5f)));
        if (segments != lastGrSegments)
        {
            // Only the segments that lit or went dark; the first pass draws the whole bar.
            repaintArea(lastGrSegments < 0
                            ? getGrBarBounds()
                            : qn01::vu::gainReductionSegmentsBounds(getVuGeometry(), lastGrSegments, segments));
            lastGrSegments = segments;
        }
        const auto text = juce::String(displayedGainReduction, 1);
        if (text != lastGrText)
        {
            lastGrText = text;
            repaintArea(getGrValueBounds());
        }
    }
    else
        lastGrSegments = -1; // back on METER, the first pass redraws the whole bar

    if (getPage() != meterPage && getPage() < mainPageCount && ! screenUnchanged())
    {
        dynamicsView.repaint();
        repaintArea(ScreenLayout::bezel.expanded(4));
    }
}
