#pragma once

#include "screens/ScreenCatalog.h"

// The 1-D laser monitor for the screen-shot tool: with the system information, and with the
// alignment wizard up, both on the offline laser and CMM.
ScreenCatalog Laser1DScreens();
