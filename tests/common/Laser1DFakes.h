/*
 * FakeLaser answers from public fields that a test sets. Every setter and reset goes through
 * Record, which logs the call and, when setResult signals failure, stores an error cause. Applied
 * stores the new value only on success, so a refused setter leaves what the getters report
 * unchanged. WaitCmm reports busy for a set number of status polls after each move and records the
 * commands of an alignment. RecordingDisplay keeps whatever the monitor shows it, so a test can
 * read it back.
 */
#pragma once

// A scripted 1-D laser and a recording display for the monitor's tests.

#include "framework/core/Format.h"
#include "instruments/ResultCodes.h"
#include "tests/instruments/TestDevices.h"
#include "views/Laser1DDisplay.h"

#include <array>
#include <string>
#include <vector>

namespace laser1d_test {

class FakeLaser : public testdev::StubLaser<CLaser1D> {
public:
    // What the laser reports and what its setters answer.
    enMeasMode mode = MEAS_MODE_LINEAR;
    enUnits units = UNITS_METRIC;
    enFilterIFM filter = FILTER_NONE;
    enDirSense sense = DIR_SENSE_POSITIVE;
    // GetEnvMode always reports manual and returns this result, so a test can make reading the
    // mode fail.
    int envModeResult = instr::kSuccess;
    int setResult = instr::kSuccess;
    double value = 0.0;
    enStatusIFM status = STATUS_IFM_NORMAL;
    std::string statusText;
    int humidity = 45;
    double airTemperature = 20.123, pressure = 760.04, material = 21.456, coeff = 11.5;
    std::vector<std::string> calls; // the setters and resets, in order

    int Connect() override {
        m_connected = true;
        return instr::kSuccess;
    }
    int Initialize() override {
        m_initialized = true;
        return instr::kSuccess;
    }
    int Capture(unsigned) override { return instr::kSuccess; }
    int GetEnvMode(enEnvMode& m) override {
        m = ENV_MODE_MANUAL;
        return envModeResult;
    }
    int GetEnvData(int& h, double& t, double& m1, double& m2, double& m3, double& p) override {
        // The last two material values are always zero, whatever the fields hold.
        h = humidity, t = airTemperature, m1 = material, m2 = m3 = 0.0, p = pressure;
        return instr::kSuccess;
    }
    int GetExpCoeff(double& c) override {
        c = coeff;
        return instr::kSuccess;
    }
    int GetIntensityIFM(int& i) override {
        i = 77;
        return instr::kSuccess;
    }
    int GetRangeIFM(enSensorRange& r) override {
        r = SENSOR_IN_RANGE;
        return instr::kSuccess;
    }
    int GetStatusIFM(std::string& text, enStatusIFM& s) override {
        text = statusText, s = status;
        return instr::kSuccess;
    }
    int GetValueIFM(double& v) override {
        v = value;
        return instr::kSuccess;
    }
    // Resets are logged and their result comes from Record, which never fails a reset.
    int Reset(enResetType t) override { return Record("Reset(" + std::to_string(t) + ")"); }
    int SetMeasurementMode(enMeasMode m) override {
        return Applied(Record("SetMeasurementMode(" + std::to_string(m) + ")"), mode, m);
    }
    int GetMeasurementMode(enMeasMode& m) override { return Get(m, mode); }
    int SetUnits(enUnits u) override {
        return Applied(Record("SetUnits(" + std::to_string(u) + ")"), units, u);
    }
    int GetUnits(enUnits& u) override { return Get(u, units); }
    int SetFilter(enFilterIFM f) override {
        return Applied(Record("SetFilter(" + std::to_string(f) + ")"), filter, f);
    }
    int GetFilter(enFilterIFM& f) override { return Get(f, filter); }
    int SetDirSense(enDirSense d) override {
        return Applied(Record("SetDirSense(" + std::to_string(d) + ")"), sense, d);
    }
    int GetDirSense(enDirSense& d) override { return Get(d, sense); }
    int SetEnvMode(enEnvMode m) override { return Record("SetEnvMode(" + std::to_string(m) + ")"); }
    // SetExpCoeff bypasses Record, so it is logged without arguments, always succeeds and never
    // stores an error cause.
    int SetExpCoeff(double c) override {
        calls.push_back("SetExpCoeff");
        coeff = c;
        return instr::kSuccess;
    }
    // From now on the laser answers through a stand-in of its maker's library.
    void AnswerThroughStandin() { m_throughStandin = true; }

private:
    // The error cause is set even for a reset, but the rfind prefix test returns success for any
    // call that starts with "Reset".
    int Record(const std::string& call) {
        calls.push_back(call);
        if (setResult != instr::kSuccess)
            m_errorCause = "The laser refused " + call;
        return call.rfind("Reset", 0) == 0 ? instr::kSuccess : setResult;
    }
    // On failure the field keeps its old value, which the matching getter then reports.
    template <class T> int Applied(int result, T& field, T v) {
        if (result == instr::kSuccess)
            field = v;
        return result;
    }
    template <class T> static int Get(T& out, T v) {
        out = v;
        return instr::kSuccess;
    }
};

// A simulated CMM that stays busy for a number of status polls after each move and records the
// commands of an alignment.
class WaitCmm : public testdev::ScriptedCmm {
public:
    using CProtocolOffline::MoveTo;
    int busyPolls = 0;
    bool stuck = false; // the machine does not go where it is sent
    int statusPolls = 0;
    std::string failParameter; // SetParameter of this name fails
    std::vector<std::string> calls;

