#pragma once

#include "shell/screens/ScreenCatalog.h"

// The main window's menus, each as it opens, for the screen-shot tool: the menus of the main
// window that is open when the catalogue is made.
ScreenCatalog MenuScreens();
