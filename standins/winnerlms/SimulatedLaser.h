#pragma once

#include "standins/winnerlms/BeamTarget.h"
#include "standins/winnerlms/WinnerStandin.h"

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// The one simulated 6-D laser behind the stand-in's managers: its serial link, identity, readings,
// recording and task states as a script sets them, and the log of every call that reached it.
// Readings no script sets follow the machine the laser's target rides on (CBeamTarget).
// The calls of a manager or task come here; each takes the lock, so a test may read the log while
// a run's worker thread drives the laser.
class CSimulatedLaser : public CWinnerStandin {
public:
    // The stand-in's own error numbers (errorMsg gives their texts).
    enum Error {
        kNoError = 0,
        kPortNotOpened = 1,
        kNoAnswer = 2,
        kConfigUnreadable = 3,
        kNotAConfig = 4,
        kOtherLaser = 5,
        kNoMoreRecords = 6,
        kUnknownTask = 7,
        kNotStrapped = 8,
        kBadArgument = 9,
    };

    CSimulatedLaser() { Reset(); }

    void Reset() override;
    void SetIdentity(const std::string& field, const std::string& text) override;
    void FailCall(const std::string& call, int err) override;
    void SetAlive(int value) override;
    void SetReadings(const std::vector<Reading>& readings) override;
    void SetRecordedReadings(const std::vector<Reading>& readings) override;
    void SetTaskStates(const std::vector<int>& states) override;
    std::vector<std::string> Calls() const override;
    void ClearCalls() override;

    // Logs the call and tells whether it is scripted to fail (its number in err). Calls that
    // need the link fail with kNotStrapped while it is not strapped.
    bool Enter(const std::string& call, const std::string& logged, int& err, bool needsLink = false);
    std::string Identity(const std::string& field) const;
    static std::string ErrorText(int err);

    void Strap(bool strapped);
    int Alive();
    // The counter reads zero where the followed machine is now.
    void ZeroCounter();
    Reading NextReading();
    // Arms a recording of the given number of records with the settings made before.
    void SetNumberExec(unsigned records);
    void StartRecording();
    bool NextRecord(Reading& record, int& err);
    int NextTaskState();

private:
    // The reading the script gives now, or where the machine is; the lock is held.
    Reading Current() const;

    mutable std::mutex m_mutex;
    std::vector<std::string> m_calls;
    std::map<std::string, std::string> m_identity;
    std::map<std::string, int> m_failures;
    bool m_strapped = false;
    int m_alive = 1;
    std::deque<Reading> m_readings;
    // Without a script the reading follows the machine its target rides on.
    bool m_scripted = false;
    CBeamTarget m_target;
    std::vector<Reading> m_recordedScript;
    size_t m_recordCursor = 0; // runs on across recordings
    std::deque<int> m_states;
    unsigned m_numberExec = 0;
    std::vector<Reading> m_recording;
    size_t m_nextRecord = 0;
};
