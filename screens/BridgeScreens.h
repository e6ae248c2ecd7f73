#pragma once

#include "screens/ScreenCatalog.h"

// The bridge's two forms for the screen-shot tool, filled as an operator meets them.
ScreenCatalog BridgeScreens();
