#pragma once

#include <juce_core/juce_core.h>

#include <set>
#include <vector>

namespace korvale::test
{
// A loaded module's own message thread (JUCE's "JUCE Plugin Message Thread") as /proc shows
// it. JUCE names its threads with pthread_setname_np, which refuses names longer than 15
// characters, so this task keeps the name of the thread that started it (the process's): it
// is found as the one task without a name of its own that appeared since a snapshot of the
// process's tasks.
inline std::set<int> processTasks()
{
    std::set<int> tasks;
    for (const auto& entry : juce::File("/proc/self/task").findChildFiles(juce::File::findDirectories, false))
        tasks.insert(entry.getFileName().getIntValue());
    return tasks;
}

inline juce::String taskName(int task)
{
    return juce::File("/proc/self/task/" + juce::String(task) + "/comm").loadFileAsString().trim();
}

inline bool taskRuns(int task)
{
    return juce::File("/proc/self/task/" + juce::String(task)).isDirectory();
}

// The tasks started since `before` that carry the process's own name.
inline std::vector<int> unnamedTasksSince(const std::set<int>& before)
{
    const auto processName = juce::File("/proc/self/comm").loadFileAsString().trim();
    std::vector<int> found;
    for (int task : processTasks())
        if (before.count(task) == 0 && taskName(task) == processName)
            found.push_back(task);
    return found;
}

// How often the task has given up the processor to wait (each sleep or blocking wait counts
// once); -1 when the task is gone.
inline long voluntaryContextSwitches(int task)
{
    const auto status = juce::File("/proc/self/task/" + juce::String(task) + "/status").loadFileAsString();
    const auto field = status.fromFirstOccurrenceOf("\nvoluntary_ctxt_switches:", false, false);
    return field.isEmpty() ? -1 : field.upToFirstOccurrenceOf("\n", false, false).trim().getLargeIntValue();
}

// The task's wake-ups per second over a stretch of wall time spent in wait(milliseconds),
// which returns after about that long (a sleep, or a host's message loop run for that long);
// -1 when the task ended meanwhile.
template <typename Wait>
double wakeUpsPerSecond(int task, int milliseconds, Wait&& wait)
{
    const long before = voluntaryContextSwitches(task);
    const double start = juce::Time::getMillisecondCounterHiRes();
    wait(milliseconds);
    const long after = voluntaryContextSwitches(task);
    const double seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
    if (before < 0 || after < 0 || seconds <= 0.0)
        return -1.0;
    return static_cast<double>(after - before) / seconds;
}
} // namespace korvale::test
