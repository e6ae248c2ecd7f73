/*
 * Counts nested initialisations per thread; ComInit always succeeds and an extra ComUninit leaves
 * the count at zero.
 */
#include "framework/core/ComInit.h"

namespace fw {

namespace {
thread_local int t_initCount = 0;
}

ComResult ComInit() {
    ++t_initCount;
    return ComResult::Ok;
}

void ComUninit() {
    if (t_initCount > 0)
        --t_initCount;
}

bool ComIsInitialized() {
    return t_initCount > 0;
}

} // namespace fw
