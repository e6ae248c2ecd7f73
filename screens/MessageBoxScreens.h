#pragma once

#include "screens/ScreenCatalog.h"

// The message boxes and small dialogs as the screen-shot tool photographs them: a few
// representative boxes, the wait window, the input dialog and the About box.
ScreenCatalog MessageBoxScreens();
