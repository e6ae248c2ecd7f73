#include "framework/core/EventLog.h"
#include "framework/qt/QtSettingsStore.h"
#include "screens/AllScreens.h"
#include "shell/MainFrame.h"
#include "shell/OrvaneApp.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace {

// Lets the window lay itself out and paint.
void Settle(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Saves the window's picture and says whether it lies within the screen.
bool Save(QWidget& window, const QString& folder, const std::string& className) {
    const QString path = QDir(folder).filePath(QString::fromStdString(className) + ".png");
    const bool ok = window.grab().save(path);
    std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    const std::string offScreen = OffScreenText(window);
    if (!offScreen.empty())
        std::fprintf(stderr, "%s does not fit the screen: %s\n", className.c_str(), offScreen.c_str());
    return ok && offScreen.empty();
}

} // namespace

// OrvaneScreens <folder> <demo.ovd>: photographs the main window with the demonstration document
// and every toolbar shown, then every window of the catalogue, one PNG each named after its class.
int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    QApplication::setOrganizationName("Trelmark");
    QApplication::setApplicationName("Orvane");
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <folder> <document.ovd>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);

    // Settings of their own, so the shots never depend on (or change) the operator's.
    fw::qt::QtSettingsStore settings(QDir(folder).filePath("screens.conf"));
    fw::NullEventLog eventLog;
    bool ok = true;
    {
        COrvaneApp app(settings, eventLog);
        if (!app.InitInstance({argv[2]}))
            return 1;
        CMainFrame& frame = *app.MainFrame();
        ShowMainFrameAsPictured(frame);
        // Past the first status tick, so the device panes show their states.
        Settle(CMainFrame::kStatusIntervalMs + 400);
        ok = Save(frame, folder, "CMainFrame") && ok;

        for (const ScreenEntry& entry : AllScreens()) {
            std::unique_ptr<QWidget> window(entry.create());
            if (!window) {
                std::fprintf(stderr, "%s was not made\n", entry.className.c_str());
                ok = false;
                continue;
            }
            window->show();
            Settle(300);
            ok = Save(*window, folder, entry.className) && ok;
        }
        app.ExitInstance();
    }
    QFile::remove(QDir(folder).filePath("screens.conf"));
    return ok ? 0 : 1;
}
