#pragma once

#include "screens/ScreenCatalog.h"

// Every window the screen-shot tool photographs besides the main window.
ScreenCatalog AllScreens();
