#pragma once

#include "screens/ScreenCatalog.h"

// The main window's menus and the graph tree's context menus, each as it opens, for the
// screen-shot tool: those of the main window that is open when the catalogue is made.
ScreenCatalog MenuScreens();
