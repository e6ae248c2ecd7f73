// The simulated Renishaw device library: one PCM card with its laser, held by the library as the
// real one holds its card.

#include "instruments/renishaw/ReniDev.h"
#include "framework/core/StandinMark.h"
#include "standins/renidev/ReniDevSimulation.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>

// Keeps the exported device functions visible from the shared library even when other symbols are
// hidden by default.
#define RENIDEV_EXPORT __attribute__((visibility("default")))

namespace {

// The state of the one simulated card. values holds the named readings the getters return,
// readingText overrides the generated reading, failing names functions that report failure, and
// log collects every call.
struct Device {
    std::map<std::string, double> values;
    std::string readingText;
    std::set<std::string> failing;
    std::string log;
    // A separate copy handed out by ReniDevSim_Log, so later logging does not move the returned
    // buffer.
    std::string logCopy;
    // Flipped by rdvToggleDirectionSense; only the sign of the generated reading depends on it.
    bool negativeSense = false;
};

// A single lock for every exported function; Call, TheDevice and the helpers expect it to be held
// already.
std::mutex& Lock() {
    static std::mutex mutex;
    return mutex;
}

Device MakeDevice() {
    Device d;
    d.values = {{"beam", 31},          {"status", 0},      {"reading", 0},   {"humidity", 50},
                {"airtemp", 20},       {"mattemp1", 20},   {"mattemp2", 20}, {"mattemp3", 20},
                {"pressure", 1013.25}, {"expansion", 11.5}};
    return d;
}

Device& TheDevice() {
    // Built once on first use; ReniDevSim_Reset later replaces it with a fresh MakeDevice result.
    static Device device = MakeDevice();
    return device;
}

// Logs the call; false when the test told the function to fail.
bool Call(const char* function, const std::string& arguments = {}) {
    // Logs before the failure check, so the log records calls that were told to fail as well.
    Device& d = TheDevice();
    d.log += std::string(function) + "(" + arguments + ")\n";
    return d.failing.count(function) == 0;
}

// Numbers in the log and the reading, whatever the program's locale.
std::string Number(double v, int decimals = -1) {
    // Without decimals, to_chars gives the shortest text that reads back to v; with decimals it
    // uses fixed notation. E.g. 11.5 gives "11.5", or "11.500000" with 6 decimals.
    char text[64];
    const auto r = decimals < 0
                       ? std::to_chars(text, text + sizeof text, v)
                       : std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, decimals);
    return std::string(text, r.ptr);
}

int Plain(const char* function, const std::string& arguments = {}) {
    std::lock_guard lock(Lock());
    return Call(function, arguments) ? 1 : 0;
}

// Returns 0, leaving *out untouched, when the function is set to fail or out is null; the call is
// logged either way.
int Value(const char* function, const char* name, double* out) {
    std::lock_guard lock(Lock());
    if (!Call(function) || !out)
        return 0;
    *out = TheDevice().values[name];
    return 1;
}

} // namespace

FW_STANDIN_LIBRARY("simulated Renishaw device library")

