#include "exporter/OrvportApp.h"
#include "framework/core/AppContext.h"
#include "framework/core/EventLog.h"
#include "framework/core/Prompt.h"

// The export program as the operator who confirms at once sees it: the real export after the
// hand-over, without its confirmation dialog.
int main() {
    fw::HeadlessPrompt prompt;
    fw::NullEventLog eventLog;
    fw::AppContext context;
    context.prompt = &prompt;
    context.eventLog = &eventLog;
    const fw::ScopedContext scope(context);
    COrvportApp orvport([] { return true; });
    orvport.InitInstance();
    return orvport.ExitStatus();
}
