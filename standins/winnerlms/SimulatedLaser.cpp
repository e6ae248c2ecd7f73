/*
 * Keeps all state of the simulated laser behind one mutex, which every public method locks;
 * Current runs only with the lock already held. Enter is the gate for each driver call: it logs
 * the call, applies scripted failures and checks the link. Readings come from a queue that keeps
 * its last element, or from the beam target when unscripted. StartRecording fills a batch sized by
 * SetNumberExec, which NextRecord hands out one by one, and schedules the states the task poll
 * sees.
 */
#include "standins/winnerlms/SimulatedLaser.h"

#include <cstdio>

namespace {

// Task states: 1 idle, 2 idle with a complete recording, 3 armed, 4 recording, 5 failed,
// 6 aborted.
constexpr int kIdle = 1;
// Only these states are produced here; the others appear only through SetTaskStates.
constexpr int kComplete = 2;
constexpr int kRecording = 4;

// A log of a long run stays bounded; the oldest half goes.
constexpr size_t kMaxCalls = 200000;

} // namespace

// Restores the full default state, including the counter's zero and a recording count of 0. After
// a reset, a started recording stores nothing until SetNumberExec sets a count.
void CSimulatedLaser::Reset() {
    std::lock_guard lock(m_mutex);
    m_calls.clear();
    m_identity = {
        {"WinnerDriverObject", "windrv32 (simulated)"},
        {"WinnerDriverRevision", "1.0"},
        {"WinnerDriverPlatform", "Linux"},
        {"WinnerApiObject", "WinnerAPI (simulated)"},
        {"WinnerApiRevision", "1.0"},
        {"WinnerApiRelease", "2026"},
        {"Name", "6D"},
        {"ProductDescription", "6-D Laser System (simulated)"},
        {"ManufacturerId", "Simulation"},
        {"SensorType", "6D-S"},
        {"ModelNumber", "6D-SIM"},
        {"LicenseOwner", "Orvane"},
        {"SerialNumber", "SIM6D-0001"},
        {"MonthOfManufacture", "January"},
        {"YearOfManufacture", "2020"},
    };
    m_failures.clear();
    m_strapped = false;
    m_alive = 1;
    // One unscripted default reading, so element 1 follows the machine.
    m_readings = {WinnerDefaultReading()};
    m_scripted = false;
    m_target.Reset();
    m_recordedScript.clear();
    m_recordCursor = 0;
    m_states = {kIdle};
    m_numberExec = 0;
    m_recording.clear();
    m_nextRecord = 0;
}

void CSimulatedLaser::SetIdentity(const std::string& field, const std::string& text) {
    std::lock_guard lock(m_mutex);
    m_identity[field] = text;
}

void CSimulatedLaser::FailCall(const std::string& call, int err) {
    std::lock_guard lock(m_mutex);
    // Error 0 removes the entry, so the call succeeds again.
    if (err == 0)
        m_failures.erase(call);
    else
        m_failures[call] = err;
}

void CSimulatedLaser::SetAlive(int value) {
    std::lock_guard lock(m_mutex);
    m_alive = value;
}

void CSimulatedLaser::SetReadings(const std::vector<Reading>& readings) {
    std::lock_guard lock(m_mutex);
    m_readings.assign(readings.begin(), readings.end());
    // An empty list goes back to the default reading that follows the machine, never to an empty
    // queue.
    m_scripted = !m_readings.empty();
    if (m_readings.empty())
        m_readings.push_back(WinnerDefaultReading());
}

void CSimulatedLaser::SetRecordedReadings(const std::vector<Reading>& readings) {
    std::lock_guard lock(m_mutex);
    m_recordedScript = readings;
    // A new script restarts at its first reading for the next recording.
    m_recordCursor = 0;
}

void CSimulatedLaser::SetTaskStates(const std::vector<int>& states) {
    std::lock_guard lock(m_mutex);
    m_states.assign(states.begin(), states.end());
    // The queue is never empty, so NextTaskState can always read its front.
    if (m_states.empty())
        m_states.push_back(kIdle);
}

std::vector<std::string> CSimulatedLaser::Calls() const {
    std::lock_guard lock(m_mutex);
    return m_calls;
}

void CSimulatedLaser::ClearCalls() {
    std::lock_guard lock(m_mutex);
    m_calls.clear();
}

