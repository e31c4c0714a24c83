#pragma once

#include "host/PluginHost.h"
#include "support/AllocationCounter.h"

namespace korvale::test
{
// Heap allocations made while the host runs buffer through the module in blocks of
// blockSize, blocks times, every fifth bypassed by the host and "mix" moved each block so
// its ramps restart. One call runs first, uncounted: the host side's first-call set-up is
// not the module's.
template <typename Sample>
long allocationsWhileHosted(PluginHost& host, juce::AudioBuffer<Sample>& buffer, int blockSize, int blocks)
{
    host.process(buffer, blockSize);
    long allocations = 0;
    for (int block = 0; block < blocks; ++block)
    {
        host.setNormalised("mix", block % 2 == 0 ? 0.4f : 0.9f);
        ScopedAllocationCount count;
        host.process(buffer, blockSize, block % 5 == 4);
        allocations += count.count();
    }
    return allocations;
}
} // namespace korvale::test
