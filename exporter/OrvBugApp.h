#pragma once

#include "framework/core/EventLog.h"

#include <mutex>

// The export library's own application: the library keeps a framework of its own, whose context
// answers every question headless; its initialisation gives that context the system's event log
// for the export traces.
class COrvBugApp {
public:
    static COrvBugApp& Instance();
    // Runs once; later calls do nothing. Always true.
    bool InitInstance();

private:
    COrvBugApp() = default;

    std::once_flag m_once;
    fw::SyslogEventLog m_eventLog;
};
