/*
 * Replaces the C allocation functions and every form of operator new and delete with versions that
 * forward to glibc's internal entry points. Each allocation is counted only while the calling
 * thread has a ScopedAllocationCount alive. A scope records the thread's running total when it is
 * built, and count returns the difference, so nested scopes each see only what happened since they
 * began. In sanitizer builds no replacement is compiled, the totals stay at zero, and
 * allocationCountingAvailable reports false.
 */
#include "support/AllocationCounter.h"

#include <cstddef>
#include <cstdlib>
#include <new>

// A sanitizer's runtime brings its own allocator, which these replacements must not displace:
// gcc says so with __SANITIZE_*__, clang only through __has_feature.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KORVALE_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KORVALE_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef KORVALE_COUNT_ALLOCATIONS
#define KORVALE_COUNT_ALLOCATIONS 1
#endif

#if KORVALE_COUNT_ALLOCATIONS
// glibc's own allocator entry points, which the replacements below forward to.
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* pointer, std::size_t size);
extern "C" void* __libc_memalign(std::size_t alignment, std::size_t size);
extern "C" void __libc_free(void* pointer);

namespace
{
// Per thread, so other threads of the test (or of JUCE) never count.
thread_local int armedDepth = 0;
// The running total for each thread; it only grows, and scopes read differences from it.
thread_local long allocations = 0;

inline void note() noexcept
{
    // armedDepth counts the live scopes on this thread, so counting goes on until the outermost
    // nested scope ends.
    if (armedDepth > 0)
        ++allocations;
}

void* allocateOrThrow(std::size_t size)
{
    note();
    // A size of 0 is asked for as 1 so operator new returns a distinct non-null pointer, as the
    // language requires; a null result becomes bad_alloc.
    if (void* p = __libc_malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAlignedOrThrow(std::size_t size, std::align_val_t alignment)
{
    note();
    if (void* p = __libc_memalign(static_cast<std::size_t>(alignment), size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

// Default visibility keeps these symbols exported, so modules loaded into an executable that
// enables its exports call them instead of the C library's.
#define KORVALE_EXPORTED __attribute__((visibility("default")))

extern "C" KORVALE_EXPORTED void* malloc(std::size_t size)
{
    note();
    return __libc_malloc(size);
}

extern "C" KORVALE_EXPORTED void* calloc(std::size_t count, std::size_t size)
{
    note();
    return __libc_calloc(count, size);
}

extern "C" KORVALE_EXPORTED void* realloc(void* pointer, std::size_t size)
{
    note();
    return __libc_realloc(pointer, size);
}

extern "C" KORVALE_EXPORTED void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    note();
    return __libc_memalign(alignment, size);
}

extern "C" KORVALE_EXPORTED int posix_memalign(void** out, std::size_t alignment, std::size_t size)
{
    note();
    *out = __libc_memalign(alignment, size);
    return *out != nullptr ? 0 : 12; // ENOMEM
}

KORVALE_EXPORTED void* operator new(std::size_t size)
{
    return allocateOrThrow(size);
}
KORVALE_EXPORTED void* operator new[](std::size_t size)
{
    return allocateOrThrow(size);
}
// The nothrow forms count the same way but return null instead of throwing.
KORVALE_EXPORTED void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    note();
    return __libc_malloc(size == 0 ? 1 : size);
}
KORVALE_EXPORTED void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    note();
    return __libc_malloc(size == 0 ? 1 : size);
}
KORVALE_EXPORTED void* operator new(std::size_t size, std::align_val_t alignment)
{
    return allocateAlignedOrThrow(size, alignment);
}
KORVALE_EXPORTED void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return allocateAlignedOrThrow(size, alignment);
}
// Every delete form frees with __libc_free, ignoring size and alignment, because every allocation
// above comes from glibc's allocator.
KORVALE_EXPORTED void operator delete(void* p) noexcept
{
    __libc_free(p);
}
KORVALE_EXPORTED void operator delete[](void* p) noexcept
{
    __libc_free(p);
}
KORVALE_EXPORTED void operator delete(void* p, std::size_t) noexcept
{
    __libc_free(p);
}
KORVALE_EXPORTED void operator delete[](void* p, std::size_t) noexcept
{
    __libc_free(p);
}
KORVALE_EXPORTED void operator delete(void* p, std::align_val_t) noexcept
{
    __libc_free(p);
}
KORVALE_EXPORTED void operator delete[](void* p, std::align_val_t) noexcept
{
    __libc_free(p);
}
KORVALE_EXPORTED void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    __libc_free(p);
}
KORVALE_EXPORTED void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    __libc_free(p);
}

#else
namespace
{
// Without the replacements the counters exist but nothing increments them, so count always returns
// 0.
thread_local int armedDepth = 0;
thread_local long allocations = 0;
} // namespace
#endif

namespace korvale::test
{
bool allocationCountingAvailable()
{
    return KORVALE_COUNT_ALLOCATIONS != 0;
}

ScopedAllocationCount::ScopedAllocationCount() : start(allocations)
{
    ++armedDepth;
}

ScopedAllocationCount::~ScopedAllocationCount()
{
    --armedDepth;
}

long ScopedAllocationCount::count() const
{
    return allocations - start;
}
} // namespace korvale::test
