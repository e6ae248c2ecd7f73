#pragma once

#include "errormap/ErrorMapCommands.h"

// How the export of the deliverable that is linked treats its targets: each export deliverable
// defines it (the export program replaces an existing file without asking, the library asks;
// neither logs a refusal or makes ".dat" maps).
CErrorMapCommands::Options ExportDeliverableOptions();
