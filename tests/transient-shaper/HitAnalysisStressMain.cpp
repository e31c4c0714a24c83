#include "transient-shaper/HitAnalysisStress.h"

#include <cstdio>

// The hit-analysis stress test as a plain program, for a ThreadSanitizer build.
int main()
{
    std::string failure;
    const int copies = korvale::test::stressHitAnalysis(4000, failure);
    if (! failure.empty() || copies == 0)
    {
        std::fprintf(stderr, "hit analysis stress failed after %d copies: %s\n", copies, failure.c_str());
        return 1;
    }
    std::printf("hit analysis stress: %d whole frames copied\n", copies);
    return 0;
}