extern "C" {

RENIDEV_EXPORT int rdvLoadDevice(const char* module) {
    return Plain("rdvLoadDevice", module ? module : "");
}
RENIDEV_EXPORT int rdvInitialise(void) {
    return Plain("rdvInitialise");
}
RENIDEV_EXPORT int rdvSetEc10Off(void) {
    return Plain("rdvSetEc10Off");
}
RENIDEV_EXPORT int rdvSetEc10On(void) {
    return Plain("rdvSetEc10On");
}
RENIDEV_EXPORT double rdvGetExpansionCoefficient(void) {
    std::lock_guard lock(Lock());
    // The result of Call is not used here, so the coefficient is returned even when this function
    // is set to fail, and only the log shows the call.
    Call("rdvGetExpansionCoefficient");
    return TheDevice().values["expansion"];
}
RENIDEV_EXPORT int rdvSetExpansionCoefficient(double ppmPerDegree) {
    std::lock_guard lock(Lock());
    if (!Call("rdvSetExpansionCoefficient", Number(ppmPerDegree)))
        return 0;
    TheDevice().values["expansion"] = ppmPerDegree;
    return 1;
}
RENIDEV_EXPORT int rdvSetCounterValues(long count) {
    std::lock_guard lock(Lock());
    if (!Call("rdvSetCounterValues", std::to_string(count)))
        return 0;
    // The count becomes the reading value. E.g. 12 gives the generated reading "+12.000000" with a
    // positive sense.
    TheDevice().values["reading"] = double(count);
    return 1;
}
RENIDEV_EXPORT int rdvSetDatum(void) {
    std::lock_guard lock(Lock());
    if (!Call("rdvSetDatum"))
        return 0;
    TheDevice().values["reading"] = 0;
    return 1;
}
RENIDEV_EXPORT int rdvResetBoard(void) {
    return Plain("rdvResetBoard");
}
RENIDEV_EXPORT int rdvGetBeam(void) {
    std::lock_guard lock(Lock());
    Call("rdvGetBeam");
    return int(TheDevice().values["beam"]);
}
RENIDEV_EXPORT unsigned long rdvGetDeviceStatus(void) {
    std::lock_guard lock(Lock());
    Call("rdvGetDeviceStatus");
    return (unsigned long)(TheDevice().values["status"]);
}
RENIDEV_EXPORT int rdvToggleDirectionSense(void) {
    std::lock_guard lock(Lock());
    if (!Call("rdvToggleDirectionSense"))
        return 0;
    TheDevice().negativeSense = !TheDevice().negativeSense;
    return 1;
}
RENIDEV_EXPORT int rdvSetLongTermAveraging(void) {
    return Plain("rdvSetLongTermAveraging");
}
RENIDEV_EXPORT int rdvSetShortTermAveraging(void) {
    return Plain("rdvSetShortTermAveraging");
}
RENIDEV_EXPORT int rdvSetLinearMode(int averaging) {
    return Plain("rdvSetLinearMode", std::to_string(averaging));
}
RENIDEV_EXPORT int rdvSetVelocityMode(int averaging) {
    return Plain("rdvSetVelocityMode", std::to_string(averaging));
}
RENIDEV_EXPORT int rdvSetAngleMode(int averaging) {
    return Plain("rdvSetAngleMode", std::to_string(averaging));
}
RENIDEV_EXPORT int rdvSetStraightMode(int averaging) {
    return Plain("rdvSetStraightMode", std::to_string(averaging));
}
RENIDEV_EXPORT int rdvGetHumidity(double* percent) {
    return Value("rdvGetHumidity", "humidity", percent);
}
RENIDEV_EXPORT int rdvGetAirTemp(double* celsius) {
    return Value("rdvGetAirTemp", "airtemp", celsius);
}
RENIDEV_EXPORT int rdvGetMaterialTemp(int sensor, double* celsius) {
    std::lock_guard lock(Lock());
    // Sensors 1 to 3 select "mattemp1" to "mattemp3"; any other number returns 0 after being
    // logged.
    if (!Call("rdvGetMaterialTemp", std::to_string(sensor)) || !celsius || sensor < 1 || sensor > 3)
        return 0;
    *celsius = TheDevice().values["mattemp" + std::to_string(sensor)];
    return 1;
}
RENIDEV_EXPORT int rdvGetAirPressure(double* millibar) {
    return Value("rdvGetAirPressure", "pressure", millibar);
}
RENIDEV_EXPORT int rdvGetReading(char* text, int size) {
    std::lock_guard lock(Lock());
    Device& d = TheDevice();
    // Returns 0 for a failing call, a null buffer or a non-positive size, after logging the call
    // in each case.
    if (!Call("rdvGetReading") || !text || size <= 0)
        return 0;
    std::string reading = d.readingText;
    // Without a set text, the reading is built from the reading value, negated when the sense is
    // negative: one sign character, '+' for zero or above, then the magnitude with six decimals.
    if (reading.empty()) {
        const double v = d.values["reading"] * (d.negativeSense ? -1.0 : 1.0);
        reading.push_back(v < 0 ? '\xAB' : '+');
        reading += Number(std::fabs(v), 6);
    }
    // snprintf keeps at most size - 1 characters and terminates them. E.g. size 5 with
    // "+12.000000" gives "+12.".
    std::snprintf(text, size_t(size), "%s", reading.c_str());
    return 1;
}

RENIDEV_EXPORT void ReniDevSim_Reset(void) {
    std::lock_guard lock(Lock());
    // Replacing the whole Device also clears the log, the failing set and the reading text.
    TheDevice() = MakeDevice();
}
RENIDEV_EXPORT void ReniDevSim_Set(const char* name, double value) {
    std::lock_guard lock(Lock());
    Device& d = TheDevice();
    // Only names already in values are set, so an unknown name adds no entry.
    if (name && d.values.count(name))
        d.values[name] = value;
}
RENIDEV_EXPORT void ReniDevSim_SetReadingText(const char* text) {
    std::lock_guard lock(Lock());
    TheDevice().readingText = text ? text : "";
}
RENIDEV_EXPORT void ReniDevSim_Fail(const char* function) {
    std::lock_guard lock(Lock());
    // A set, so failing a function twice is the same as once; only ReniDevSim_Reset clears it.
    if (function)
        TheDevice().failing.insert(function);
}
RENIDEV_EXPORT const char* ReniDevSim_Log(void) {
    std::lock_guard lock(Lock());
    // The returned pointer stays valid until the next ReniDevSim_Log or ReniDevSim_Reset replaces
    // logCopy.
    TheDevice().logCopy = TheDevice().log;
    return TheDevice().logCopy.c_str();
}
}