bool CSimulatedLaser::Enter(const std::string& call, const std::string& logged, int& err, bool needsLink) {
    std::lock_guard lock(m_mutex);
    if (m_calls.size() >= kMaxCalls)
        m_calls.erase(m_calls.begin(), m_calls.begin() + kMaxCalls / 2);
    m_calls.push_back(logged);
    err = kNoError;
    // A scripted failure wins over the link check. On success err is left at kNoError.
    auto failure = m_failures.find(call);
    if (failure != m_failures.end()) {
        err = failure->second;
        return false;
    }
    // Even a call that fails here has already been logged.
    if (needsLink && !m_strapped) {
        err = kNotStrapped;
        return false;
    }
    return true;
}

std::string CSimulatedLaser::Identity(const std::string& field) const {
    std::lock_guard lock(m_mutex);
    auto it = m_identity.find(field);
    // An unknown field gives an empty text.
    return it == m_identity.end() ? std::string() : it->second;
}

std::string CSimulatedLaser::ErrorText(int err) {
    switch (err) {
    case kNoError:
        return "No error.";
    case kPortNotOpened:
        return "The serial port could not be opened.";
    case kNoAnswer:
        return "The laser does not answer.";
    case kConfigUnreadable:
        return "The configuration file could not be read.";
    case kNotAConfig:
        return "The file is not a laser configuration.";
    case kOtherLaser:
        return "The configuration belongs to another laser.";
    case kNoMoreRecords:
        return "No more recorded readings.";
    case kUnknownTask:
        return "The task is not known.";
    case kNotStrapped:
        return "The laser is not strapped to a port.";
    case kBadArgument:
        return "An argument is out of range.";
    default: {
        char text[48];
        std::snprintf(text, sizeof text, "Winner error %d.", err);
        return text;
    }
    }
}

void CSimulatedLaser::Strap(bool strapped) {
    std::lock_guard lock(m_mutex);
    m_strapped = strapped;
}

int CSimulatedLaser::Alive() {
    std::lock_guard lock(m_mutex);
    // Answers 0 while unstrapped, whatever SetAlive set.
    return m_strapped ? m_alive : 0;
}

void CSimulatedLaser::ZeroCounter() {
    std::lock_guard lock(m_mutex);
    m_target.Zero();
}

CWinnerStandin::Reading CSimulatedLaser::NextReading() {
    std::lock_guard lock(m_mutex);
    const Reading r = Current();
    if (m_readings.size() > 1)
        m_readings.pop_front();
    return r;
}

CWinnerStandin::Reading CSimulatedLaser::Current() const {
    Reading r = m_readings.front();
    // Only element 1 is replaced by the beam distance. If the target follows no machine, element 1
    // keeps the default reading's value.
    if (!m_scripted)
        m_target.Distance(r[1]);
    return r;
}

void CSimulatedLaser::SetNumberExec(unsigned records) {
    std::lock_guard lock(m_mutex);
    m_numberExec = records;
}

void CSimulatedLaser::StartRecording() {
    std::lock_guard lock(m_mutex);
    m_recording.clear();
    // The machine stands still while the laser records.
    const Reading current = Current();
    // Each record either copies the same current reading or takes the next scripted one. The
    // script cursor wraps and runs on across recordings: with 3 scripted readings, two recordings
    // of 2 store r0, r1 and then r2, r0.
    for (unsigned i = 0; i < m_numberExec; ++i) {
        if (m_recordedScript.empty()) {
            m_recording.push_back(current);
        } else {
            m_recording.push_back(m_recordedScript[m_recordCursor]);
            m_recordCursor = (m_recordCursor + 1) % m_recordedScript.size();
        }
    }
    m_nextRecord = 0;
    // Schedules "recording" then "complete" only when the states are a single idle value; a
    // scripted list of several states is left alone. The queue then ends at complete, so a later
    // start qualifies again.
    if (m_states.size() == 1 && (m_states.front() == kIdle || m_states.front() == kComplete))
        m_states = {kRecording, kComplete};
}

bool CSimulatedLaser::NextRecord(Reading& record, int& err) {
    std::lock_guard lock(m_mutex);
    // Each record is handed out once. Past the end, calls fail with kNoMoreRecords until the next
    // StartRecording.
    if (m_nextRecord >= m_recording.size()) {
        err = kNoMoreRecords;
        return false;
    }
    record = m_recording[m_nextRecord++];
    return true;
}

int CSimulatedLaser::NextTaskState() {
    std::lock_guard lock(m_mutex);
    const int state = m_states.front();
    // The last state repeats for every later poll.
    if (m_states.size() > 1)
        m_states.pop_front();
    return state;
}
