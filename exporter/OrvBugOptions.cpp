/*
 * Starts the library's application, then returns export options that ask before overwriting and
 * trace no refusals.
 */
#include "exporter/DeliverableOptions.h"
#include "exporter/OrvBugApp.h"

CErrorMapCommands::Options ExportDeliverableOptions() {
    COrvBugApp::Instance().InitInstance();
    CErrorMapCommands::Options options;
    options.pathCheck.askOverwrite = true;
    options.pathCheck.traceRefusal = false;
    return options;
}
