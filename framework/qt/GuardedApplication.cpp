#include "framework/qt/GuardedApplication.h"

#include "framework/core/AppContext.h"
#include "framework/core/EventLog.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Prompt.h"

#include <QTimer>

#include <exception>

// Qt's D-Bus thread ends with the process without closing its connection, and fontconfig keeps its
// first reading to the end: that memory is the system libraries', not ours. Every program on this
// application object names them to the leak check, so a sanitizer run reports only our own leaks.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libfontconfig.so\n";
}
// What was left out is no finding: a clean run prints nothing.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

namespace fw::qt {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        Report(error.what());
    } catch (...) {
        Report("An unknown error.");
    }
    return false;
}

void GuardedApplication::Report(const std::string& what) {
    // The log keeps each one, so that what a flood of them began with is not lost.
    if (fw::EventLog* log = fw::Context().eventLog)
        log->Write(fw::Format(kLogText, what.c_str()), fw::kEventError, 0);
    // The box comes after the event is left (it may have been a paint), and a handler that throws on
    // every event gives one box at a time, not a flood.
    if (m_reportPending)
        return;
    m_reportPending = true;
    QTimer::singleShot(0, this, [this, what] {
        fw::MessageBox(fw::Format(kReportText, what.c_str()), fw::MB_ICONSTOP);
        m_reportPending = false;
    });
}

} // namespace fw::qt
