#pragma once

#include <cstddef>
#include <new>

namespace fw {

// Memory for blocks of megabytes (the steps of a long run, a large reader's table): each taken
// from the system on its own rather than from the shared heap, which reads a large document
// markedly faster here. Smaller blocks come from the usual heap.
constexpr size_t kLargeBlockBytes = size_t(2) << 20;

// bytes of memory aligned for any type; throws std::bad_alloc.
void* AllocateBlock(size_t bytes);
// Gives back what AllocateBlock gave for the same size.
void FreeBlock(void* block, size_t bytes) noexcept;

// A standard allocator that takes its memory so.
template <class T> struct BlockAllocator {
    using value_type = T;
    BlockAllocator() = default;
    template <class U> BlockAllocator(const BlockAllocator<U>&) noexcept {}
    T* allocate(size_t n) {
        if (n > size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(AllocateBlock(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) noexcept { FreeBlock(p, n * sizeof(T)); }
    template <class U> bool operator==(const BlockAllocator<U>&) const noexcept { return true; }
};

} // namespace fw
