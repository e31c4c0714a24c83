#pragma once

#include <sys/resource.h>

namespace korvale::test
{
// Minor page faults the calling thread has taken since it started (Linux).
inline long threadMinorFaults() noexcept
{
    rusage usage {};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}
} // namespace korvale::test
