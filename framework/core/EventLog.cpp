/*
 * Two EventLog writers: one sends entries to syslog with a priority taken from the entry type, and
 * the other appends them to a mutex-guarded list for tests.
 */
#include "framework/core/EventLog.h"

#include <syslog.h>

namespace fw {

SyslogEventLog::SyslogEventLog() { openlog("Orvane", LOG_PID, LOG_USER); }

SyslogEventLog::~SyslogEventLog() { closelog(); }

void SyslogEventLog::Write(const std::string& text, uint16_t type, uint32_t eventId) {
    // Information, and any type not listed below, stays at LOG_INFO.
    int priority = LOG_INFO;
    if (type == kEventError || type == kEventAuditFailure)
        priority = LOG_ERR;
    else if (type == kEventWarning)
        priority = LOG_WARNING;
    else if (type == kEventAuditSuccess)
        priority = LOG_NOTICE;
    // The text goes in as an argument, never as the format.
    syslog(priority, "[type %u, id %u] %s", unsigned(type), unsigned(eventId), text.c_str());
}

void CaptureEventLog::Write(const std::string& text, uint16_t type, uint32_t eventId) {
    std::lock_guard lock(m_mutex);
    m_entries.push_back({text, type, eventId});
}

std::vector<CaptureEventLog::Entry> CaptureEventLog::Entries() const {
    std::lock_guard lock(m_mutex);
    // Returns a copy taken under the lock, so the caller can read it while other threads go on
    // writing.
    return m_entries;
}

void CaptureEventLog::Clear() {
    std::lock_guard lock(m_mutex);
    m_entries.clear();
}

} // namespace fw
