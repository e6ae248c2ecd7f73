#include "framework/core/LargeBlocks.h"

#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace fw {

void* AllocateBlock(size_t bytes) {
    if (bytes < kLargeBlockBytes)
        return ::operator new(bytes);
    const size_t rounded = (bytes + kLargeBlockBytes - 1) / kLargeBlockBytes * kLargeBlockBytes;
    void* block = std::aligned_alloc(kLargeBlockBytes, rounded);
    if (!block)
        throw std::bad_alloc();
    // Only a hint: where huge pages are off, the block is mapped page by page as any other.
    madvise(block, rounded, MADV_HUGEPAGE);
    return block;
}

void FreeBlock(void* block, size_t bytes) noexcept {
    if (bytes < kLargeBlockBytes)
        ::operator delete(block);
    else
        std::free(block);
}

} // namespace fw
