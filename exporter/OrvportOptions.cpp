#include "exporter/DeliverableOptions.h"

CErrorMapCommands::Options ExportDeliverableOptions() {
    CErrorMapCommands::Options options;
    // The operator confirmed the export in the main program's dialog and in the export program's.
    options.pathCheck.askOverwrite = false;
    options.pathCheck.traceRefusal = false;
    return options;
}
