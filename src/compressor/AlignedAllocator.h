#pragma once

#include <cstddef>
#include <new>

// Allocator for vectors whose data must start on an alignment boundary (vector loads of
// the capture rings); a plain std::vector only promises the alignment of its element type.
template <typename T, std::size_t alignment>
struct AlignedAllocator
{
    using value_type = T;

    template <typename U>
    struct rebind
    {
        using other = AlignedAllocator<U, alignment>;
    };

    AlignedAllocator() noexcept = default;
    template <typename U>
    AlignedAllocator(const AlignedAllocator<U, alignment>&) noexcept
    {}

    T* allocate(std::size_t count)
    {
        return static_cast<T*>(::operator new (count * sizeof(T), std::align_val_t { alignment }));
    }

    void deallocate(T* pointer, std::size_t) noexcept { ::operator delete (pointer, std::align_val_t { alignment }); }

    template <typename U>
    bool operator==(const AlignedAllocator<U, alignment>&) const noexcept
    {
        return true;
    }
    template <typename U>
    bool operator!=(const AlignedAllocator<U, alignment>&) const noexcept
    {
        return false;
    }
};
