#pragma once

#include "framework/qt/CommandDef.h"

#include <vector>

// Every command of the main program with its menu text, shortcut, toolbar icon, tool tip,
// status-bar prompt, and its place in the menus and on the toolbars.
const std::vector<fw::qt::CommandDef>& OrvaneCommandTable();
// The title of the menu that stands alone in the menu bar while a run goes on.
const char* OrvaneDataCollectionMenu();
