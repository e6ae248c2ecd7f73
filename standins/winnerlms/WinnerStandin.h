#pragma once

#include <array>
#include <string>
#include <vector>

// What a test or a demonstration uses to script the simulated 6-D laser of the WinnerLMS stand-in
// and to read the calls the driver made. It is reached through the library's entry point
// "WinnerStandin" (a CWinnerStandin* with no arguments). All managers of the library talk to
// this one simulated laser.
class CWinnerStandin {
public:
    using Reading = std::array<double, 24>;

    // Back to a laser that answers everything: the default identity, a steady default reading,
    // idle task states, no failures and an empty call log.
    virtual void Reset() = 0;
    // An identity text, by the getter's name without "get" ("SerialNumber", "ModelNumber",
    // "WinnerApiObject" ...).
    virtual void SetIdentity(const std::string& field, const std::string& text) = 0;
    // The named call ("strap", "taskEnvironment", "createSimTask", "DRretrieveRecord" ...) fails
    // with the error number from now on; 0 lets it succeed again.
    virtual void FailCall(const std::string& call, int err) = 0;
    // What alive() answers while the link is strapped (0: the laser does not answer).
    virtual void SetAlive(int value) = 0;
    // The readings MONgetData gives, one per call; the last one repeats.
    virtual void SetReadings(const std::vector<Reading>& readings) = 0;
    // The readings recordings store, in order across recordings and repeated from the start; none
    // scripted: a recording stores the current reading.
    virtual void SetRecordedReadings(const std::vector<Reading>& readings) = 0;
    // The states MONgetTaskStatus gives, one per call; the last one repeats. A start from an idle
    // state (1 or 2) runs the recording: one poll 4 (recording), then 2 (recording complete).
    virtual void SetTaskStates(const std::vector<int>& states) = 0;
    // Every call that reached the library, in order, as "strap(\"COM3\", 115200, 8, 1, 2)".
    virtual std::vector<std::string> Calls() const = 0;
    virtual void ClearCalls() = 0;

protected:
    ~CWinnerStandin() = default;
};

// A reading of a laser at rest in range: full signals, 20 degrees, 760 mmHg, 50 % humidity.
inline CWinnerStandin::Reading WinnerDefaultReading() {
    CWinnerStandin::Reading r{};
    r[7] = 0.9;   // beam intensity
    r[8] = 0.9;   // signal of A and B
    r[9] = 0.9;   // signal of XX and YY
    r[10] = 20.0; // air temperature
    r[11] = 760.0;
    r[12] = 50.0;
    r[13] = 20.0;
    return r;
}

extern "C" {
using WinnerStandinFn = CWinnerStandin* (*)();
}
inline constexpr const char* kWinnerStandinEntry = "WinnerStandin";
