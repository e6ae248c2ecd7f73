/*
 * Checks the start-up options before Qt exists, then builds the application, the settings store
 * and the event log. It runs the start-up and then the event loop, and returns an exit status.
 */
#include "framework/core/EventLog.h"
#include "framework/core/HeapSettings.h"
#include "framework/qt/GuardedApplication.h"
#include "framework/qt/QtSettingsStore.h"
#include "shell/OrvaneApp.h"
#include "shell/StartupOptions.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Orvane [--print] [--] [document.ovd]
int main(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    std::string out, err;
    // When Check returns a status, its text goes to stdout and stderr and the program ends with
    // that status, before any window is made.
    if (auto status = CStartupOptions::Check(
            args, [](const char* name) { return std::getenv(name); }, out, err)) {
        std::fputs(out.c_str(), stdout);
        std::fputs(err.c_str(), stderr);
        return *status;
    }

    // Before any document is read: the memory of one document serves the next.
    fw::HeapSettings::KeepFreedMemory();
    fw::qt::GuardedApplication qapp(argc, argv);
    QApplication::setOrganizationName("Trelmark");
    QApplication::setApplicationName("Orvane");
    QApplication::setApplicationVersion(CStartupOptions::kVersion);
    QApplication::setDesktopFileName("orvane");

    fw::qt::QtSettingsStore settings;
    fw::SyslogEventLog eventLog;
    // Qt has taken its own switches (-platform ...) out of argv.
    args.clear();
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);

    COrvaneApp app(settings, eventLog);
    // A failed start-up still goes through ExitInstance, which gives the code: 2 after a bad
    // command line, 1 after a failed print.
    if (!app.InitInstance(args))
        return app.ExitInstance();
    const int status = QApplication::exec();
    const int exitStatus = app.ExitInstance();
    // A non-zero status from the event loop wins over the application's.
    return status != 0 ? status : exitStatus;
}
