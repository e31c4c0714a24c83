#include "ui/editor/VBlankTicks.h"

#include <cmath>
#include <utility>

namespace qn01
{
bool TickPacer::due(double nowMs)
{
    if (! std::isfinite(nowMs))
        return false;
    if (lastMs < 0.0)
    {
        lastMs = nowMs;
        owedMs = 0.0;
        return true;
    }
    const double elapsed = nowMs - lastMs;
    lastMs = nowMs;
    if (elapsed < 0.0) // the clock went back: counted from here on
        return false;
    owedMs += elapsed;
    if (owedMs < periodMs - earlyMs)
        return false;
    // Only a stall reaches the upper bound (one period owed); a tick is at most earlyMs early,
    // so the lower one never binds and the ticks keep 60 a second on average.
    owedMs = juce::jlimit(-earlyMs, periodMs, owedMs - periodMs);
    return true;
}

namespace
{
// Without a callback for this long the window has stopped sending them.
constexpr double silentVBlankMs = 250.0;
// A callback after a gap this long ends a stretch without frames (the window was hidden, if
// only briefly, or the message loop stalled): it runs the catch-up.
constexpr double resumeGapMs = 100.0;
} // namespace

VBlankTicks::VBlankTicks(juce::Component& editor, juce::Timer& timer, std::function<void()> callback,
                         std::function<void()> catchUpCallback)
    : editorComponent(editor),
      editorTimer(timer),
      tick(std::move(callback)),
      catchUp(catchUpCallback ? std::move(catchUpCallback) : tick),
      attachment(&editor, [this] { onVBlank(); })
{
    editorComponent.addComponentListener(this);
}

VBlankTicks::~VBlankTicks()
{
    editorComponent.removeComponentListener(this);
    stopTimer();
}

void VBlankTicks::onVBlank()
{
    const double now = juce::Time::getMillisecondCounterHiRes();
    const bool wasHidden = std::exchange(hidden, false);
    if (wasHidden && onHiddenChange)
        onHiddenChange(false);
    const bool resumed = wasHidden || (riding && now - lastVBlankMs >= resumeGapMs);
    lastVBlankMs = now;
    if (! riding)
    {
        riding = true;
        editorTimer.stopTimer();
        pacer = {};
        startTimerHz(1);
    }
    if (resumed)
    {
        pacer = {};
        pacer.due(now);
        if (catchUp)
            catchUp();
        return;
    }
    if (pacer.due(now) && tick)
        tick();
}

void VBlankTicks::timerCallback()
{
    if (juce::Time::getMillisecondCounterHiRes() - lastVBlankMs < silentVBlankMs)
        return;
    riding = false;
    stopTimer();
    if (editorComponent.getPeer() == nullptr)
    {
        handBackToEditorTimer();
        return;
    }
    hidden = true;
    editorTimer.stopTimer();
    if (onHiddenChange)
        onHiddenChange(true);
}

void VBlankTicks::componentParentHierarchyChanged(juce::Component&)
{
    if (editorComponent.getPeer() == nullptr)
    {
        if (hidden)
            handBackToEditorTimer();
        return;
    }
    // Put in a window: one that is not shown (a host may attach the view to a hidden window)
    // sends no callbacks, and the check then stops the editor's timer until it shows.
    if (! riding && ! hidden && ! isTimerRunning())
    {
        lastVBlankMs = juce::Time::getMillisecondCounterHiRes();
        startTimerHz(1);
    }
}

void VBlankTicks::handBackToEditorTimer()
{
    if (std::exchange(hidden, false) && onHiddenChange)
        onHiddenChange(false);
    riding = false;
    stopTimer();
    editorTimer.startTimerHz(60);
}
} // namespace qn01
