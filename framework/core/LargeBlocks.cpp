#include "framework/core/LargeBlocks.h"

#include <cstdlib>
#include <new>

namespace fw {

void* AllocateBlock(size_t bytes) {
    if (bytes < kLargeBlockBytes)
        return ::operator new(bytes);
    // On its own and aligned to 2 MB, so that a system that backs such ranges with huge pages can.
    const size_t rounded = (bytes + kLargeBlockBytes - 1) / kLargeBlockBytes * kLargeBlockBytes;
    void* block = std::aligned_alloc(kLargeBlockBytes, rounded);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void FreeBlock(void* block, size_t bytes) noexcept {
    if (bytes < kLargeBlockBytes)
        ::operator delete(block);
    else
        std::free(block);
}

} // namespace fw
