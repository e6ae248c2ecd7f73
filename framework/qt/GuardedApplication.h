#pragma once

#include "framework/qt/FontConfigWarmUp.h"

#include <QApplication>

#include <string>

namespace fw::qt {

// The program's Qt application object: an exception that escapes an event handler, a command or a
// timer does not end the program with the operator's unsaved work; it is reported in a message box
// with its text once the event has been left, and every one of them, also those that come while a
// report is open, goes to the event log with its text. The font configuration is read beside
// Qt's own start, before the application object is built.
class GuardedApplication : private FontConfigWarmUp, public QApplication {
public:
    static constexpr const char* kReportText = "The last action was stopped by an error:\n\n%s";
    static constexpr const char* kLogText = "An action was stopped by an error: %s";

    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    using FontConfigWarmUp::FontConfigRead;

private:
    void Report(const std::string& what);

    bool m_reportPending = false;
};

} // namespace fw::qt
