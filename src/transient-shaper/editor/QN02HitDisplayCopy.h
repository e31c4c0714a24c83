#pragma once

// The editor's copies of the processor's hit analysis and what of the screen they make it
// repaint. The timer, once per tick on the message thread:
//     if (copy.followReset(processor.analysis)) repaint(qn02::screen::plotArea);
//     copy.copyColumns(processor.analysis);
//     copy.copyFrames(processor.analysis);
//     for (auto& area : copy.repaintAreas({ showsBar, showsFrames, screenChanged, playing, activityLit, barAlone })) repaint(area);
// Columns are copied without a lock, and only after a store (a torn column shows for one
// frame); frames by their
// sequence numbers, and a copy that fails never replaces one already held.
#include "transient-shaper/HitAnalysis.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>

struct QN02HitDisplayCopy
{
    static constexpr int maxFrames = 6;

    QN02HitDisplayCopy();

    // A reset of the analysis (new generation) drops the copies; true when it did.
    bool followReset(const HitAnalysis& analysis);
    // All bar columns and the newest column's index.
    void copyColumns(const HitAnalysis& analysis);
    // The newest frames, when the analysis opened or closed one, none is held or the newest
    // held one was still being written.
    void copyFrames(const HitAnalysis& analysis);

    struct Tick
    {
        bool showsBar = false;      // the page shows the bar's columns (TRANSIENTS, DETECT)
        bool showsFrames = false;   // the page shows hit frames (SHAPE, COLOUR)
        bool screenChanged = false; // a parameter, the page or a switch changed
        bool playing = false;       // the host transport runs
        bool activityLit = false;   // the TRIG lamp is lit
        bool barAlone = false;      // the bar is all that follows the columns (TRANSIENTS)
    };
    struct Repaint
    {
        std::array<juce::Rectangle<int>, 2> areas {};
        int count = 0;
        void add(juce::Rectangle<int> r) { areas[static_cast<std::size_t>(count++)] = r; }
        const juce::Rectangle<int>* begin() const { return areas.data(); }
        const juce::Rectangle<int>* end() const { return areas.data() + count; }
    };
    // What of the screen this tick must repaint; keeps the columns and keys it compared.
    Repaint repaintAreas(const Tick& tick);

    // The copies the pages draw.
    std::array<BarColumn, HitAnalysis::numColumns> columns {};
    int newestColumn = -1;
    int framesHeld = 0;
    // Frame n (0 = newest) of those held.
    const HitFrameCopy& frame(int n) const { return *frames[static_cast<std::size_t>(n)]; }
    // Whether frame n was complete when copied (an odd sequence: still being written).
    bool frameValid(int n) const { return (frame(n).sequence & 1) == 0; }

    // Bookkeeping, back to these values at every analysis reset.
    int resetGenerationSeen = 0;
    int framesOpenedSeen = 0;
    int framesClosedSeen = 0;
    int lastWriteColumn = -1;
    bool columnsCopied = false; // columns hold a copy taken at columnStoresCopied stores
    std::uint32_t columnStoresCopied = 0;
    bool lastColumnsHadSignal = true;
    std::pair<int, int> plotRepaintKey { -1, -1 };
    int plotFrameCountKey = -1;

private:
    bool columnsCarrySignal(int from, int to) const;

    // maxFrames held copies and one spare that each copy lands in first.
    std::array<std::unique_ptr<HitFrameCopy>, maxFrames + 1> frames;
};
