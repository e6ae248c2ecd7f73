#include "framework/core/EventLog.h"
#include "framework/qt/GuardedApplication.h"
#include "framework/qt/QtSettingsStore.h"
#include "shell/OrvaneApp.h"

#include <QApplication>

#include <string>
#include <vector>

// Orvane [--print] [--] [document.ovd]
int main(int argc, char** argv) {
    fw::qt::GuardedApplication qapp(argc, argv);
    QApplication::setOrganizationName("Trelmark");
    QApplication::setApplicationName("Orvane");
    QApplication::setApplicationVersion("1.0");
    QApplication::setDesktopFileName("orvane");

    fw::qt::QtSettingsStore settings;
    fw::SyslogEventLog eventLog;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);

    COrvaneApp app(settings, eventLog);
    if (!app.InitInstance(args))
        return app.ExitInstance();
    const int status = QApplication::exec();
    const int exitStatus = app.ExitInstance();
    return status != 0 ? status : exitStatus;
}