    enCMMStatus MoveTo(float x, float y, float z, float w, int queue) override {
        calls.push_back(fw::Format("MoveTo(%.1f,%.1f,%.1f,%d)", x, y, z, queue));
        // Each move restarts the count; with busyPolls 2, the next two GetStatus calls report busy
        // and the third reports ready.
        m_busy = busyPolls;
        // When stuck, the move is reported as done, but the base class never moves, so the
        // position stays where it was.
        return stuck ? CMM_READY : CProtocolOffline::MoveTo(x, y, z, w, queue);
    }
    enCMMStatus GetStatus(int) override {
        ++statusPolls;
        if (m_busy > 0) {
            --m_busy;
            return CMM_BUSY;
        }
        return CMM_READY;
    }
    enCMMStatus SetEStopState(int on, const std::string& text) override {
        calls.push_back(fw::Format("EStop(%d,%s)", on, text.c_str()));
        return CMM_READY;
    }
    enCMMStatus SetupPerMaxVel(const tagCMMAXES& p) override {
        calls.push_back(fw::Format("Vel(%g,%g,%g,%g)", p.x, p.y, p.z, p.w));
        return CMM_READY;
    }
    enCMMStatus SetupPerMaxAccel(const tagCMMAXES& p) override {
        calls.push_back(fw::Format("Accel(%g,%g,%g,%g)", p.x, p.y, p.z, p.w));
        return CMM_READY;
    }
    enCMMStatus GetParameter(const std::string& name, std::string& value) override {
        // Only the parameter "Same" reads as "1"; every other name reads as "0".
        value = name == "Same" ? "1" : "0";
        return CMM_READY;
    }
    enCMMStatus SetParameter(const std::string& name, const std::string& value) override {
        calls.push_back("Set(" + name + "=" + value + ")");
        // The call is recorded even when it then fails.
        return name == failParameter ? CMM_ERROR : CMM_READY;
    }

private:
    int m_busy = 0;
};

class RecordingDisplay : public CLaser1DDisplay {
public:
    void SetEnvironment(const std::array<std::string, 5>& t) override { env = t; }
    void SetEnvironmentTitle(const std::string& t) override { envTitle = t; }
    void SetIntensity(int p) override { intensity = p; }
    void SetReading(double v, bool ok) override {
        reading = v, valid = ok;
        // A new reading clears any error text, so a later SetErrorText is needed to show an error
        // again.
        errorText.clear();
    }
    void SetErrorText(const std::string& t) override { errorText = t; }
    void SetStatusText(const std::string& t) override { status = t; }
    void SetupGauge(const Gauge& g) override { gauge = g; }
    void ButtonsChanged() override { ++buttonChanges; }
    void InfoAreaChanged() override {}
    void UpdateCommLog() override { ++commLogUpdates; }

    std::array<std::string, 5> env;
    std::string envTitle;
    // -1 means the monitor has not set an intensity yet.
    int intensity = -1;
    double reading = 0.0;
    bool valid = false;
    std::string errorText, status;
    Gauge gauge;
    int buttonChanges = 0, commLogUpdates = 0;
};

} // namespace laser1d_test
