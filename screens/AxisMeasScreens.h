#pragma once

#include "screens/ScreenCatalog.h"

// The axis data editor on an axis of the demonstration document, the test set-up and the
// single-axis measurement dialog on the offline CMM and laser, for the screen-shot tool.
ScreenCatalog AxisMeasScreens();
