/*
 * On Linux, pre-faults every loaded segment of the module that holds this code; elsewhere it does
 * nothing. touchOwnModuleImage finds the module's load base with dladdr, and dl_iterate_phdr walks
 * the loaded objects until touchObject matches that base. Read-only segments and the RELRO part
 * are populated for reading. The rest of each writable segment is populated for writing, or only
 * for reading when the kernel refuses MADV_POPULATE_WRITE.
 */
#include "shared/ModuleImage.h"

#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#endif

namespace korvale
{
#if defined(__linux__)
namespace
{
struct Range
{
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
};

Range pagesOf(std::uintptr_t start, std::uintptr_t end, std::uintptr_t pageSize)
{
    // Rounds start down and end up to page boundaries: with 4096-byte pages, 0x1234..0x2001
    // becomes 0x1000..0x3000.
    return { start & ~(pageSize - 1), (end + pageSize - 1) & ~(pageSize - 1) };
}

// Maps the range readable; where the kernel cannot populate (before Linux 5.14) each page is read.
void populateForReading(Range range, std::uintptr_t pageSize)
{
    if (range.end <= range.start)
        return;
    if (madvise(reinterpret_cast<void*>(range.start), range.end - range.start, MADV_POPULATE_READ) == 0)
        return;
    // The volatile read keeps each page's touch from being optimised away.
    for (auto page = range.start; page < range.end; page += pageSize)
        (void) *reinterpret_cast<const volatile unsigned char*>(page);
}

// Maps the range writable, its contents unchanged. Without the kernel's help it stays readable
// only: writing a page back from here could undo another thread's write to it.
void populateForWriting(Range range, std::uintptr_t pageSize)
{
    if (range.end <= range.start)
        return;
    if (madvise(reinterpret_cast<void*>(range.start), range.end - range.start, MADV_POPULATE_WRITE) != 0)
        populateForReading(range, pageSize);
}

int touchObject(dl_phdr_info* info, size_t, void* wanted)
{
    // Returning 0 makes dl_iterate_phdr go on to the next object; the 1 below stops it once this
    // module is done.
    if (reinterpret_cast<void*>(info->dlpi_addr) != wanted)
        return 0;

    const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto base = static_cast<std::uintptr_t>(info->dlpi_addr);

    // The part of the writable segment the loader made read-only after relocating it.
    Range readOnlyAfterLoad;
    for (int i = 0; i < info->dlpi_phnum; ++i)
        if (info->dlpi_phdr[i].p_type == PT_GNU_RELRO)
        {
            const auto& header = info->dlpi_phdr[i];
            // Both ends round down, so a last page that is only partly covered stays outside this
            // range and is treated as writable.
            readOnlyAfterLoad = { (base + header.p_vaddr) & ~(pageSize - 1),
                                  (base + header.p_vaddr + header.p_memsz) & ~(pageSize - 1) };
        }

    for (int i = 0; i < info->dlpi_phnum; ++i)
    {
        const auto& header = info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD)
            continue;
        const auto segment = pagesOf(base + header.p_vaddr, base + header.p_vaddr + header.p_memsz, pageSize);
        if ((header.p_flags & PF_W) == 0)
        {
            populateForReading(segment, pageSize);
            continue;
        }
        // The writable segment is cut into the part before RELRO, RELRO itself and the part after;
        // a cut that misses the segment comes out empty, and the populate functions skip empty
        // ranges.
        const Range before { segment.start, std::min(segment.end, readOnlyAfterLoad.start) };
        const Range relro { std::max(segment.start, readOnlyAfterLoad.start),
                            std::min(segment.end, readOnlyAfterLoad.end) };
        const Range after { std::max(segment.start, readOnlyAfterLoad.end), segment.end };
        // Without a RELRO header the range stays 0..0, so the whole segment is populated for
        // writing.
        populateForWriting(readOnlyAfterLoad.end > readOnlyAfterLoad.start ? before : segment, pageSize);
        if (readOnlyAfterLoad.end > readOnlyAfterLoad.start)
        {
            populateForReading(relro, pageSize);
            populateForWriting(after, pageSize);
        }
    }
    return 1;
}
} // namespace

void touchOwnModuleImage()
{
    Dl_info self {};
    if (dladdr(reinterpret_cast<void*>(&touchOwnModuleImage), &self) == 0 || self.dli_fbase == nullptr)
        return;
    dl_iterate_phdr(touchObject, self.dli_fbase);
}
#else
void touchOwnModuleImage() {}
#endif
} // namespace korvale
