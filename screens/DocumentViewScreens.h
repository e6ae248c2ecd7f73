#pragma once

#include "screens/ScreenCatalog.h"

// The error-map graph, the table and the report with the demonstration document, for the
// screen-shot tool.
ScreenCatalog ErrorMapViewScreens();
ScreenCatalog TableViewScreens();
ScreenCatalog ReportViewScreens();
