#pragma once

#include "screens/ScreenCatalog.h"

// The error-map windows for the screen-shot tool: the Apply Corrections dialog.
ScreenCatalog ErrorMapScreens();
