#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvale::test
{
// Ends the test program with a message when the work it watches stops getting on: no call of
// advanced() (or, for work that never calls it, no end of the watchdog) within stallMs. A wait
// with no end of its own (a deadlock) is then reported, with where the work was, instead of
// hanging the suite. It judges no step's speed: stallMs is far beyond any step's time, however
// loaded the machine. With threadStacks set, the report carries every thread's stack (gdb's).
class HangWatchdog
{
public:
    HangWatchdog(std::string whatIn, int stallMsIn, bool threadStacksIn = false)
        : what(std::move(whatIn)),
          stallMs(stallMsIn),
          threadStacks(threadStacksIn),
          thread([this] { watch(); })
    {}

    ~HangWatchdog()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        changed.notify_one();
        thread.join();
    }

    // The work got on; `where` says what it does next, for the report.
    void advanced(std::string whereNext)
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            ++steps;
            where = std::move(whereNext);
        }
        changed.notify_one();
    }

    HangWatchdog(const HangWatchdog&) = delete;
    HangWatchdog& operator=(const HangWatchdog&) = delete;

private:
    void watch()
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (! done)
        {
            const long seen = steps;
            if (! changed.wait_for(lock, std::chrono::milliseconds(stallMs), [&] { return done || steps != seen; }))
            {
                std::fprintf(stderr, "%s hangs: nothing moved on for %d ms (%ld steps done%s%s)\n", what.c_str(),
                             stallMs, steps, where.empty() ? "" : ", stuck at: ", where.c_str());
                if (threadStacks)
                    printThreadStacks();
                std::abort();
            }
        }
    }

    // gdb's stack of every thread of this process, on standard error; nothing when gdb is missing.
    static void printThreadStacks()
    {
        // Lets gdb, a child of this process, attach to it where ptrace is kept to ancestors.
        prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
        std::fflush(stderr);
        const std::string self = std::to_string(getpid());
        const char* arguments[] = { "gdb", "-p", self.c_str(), "-batch", "-nx", "-ex", "thread apply all bt", nullptr };
        posix_spawn_file_actions_t output;
        posix_spawn_file_actions_init(&output);
        posix_spawn_file_actions_adddup2(&output, STDERR_FILENO, STDOUT_FILENO);
        pid_t process = 0;
        if (posix_spawnp(&process, "gdb", &output, nullptr, const_cast<char* const*>(arguments), environ) == 0)
            waitpid(process, nullptr, 0);
        posix_spawn_file_actions_destroy(&output);
    }

    const std::string what;
    const int stallMs;
    const bool threadStacks;
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    long steps = 0;
    std::string where;
    std::thread thread;
};
} // namespace korvale::test
