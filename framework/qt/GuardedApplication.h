#pragma once

#include <QApplication>

#include <string>

namespace fw::qt {

// The program's Qt application object: an exception that escapes an event handler, a command or a
// timer does not end the program with the operator's unsaved work; it is reported in a message box
// with its text once the event has been left.
class GuardedApplication : public QApplication {
public:
    static constexpr const char* kReportText = "The last action was stopped by an error:\n\n%s";

    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void Report(const std::string& what);

    bool m_reportPending = false;
};

} // namespace fw::qt
