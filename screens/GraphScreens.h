#pragma once

#include "screens/ScreenCatalog.h"

// The measured-data graph view with the demonstration document, for the screen-shot tool.
ScreenCatalog GraphScreens();
