#pragma once

#include "screens/ScreenCatalog.h"

// The equipment dialogs for the screen-shot tool, on the application's equipment manager.
ScreenCatalog EquipmentScreens();
