#pragma once

#include "screens/ScreenCatalog.h"

// The calibration wizards' sheets, pages and dialogs for the screen-shot tool, on the program's
// equipment and documents of their own.
ScreenCatalog WizardScreens();
