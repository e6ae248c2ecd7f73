/*
 * Holds one application object whose first initialisation routes the context's event log to its
 * system log.
 */
#include "exporter/OrvBugApp.h"

#include "framework/core/AppContext.h"

COrvBugApp& COrvBugApp::Instance() {
    static COrvBugApp app;
    return app;
}

bool COrvBugApp::InitInstance() {
    std::call_once(m_once, [this] { fw::Context().eventLog = &m_eventLog; });
    return true;
}
