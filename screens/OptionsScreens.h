#pragma once

#include "screens/ScreenCatalog.h"

// The Options sheet and its notification page for the screen-shot tool.
ScreenCatalog OptionsScreens();
