#include "framework/qt/GuardedApplication.h"

#include "framework/core/AppContext.h"
#include "framework/core/EventLog.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Prompt.h"

#include <QTimer>

#include <exception>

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
