#pragma once

#include "screens/ScreenCatalog.h"

// The 6-D laser monitor, its alignment wizard and the 6-D data page for the screen-shot tool, on
// the stand-in 6-D laser with steady plausible readings.
ScreenCatalog Calibration6dScreens();
