#include "exporter/OrvportApp.h"
#include "exporter/ui/OrvportDlg.h"
#include "exporter/ui/OrvportMessageBox.h"
#include "framework/core/AppContext.h"
#include "framework/core/EventLog.h"
#include "framework/core/ProgramStart.h"
#include "framework/qt/GuardedApplication.h"
#include "framework/qt/ScreenFit.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Orvport: started by the main program without arguments after it wrote the hand-over files; its exit
// status says whether the compensation file was written.
int main(int argc, char** argv) {
    // Asked before the window system starts, which would end a program without a display.
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string out, err;
    if (const auto refused = COrvportApp::RefuseArguments(args, err)) {
        std::fputs(err.c_str(), stderr);
        return *refused;
    }
    if (const auto status = fw::ProgramStart::Check(
            {"Orvport", COrvportApp::kHelp, COrvportApp::kVersion}, args,
            [](const char* name) { return std::getenv(name); }, out, err)) {
        std::fputs(out.c_str(), stdout);
        std::fputs(err.c_str(), stderr);
        return *status;
    }

    fw::qt::GuardedApplication app(argc, argv);
    QApplication::setApplicationName("Orvport");
    QApplication::setApplicationVersion(COrvportApp::kVersion);
    fw::qt::ScreenFit screenFit;
    app.installEventFilter(&screenFit);

    COrvportMessageBox messageBox;
    fw::SyslogEventLog eventLog;
    fw::AppContext context;
    context.prompt = &messageBox;
    context.eventLog = &eventLog;
    const fw::ScopedContext scope(context);

    COrvportApp orvport(&COrvportDlg::Confirm);
    orvport.InitInstance();
    return orvport.ExitStatus();
}
