#include "exporter/OrvportApp.h"
#include "exporter/ui/OrvportDlg.h"
#include "exporter/ui/OrvportMessageBox.h"
#include "framework/core/AppContext.h"
#include "framework/core/EventLog.h"
#include "framework/qt/GuardedApplication.h"

// Orvport: started by the main program without arguments after it wrote the hand-over files.
int main(int argc, char** argv) {
    fw::qt::GuardedApplication app(argc, argv);
    QApplication::setApplicationName("Orvport");
    QApplication::setApplicationVersion("1.0.0.1");

    COrvportMessageBox messageBox;
    fw::SyslogEventLog eventLog;
    fw::AppContext context;
    context.prompt = &messageBox;
    context.eventLog = &eventLog;
    const fw::ScopedContext scope(context);

    COrvportApp orvport(&COrvportDlg::Confirm);
    orvport.InitInstance();
    return 0;
}
