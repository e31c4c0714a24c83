#pragma once

namespace korvale::test
{
// False in sanitizer builds, whose own allocator must not be replaced: tests then skip.
bool allocationCountingAvailable();

// Counts heap allocations (malloc, calloc, realloc, aligned allocations and every form of
// operator new) made by the calling thread while a scope is alive. The hooks live in the
// test executable; a test executable that loads a module must export them (ENABLE_EXPORTS)
// so the module's own calls reach them too.
class ScopedAllocationCount
{
public:
    ScopedAllocationCount();
    ~ScopedAllocationCount();
    ScopedAllocationCount(const ScopedAllocationCount&) = delete;
    ScopedAllocationCount& operator=(const ScopedAllocationCount&) = delete;

    // Allocations since this scope began.
    long count() const;

private:
    long start;
};
} // namespace korvale::test
