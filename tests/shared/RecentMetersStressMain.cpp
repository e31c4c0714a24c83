#include "RecentMetersStress.h"

#include <cstdio>

// The recent meters' stress test as a plain program, for a ThreadSanitizer build.
int main()
{
    std::string failure;
    const long slices = korvale::test::stressRecentMeters(4000000u, failure);
    if (! failure.empty() || slices == 0)
    {
        std::fprintf(stderr, "recent meters stress failed after %ld slices: %s\n", slices, failure.c_str());
        return 1;
    }
    std::printf("recent meters stress: %ld slices checked\n", slices);
    return 0;
}
