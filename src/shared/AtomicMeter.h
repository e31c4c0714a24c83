#pragma once

#include <atomic>

// Raises an accumulating meter to value; the editor empties it by exchange, so a peak is
// never lost between two of its reads.
template <typename Value>
void raiseAtomically(std::atomic<Value>& meter, Value value)
{
    Value current = meter.load(std::memory_order_relaxed);
    while (value > current && ! meter.compare_exchange_weak(current, value, std::memory_order_relaxed))
    {}
}

// Adds value to an accumulating sum the editor empties by exchange.
inline void addAtomically(std::atomic<double>& sum, double value)
{
    double current = sum.load(std::memory_order_relaxed);
    while (! sum.compare_exchange_weak(current, current + value, std::memory_order_relaxed))
    {}
}
