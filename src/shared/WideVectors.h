#pragma once

#include <atomic>

// Whether the engines take their AVX2 code paths. Those paths do the same arithmetic in the
// same order as the plain ones (no fused multiply-adds, no reassociation), so the results are
// bit-identical either way; tests turn the wide paths off to prove it on an AVX2 machine.
// A loop written once and compiled twice: mark the loop KORVALE_LOOP_INLINE and give it a
// KORVALE_WIDE_TARGET wrapper that only calls it; choose the wrapper when
// wideVectorsEnabled() says so.
#if defined(__GNUC__) && defined(__x86_64__)
#define KORVALE_WIDE_TARGET __attribute__((target("avx2")))
#define KORVALE_LOOP_INLINE __attribute__((always_inline)) inline
#else
#define KORVALE_WIDE_TARGET
#define KORVALE_LOOP_INLINE inline
#endif

namespace korvale
{
namespace detail
{
extern std::atomic<bool> wideVectors; // the processor has AVX2 and nothing turned it off
}

inline bool wideVectorsEnabled() noexcept
{
    return detail::wideVectors.load(std::memory_order_relaxed);
}

// For tests: false makes every engine take its plain path, true restores the default.
void allowWideVectors(bool allowed) noexcept;
} // namespace korvale
