#pragma once

#include "screens/ScreenCatalog.h"

// The template editor and its dialogs for the screen-shot tool, each on a demonstration template.
ScreenCatalog TemplateScreens();
