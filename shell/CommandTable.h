#pragma once

#include "framework/qt/CommandDef.h"

#include <vector>

// Every command of the main program with its menu text, shortcut, toolbar icon, tool tip and
// status-bar prompt.
const std::vector<fw::qt::CommandDef>& OrvaneCommandTable();
