#include "ShownThenExit.h"

#include "framework/core/EventLog.h"
#include "framework/qt/GuardedApplication.h"
#include "framework/qt/QtSettingsStore.h"
#include "shell/MainFrame.h"
#include "shell/OrvaneApp.h"

// Orvane's own start: the same objects and steps as the program's main.
int main(int argc, char** argv) {
    fw::qt::GuardedApplication qapp(argc, argv);
    QApplication::setOrganizationName("Trelmark");
    QApplication::setApplicationName("Orvane");
    fw::qt::QtSettingsStore settings;
    fw::NullEventLog eventLog;
    COrvaneApp app(settings, eventLog);
    if (!app.InitInstance({}))
        return 1;
    return ExitWhenShown(*app.MainFrame());
}
