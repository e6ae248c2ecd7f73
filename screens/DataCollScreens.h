#pragma once

#include "screens/ScreenCatalog.h"

// The 1-D and 6-D data-collection views during a run on an axis of the demonstration document,
// for the screen-shot tool.
ScreenCatalog DataCollScreens();
