#pragma once

#include "screens/ScreenCatalog.h"

// The export program's window for the screen-shot tool.
ScreenCatalog ExporterScreens();
