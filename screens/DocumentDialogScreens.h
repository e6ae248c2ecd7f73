#pragma once

#include "screens/ScreenCatalog.h"

// The document's dialogs for the screen-shot tool, each on demonstration values.
ScreenCatalog DocumentDialogScreens();
