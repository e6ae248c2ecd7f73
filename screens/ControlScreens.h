#pragma once

#include "screens/ScreenCatalog.h"

// The program's own controls for the screen-shot tool: a gallery of every control (gauges with
// readings inside and outside their range, a communication log, coloured statics, a numeric
// edit, an icon list), the splash and the file dialog.
ScreenCatalog ControlScreens();
