#pragma once

#include "framework/core/ComResult.h"

namespace fw {

// A thread that creates components initialises the component layer for itself first (the user-
// interface thread at start, a run's worker thread when it begins) and uninitialises it when done.
// Calls nest: the thread stays initialised until the last ComUninit.
ComResult ComInit();
void ComUninit();
bool ComIsInitialized();

} // namespace fw
