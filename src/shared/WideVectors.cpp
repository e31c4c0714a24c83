/*
 * Detects AVX2 once at static initialisation and lets tests switch the wide paths off.
 */
#include "shared/WideVectors.h"

namespace
{
bool processorHasWideVectors() noexcept
{
#if defined(__GNUC__) && defined(__x86_64__)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
#else
    return false;
#endif
}
} // namespace

namespace korvale
{
std::atomic<bool> detail::wideVectors { processorHasWideVectors() };

void allowWideVectors(bool allowed) noexcept
{
    // True only re-enables what the processor supports.
    detail::wideVectors.store(allowed && processorHasWideVectors(), std::memory_order_relaxed);
}
} // namespace korvale
