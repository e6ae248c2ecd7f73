#pragma once

#include "screens/ScreenCatalog.h"

// The main window's menus and their submenus, the graph tree's context menus, each as it opens, and
// the print and page-setup dialogs on the program's page layout, for the screen-shot tool: those of
// the main window that is open when the catalogue is made.
ScreenCatalog MenuScreens();
