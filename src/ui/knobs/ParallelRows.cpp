/*
 * Splits row-by-row image work over threads. synchronousRowThreads picks a thread count from the
 * cores the process may use. forEachRow has helper threads and the caller take rows from a shared
 * atomic counter, then joins every helper before returning.
 */
#include "ui/knobs/ParallelRows.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace qn01::knob
{
int synchronousRowThreads()
{
#if defined(__linux__)
    // A host (or a container) may keep the process to fewer cores than the machine has:
    // more threads than those would only take turns.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);

    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        return std::clamp(CPU_COUNT(&allowed), 1, std::max(1, (int) std::thread::hardware_concurrency()));
#endif
    return std::max(1, (int) std::thread::hardware_concurrency());
}

bool forEachRow(int rows, int threads, const std::function<bool(int row)>& renderRow)
{
    std::atomic<int> nextRow { 0 };
    std::atomic<bool> stopped { false };

    auto work = [&] {
        while (! stopped.load(std::memory_order_relaxed))
        {
            const int row = nextRow.fetch_add(1, std::memory_order_relaxed);

            if (row >= rows)
                return;

            // A false result only keeps new rows from starting; rows other threads already took
            // still finish.
            if (! renderRow(row))
                stopped.store(true, std::memory_order_relaxed);
        }
    };

    // Threads are clamped to 1..rows and the caller counts as one: threads 8, rows 3 gives 2
    // helpers. With rows 0 there are no helpers and the run returns true.
    const int helpers = std::clamp(threads, 1, std::max(rows, 1)) - 1;
    std::vector<std::thread> pool;
    pool.reserve((size_t) helpers);

    for (int i = 0; i < helpers; ++i)
        pool.emplace_back(work);

    work();

    for (auto& t : pool)
        t.join();

    return ! stopped.load();
}
} // namespace qn01::knob
