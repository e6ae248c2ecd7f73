#pragma once

#include "screens/ScreenCatalog.h"

// The Tools dialogs for the screen-shot tool: the CMM move dialog on the offline CMM and the
// straightness-indicator test without devices.
ScreenCatalog ToolsScreens();
