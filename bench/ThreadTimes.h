#pragma once

// The CPU time and wake-ups of every thread of this process, read from /proc (Linux): what an
// open editor costs can then leave out threads that run only while no editor is open.
//     const auto start = bench_threads::sample();
//     ... the stretch ...
//     const double seconds = bench_threads::cpuSecondsOf(start, bench_threads::sample(), ids);
#include "support/ProcessThreads.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <vector>

namespace bench_threads
{
struct Thread
{
    double cpuSeconds = 0.0; // on a CPU since the thread started
    long long slices = 0;    // times it was put on a CPU: its wake-ups, near enough
};

// Thread id to its times, for the threads alive now.
using Sample = std::map<int, Thread>;

inline Sample sample()
{
    Sample threads;
    korvale::test::forEachThreadId([&](int id) {
        char path[64];
        std::snprintf(path, sizeof(path), "/proc/self/task/%d/schedstat", id);
        if (FILE* file = std::fopen(path, "r"))
        {
            // Nanoseconds on a CPU, nanoseconds waiting to run, time slices.
            unsigned long long runNs = 0, waitNs = 0, slices = 0;
            if (std::fscanf(file, "%llu %llu %llu", &runNs, &waitNs, &slices) == 3)
                threads[id] = { static_cast<double>(runNs) * 1.0e-9, static_cast<long long>(slices) };
            std::fclose(file);
        }
    });
    return threads;
}

// The scheduler states ('R' running or runnable, 'S' sleeping, ...) of the threads alive now
// whose name is name.
inline std::vector<char> statesOfThreadsNamed(const char* name)
{
    std::vector<char> states;
    for (const int id : korvale::test::threadsNamed(name))
    {
        char path[64];
        std::snprintf(path, sizeof(path), "/proc/self/task/%d/stat", id);
        if (FILE* file = std::fopen(path, "r"))
        {
            // "id (name) state ...": the state follows the last parenthesis.
            char line[512] = {};
            if (std::fgets(line, sizeof(line), file) != nullptr)
                if (const char* close = std::strrchr(line, ')'); close != nullptr && close[1] == ' ')
                    states.push_back(close[2]);
            std::fclose(file);
        }
    }
    return states;
}

// The CPU seconds of every thread of the process since it started, ended threads included.
inline double processCpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The ids of threads alive at either sample.
inline std::set<int> idsOf(const Sample& a, const Sample& b)
{
    std::set<int> ids;
    for (const auto* s : { &a, &b })
        for (const auto& [id, times] : *s)
            ids.insert(id);
    return ids;
}

// What the threads alive at end but not in skip spent between the samples (a thread started
// meanwhile counts from zero). Threads that ended before end are not seen.
inline Thread spentOutside(const Sample& start, const Sample& end, const std::set<int>& skip)
{
    Thread spent;
    for (const auto& [id, times] : end)
    {
        if (skip.count(id) != 0)
            continue;
        const auto before = start.find(id);
        const Thread from = before != start.end() ? before->second : Thread {};
        spent.cpuSeconds += times.cpuSeconds - from.cpuSeconds;
        spent.slices += times.slices - from.slices;
    }
    return spent;
}

// The same for every thread alive at end.
inline Thread spent(const Sample& start, const Sample& end)
{
    return spentOutside(start, end, {});
}
} // namespace bench_threads
