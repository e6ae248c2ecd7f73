#pragma once

#include "equipment/DriverFactory.h"

// The drivers built into the program, one registration per equipment type. A driver joins with
// one Register line here (with its header, and its library in this folder's CMakeLists.txt).
CDriverFactory BuiltInDrivers();
