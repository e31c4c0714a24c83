#include "transient-shaper/editor/QN02HitDisplayCopy.h"

#include "transient-shaper/editor/QN02ScreenMath.h"
#include "ui/screen/ScreenLayout.h"

#include <algorithm>
#include <cmath>

QN02HitDisplayCopy::QN02HitDisplayCopy()
{
    for (auto& f : frames)
        f = std::make_unique<HitFrameCopy>();
}

bool QN02HitDisplayCopy::followReset(const HitAnalysis& analysis)
{
    const int generation = analysis.resetGeneration.load(std::memory_order_acquire);
    if (generation == resetGenerationSeen)
        return false;
    resetGenerationSeen = generation;
    framesHeld = 0;
    newestColumn = -1;
    framesOpenedSeen = 0;
    framesClosedSeen = 0;
    lastWriteColumn = -1;
    columnsCopied = false;
    plotRepaintKey = { -1, -1 };
    plotFrameCountKey = -1;
    return true;
}

void QN02HitDisplayCopy::copyColumns(const HitAnalysis& analysis)
{
    // The newest column first: the store count it sees then counts that column's store.
    newestColumn = analysis.newestColumn.load(std::memory_order_acquire);
    const auto stores = analysis.columnStores.load(std::memory_order_acquire);
    if (columnsCopied && stores == columnStoresCopied)
        return; // nothing stored since the last copy (a stopped editor's usual tick)
    // A store under way during the copy counts after it: the next tick copies again.
    columnStoresCopied = stores;
    columnsCopied = true;
    for (int i = 0; i < HitAnalysis::numColumns; ++i)
        columns[static_cast<std::size_t>(i)] = analysis.readColumn(i);
}

void QN02HitDisplayCopy::copyFrames(const HitAnalysis& analysis)
{
    const int opened = analysis.framesOpened.load(std::memory_order_acquire);
    const int closed = analysis.framesClosed.load(std::memory_order_acquire);
    if (opened == framesOpenedSeen && closed == framesClosedSeen && framesHeld > 0 && frameValid(0))
        return;

    framesOpenedSeen = opened;
    framesClosedSeen = closed;
    const int newest = analysis.newestFrame.load(std::memory_order_acquire);
    int copied = 0;
    for (int i = 0; newest >= 0 && i < maxFrames && copied < maxFrames; ++i)
    {
        const int slot = ((newest - i) % HitAnalysis::numFrames + HitAnalysis::numFrames) % HitAnalysis::numFrames;
        auto& spare = frames[maxFrames];
        if (! analysis.copyFrame(slot, *spare))
            continue;
        spare->columnCount = std::clamp(spare->columnCount, 0, HitFrame::maxColumns);
        std::swap(frames[static_cast<std::size_t>(copied)], spare);
        ++copied;
    }
    // A tick that finds nothing keeps what it held.
    if (copied > 0 || framesHeld == 0)
        framesHeld = copied;
}

bool QN02HitDisplayCopy::columnsCarrySignal(int from, int to) const
{
    for (int n = 0, i = from; n < HitAnalysis::numColumns; ++n, i = (i + 1) % HitAnalysis::numColumns)
    {
        const auto& c = columns[static_cast<std::size_t>(i)];
        const float level = std::max({ c.outputMax, -c.outputMin, c.dryMax, -c.dryMin, c.detectorMax });
        if (level > 0.0001f || c.hitMax > 0.0f)
            return true;
        if (i == to)
            break;
    }
    return false;
}

QN02HitDisplayCopy::Repaint QN02HitDisplayCopy::repaintAreas(const Tick& tick)
{
    Repaint result;
    if (tick.screenChanged)
    {
        result.add(ScreenLayout::bezel);
        return result;
    }

    bool wholePlot = false;
    const int h = newestColumn;
    const int m = lastWriteColumn;
    if (tick.showsBar)
    {
        const bool signal = h >= 0 && m >= 0 && columnsCarrySignal((m + 1) % HitAnalysis::numColumns, h);
        const bool moved = h >= 0 && m >= 0 && h != m;
        const auto addStrip = [&](int widen) {
            std::array<juce::Rectangle<int>, 2> strip;
            const int n = qn02::screen::barStripAreas(m, h, strip, widen);
            for (int i = 0; i < n; ++i)
                result.add(strip[static_cast<std::size_t>(i)]);
        };
        if (h == m || ! (signal || lastColumnsHadSignal))
        {
            if (moved && tick.playing)
                addStrip(0);
        }
        else if (tick.barAlone && moved && h > m)
        {
            // A move forward changes only the columns it wrote (and the one before, in case it
            // was copied torn), their hit markers and the play line: the strip, widened by the
            // markers' reach. A wrap changes the shade of every column ahead of the line.
            addStrip(qn02::screen::hitMarkerReach);
        }
        else
        {
            wholePlot = true;
        }
        if (h != m)
            lastColumnsHadSignal = signal;
    }
    if (h != m)
        lastWriteColumn = h;

    const int frameCount = tick.showsFrames && framesHeld > 0 ? frame(0).columnCount : 0;
    const std::pair<int, int> key { framesOpenedSeen, tick.activityLit ? 1 : 0 };
    if (! wholePlot && key == plotRepaintKey && frameCount == plotFrameCountKey)
        return result;
    plotRepaintKey = key;
    plotFrameCountKey = frameCount;
    // The plot holds the strip.
    result = {};
    result.add(qn02::screen::plotArea);
    return result;
}
