#pragma once

#include <atomic>

// Raises an accumulating meter to value; the editor empties it by exchange, so a peak is
// never lost between two of its reads.
template <typename Value>
void raiseAtomically(std::atomic<Value>& meter, Value value)
{
    Value current = meter.load(std::memory_order_relaxed);
    while (value > current && ! meter.compare_exchange_weak(current, value, std::memory_order_relaxed))
    {
    }
}
