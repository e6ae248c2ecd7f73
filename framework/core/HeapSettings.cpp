#include "framework/core/HeapSettings.h"

#include <malloc.h>

#include <climits>
#include <cstddef>

namespace fw {

namespace {

// The largest threshold the heap accepts on a 64-bit system: larger blocks are mapped on their own.
constexpr int kLargestHeapBlock = int(4 * 1024 * 1024 * sizeof(long));

} // namespace

bool HeapSettings::KeepFreedMemory() {
    const bool mapped = mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock) == 1;
    const bool trimmed = mallopt(M_TRIM_THRESHOLD, INT_MAX) == 1;
    return mapped && trimmed;
}

} // namespace fw
