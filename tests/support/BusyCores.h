#pragma once

// A busy machine for the cases that must hold however late the system answers: threads that
// spin on every core this process may use, at the priority of the threads they compete with,
// from construction until destruction, and never beyond a time bound (a case that fails to end
// them cannot leave the machine loaded). Two threads a core put a load of about twice the core
// count on it, besides what already runs.
#include <juce_core/juce_core.h>

#include <algorithm>
#include <atomic>
#include <sched.h>
#include <thread>
#include <vector>

namespace korvale::test
{
class BusyCores
{
public:
    explicit BusyCores(int threadsPerCore = 2, int boundMs = 150000)
        : until(juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(boundMs))
    {
        for (int i = 0; i < usableCores() * threadsPerCore; ++i)
            threads.emplace_back([this] { spin(); });
    }

    ~BusyCores()
    {
        stopping.store(true);
        for (auto& thread : threads)
            thread.join();
    }

    int threadCount() const { return static_cast<int>(threads.size()); }

private:
    // The cores this process may run on (a run pinned to two cores loads those two).
    static int usableCores()
    {
        cpu_set_t set;
        CPU_ZERO(&set);
        if (sched_getaffinity(0, sizeof(set), &set) == 0)
            return std::max(CPU_COUNT(&set), 1);
        return static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
    }

    void spin() const
    {
        // The bound is checked now and then, the stop flag on every turn.
        for (unsigned turn = 0; ! stopping.load(std::memory_order_relaxed); ++turn)
            if ((turn & 0xfffffu) == 0 && juce::Time::getMillisecondCounter() > until)
                return;
    }

    const juce::uint32 until;
    std::atomic<bool> stopping { false };
    std::vector<std::thread> threads;

    JUCE_DECLARE_NON_COPYABLE(BusyCores)
};
} // namespace korvale::test
