#include "ui/editor/VBlankTicks.h"

#include <cmath>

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
} // namespace

VBlankTicks::VBlankTicks(juce::Component& editor, juce::Timer& timer, std::function<void()> callback)
    : editorTimer(timer),
      tick(std::move(callback)),
      attachment(&editor, [this] { onVBlank(); })
{}

VBlankTicks::~VBlankTicks()
{
    stopTimer();
}

void VBlankTicks::onVBlank()
{
    const double now = juce::Time::getMillisecondCounterHiRes();
    lastVBlankMs = now;
    if (! riding)
    {
        riding = true;
        editorTimer.stopTimer();
        pacer = {};
        startTimerHz(1);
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
    editorTimer.startTimerHz(60);
}
} // namespace qn01
