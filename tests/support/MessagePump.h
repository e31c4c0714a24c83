#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace juce
{
// JUCE's Linux message dispatch; modal loops are off in this build, so tests pump with it.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace korvale::test
{
// Runs the JUCE message loop until done() holds or timeoutMs passes; returns done(). Tests
// wait on an observable effect with it, never on a fixed delay.
inline bool pumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
    while (! done() && juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(1);
    return done();
}

// Delivers every message already waiting (replies, async updates); false when the queue did
// not run empty within timeoutMs.
inline bool pumpPendingMessages(int timeoutMs)
{
    return pumpUntil([] { return ! juce::dispatchNextMessageOnSystemQueue(true); }, timeoutMs);
}

// Lets a host's window finish with a resize before the window goes: JUCE's embedding of a
// module's view answers a resize with a message that must not outlive it. Best effort: the
// module's 60 Hz timer may keep the queue busy, and then the wait ends at the timeout with the
// resize's message long delivered.
inline void settleHostWindow()
{
    pumpPendingMessages(1000);
}
} // namespace korvale::test
