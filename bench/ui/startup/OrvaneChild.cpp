#include "AnsweredThenExit.h"

#include "framework/core/EventLog.h"
#include "framework/core/HeapSettings.h"
#include "framework/qt/GuardedApplication.h"
#include "framework/qt/QtSettingsStore.h"
#include "shell/MainFrame.h"
#include "shell/OrvaneApp.h"

#include <string>
#include <vector>

// Orvane's own start: the same objects and steps as the program's main, with the document the
// command line names.
int main(int argc, char** argv) {
    fw::HeapSettings::KeepFreedMemory();
    fw::qt::GuardedApplication qapp(argc, argv);
    QApplication::setOrganizationName("Trelmark");
    QApplication::setApplicationName("Orvane");
    fw::qt::QtSettingsStore settings;
    fw::NullEventLog eventLog;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    COrvaneApp app(settings, eventLog);
    if (!app.InitInstance(args))
        return 1;
    return ExitWhenAnswering(*app.MainFrame());
}
