// The gain raster's hand-overs as a plain program, for the ThreadSanitizer build: the knob is
// traced on a thread of its own (whose row helpers write the samples) while the first thread
// traces too, the finished raster is handed back through a future, and then two threads (the
// frame bank's and the file writer's) read the one shared raster at the same time.
#include "ui/knobs/GainTracer.h"

#include <cstdio>
#include <cstring>
#include <future>
#include <memory>
#include <thread>

namespace
{
using namespace qn01::knob;

// Sum of every sample's bytes, read field by field as the writer and the frame bank do.
unsigned long long checksumOf(const GainRaster& raster)
{
    unsigned long long sum = 0;

    for (const auto& s : raster.samples)
    {
        for (const double v : { s.distance, s.x, s.y, s.z, s.nx, s.ny, s.nz, s.red, s.green, s.blue, s.alpha, s.mask,
                                s.lightVisibility })
        {
            unsigned long long bits;
            std::memcpy(&bits, &v, sizeof bits);
            sum = sum * 31u + bits;
        }

        sum += s.onCap ? 1u : 0u;
    }

    return sum;
}

bool runRound(int size)
{
    auto pending = std::async(std::launch::async, [size] {
        return std::make_shared<const GainRaster>(traceGainKnob(size, GainKnobParams {}, 3));
    });

    const auto own = traceGainKnob(size, GainKnobParams {}, 2);
    const std::shared_ptr<const GainRaster> shared = pending.get();

    unsigned long long fromWriter = 0;
    std::thread writer([shared, &fromWriter] { fromWriter = checksumOf(*shared); });
    const auto fromBank = checksumOf(*shared);
    writer.join();

    return fromBank == fromWriter && fromBank == checksumOf(own);
}
} // namespace

int main()
{
    int failed = 0;

    for (const int size : { 16, 24, 40 })
        if (! runRound(size))
            ++failed;

    std::printf("%d passed, %d failed\n", 3 - failed, failed);
    return failed == 0 ? 0 : 1;
}
