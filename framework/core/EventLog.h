#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace fw {

// Entry types of the application event log.
enum EventType : uint16_t {
    kEventError = 1,
    kEventWarning = 2,
    kEventInformation = 4,
    kEventAuditSuccess = 8,
    kEventAuditFailure = 16,
};

// The application's event log (source "Orvane"): milestones of start-up and of the exports.
class EventLog {
public:
    virtual ~EventLog() = default;
    virtual void Write(const std::string& text, uint16_t type, uint32_t eventId) = 0;

    // A trace is written twice: a plain information entry, then an audit-success entry with id 100.
    void Trace(const std::string& text) {
        Write(text, kEventInformation, 0);
        Write(text, kEventAuditSuccess, 100);
    }
};

// Writes to the system log under the ident "Orvane".
class SyslogEventLog : public EventLog {
public:
    SyslogEventLog();
    ~SyslogEventLog() override;
    void Write(const std::string& text, uint16_t type, uint32_t eventId) override;
};

// Keeps every entry in memory, for tests.
class CaptureEventLog : public EventLog {
public:
    struct Entry {
        std::string text;
        uint16_t type;
        uint32_t eventId;
        bool operator==(const Entry&) const = default;
    };

    void Write(const std::string& text, uint16_t type, uint32_t eventId) override;
    std::vector<Entry> Entries() const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
};

// Drops every entry.
class NullEventLog : public EventLog {
public:
    void Write(const std::string&, uint16_t, uint32_t) override {}
};

} // namespace fw
