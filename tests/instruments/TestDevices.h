#pragma once

#include "cmm/offline/ProtocolOffline.h"
#include "instruments/HWInterfaceString.h"
#include "instruments/Laser1D.h"
#include "instruments/LevelCtrl.h"
#include "instruments/ResultCodes.h"

#include <string>
#include <vector>

namespace testdev {

// A simulated CMM whose position read can be made to fail with an error in its list.
class ScriptedCmm : public CProtocolOffline {
public:
    using CProtocolOffline::GetPosition;
    enCMMStatus GetPosition(tagCMMPOS& position) override {
        ++positionReads;
        if (failPositionAt >= 0 && positionReads > failPositionAt) {
            AddError(lineLost ? "Input/output error" : "Position read timed out");
            return lineLost ? CMM_COMM_ERROR : CMM_COMM_WARNING;
        }
        return CProtocolOffline::GetPosition(position);
    }
    int failPositionAt = -1; // reads that succeed before the failures start; -1 never fails
    bool lineLost = false;   // the failures are a lost line, not a time-out
    int positionReads = 0;
};

// What a laser gives back now: the value and the environment of its last good capture.
struct LaserReadBack {
    double value = 0;
    int humidity = 0;
    double air = 0, m1 = 0, m2 = 0, m3 = 0, pressure = 0;
};

inline LaserReadBack ReadBack(CLaser& laser) {
    LaserReadBack r;
    laser.GetValueIFM(r.value);
    laser.GetEnvData(r.humidity, r.air, r.m1, r.m2, r.m3, r.pressure);
    return r;
}

// Every operation of a laser answered without a device; the scripted lasers replace the few a
// test looks at.
template <class Base> class StubLaser : public Base {
public:
    std::string GetSupportedHWInterfaces() override { return "RS232:COM=#"; }
    int Connect() override { return instr::kSuccess; }
    int Disconnect() override { return instr::kSuccess; }
    int Initialize() override { return instr::kSuccess; }
    int SetUnits(enUnits) override { return instr::kErrNotSupported; }
    int GetUnits(enUnits&) override { return instr::kErrNotSupported; }
    int ParseHWInterfaceString(const std::string&, std::string&) override { return instr::kSuccess; }
    int Capture(unsigned) override { return instr::kSuccess; }
    int SetEnvMode(enEnvMode) override { return instr::kErrNotSupported; }
    int SetEnvDataManual(int, double, double, double) override { return instr::kErrNotSupported; }
    int GetEnvMode(enEnvMode&) override { return instr::kErrNotSupported; }
    int GetEnvData(int&, double&, double&, double&, double&, double&) override {
        return instr::kErrNotSupported;
    }
    int GetExpCoeff(double&) override { return instr::kErrNotSupported; }
    int SetExpCoeff(double) override { return instr::kErrNotSupported; }
    int GetDeadPathIFM(double&) override { return instr::kErrNotSupported; }
    int SetDeadPathIFM(double) override { return instr::kErrNotSupported; }
    int SetPresetIFM(double) override { return instr::kErrNotSupported; }
    int Reset(enResetType) override { return instr::kErrNotSupported; }
    int GetIntensityIFM(int&) override { return instr::kErrNotSupported; }
    int GetRangeIFM(enSensorRange&) override { return instr::kErrNotSupported; }
    int GetStatusIFM(std::string&, enStatusIFM&) override { return instr::kErrNotSupported; }
    int GetValueIFM(double&) override { return instr::kErrNotSupported; }
    int SetDirSense(enDirSense) override { return instr::kErrNotSupported; }
    int GetDirSense(enDirSense&) override { return instr::kErrNotSupported; }
    int SetFilter(enFilterIFM) override { return instr::kErrNotSupported; }
    int GetFilter(enFilterIFM&) override { return instr::kErrNotSupported; }
    int SetMeasurementMode(enMeasMode) override { return instr::kErrNotSupported; }
    int GetMeasurementMode(enMeasMode&) override { return instr::kErrNotSupported; }
};

// A 1-D laser whose readings come from a script, repeated from the start when it runs out.
class ScriptedLaser1D : public StubLaser<CLaser1D> {
public:
    std::vector<double> readings{0.0};
    enStatusIFM status = STATUS_IFM_NORMAL;
    std::string statusText;
    int captureResult = instr::kSuccess;
    int captures = 0;
    int statusQueries = 0;

    int Capture(unsigned flags) override {
        if (flags != CAPTURE_VALUE)
            return instr::kErrArgument;
        if (captureResult != instr::kSuccess)
            return captureResult;
        m_value = readings[size_t(captures) % readings.size()];
        ++captures;
        return instr::kSuccess;
    }
    int GetValueIFM(double& value) override {
        value = m_value;
        return instr::kSuccess;
    }
    int GetStatusIFM(std::string& text, enStatusIFM& s) override {
        ++statusQueries;
        text = statusText;
        s = status;
        return instr::kSuccess;
    }

    // A test driver for the interface-string rules: the serial form of the RS-232 drivers.
    int ParseHWInterfaceString(const std::string& hw, std::string& kind) override {
        return CHWInterfaceString::ParseSerial(hw, kind, portName);
    }
    std::string HWInterface() const { return m_hwInterface; }
    void SetCalDate(std::chrono::system_clock::time_point t) { m_calDate = t; }
    std::string portName;

    // The capture-interval wait of the laser base.
    void WaitBeforeCapture(uint64_t minIntervalMs) {
        m_minCaptureIntervalMs = minIntervalMs;
        WaitForCaptureInterval();
    }

private:
    double m_value = 0.0;
};

// A level whose readings come from a script; a reading at failAt fails with an error text.
class ScriptedLevel : public CLevelCtrl {
public:
    std::vector<double> readings{0.0};
    int failAt = -1;
    int reads = 0;

    int GetValueIFM(double& value) override {
        if (reads == failAt) {
            ReportError("No Response");
            return instr::kErrNoReply;
        }
        value = readings[size_t(reads) % readings.size()];
        ++reads;
        return instr::kSuccess;
    }

    std::string GetSupportedHWInterfaces() override { return "RS232:COM=#"; }
    int Connect() override { return instr::kSuccess; }
    int Disconnect() override { return 9; }
    int Initialize() override { return 0; }
    int SetUnits(enUnits) override { return instr::kSuccess; }
    int GetUnits(enUnits&) override { return instr::kSuccess; }
    int ParseHWInterfaceString(const std::string& hw, std::string& kind) override {
        std::string port;
        return CHWInterfaceString::ParseSerial(hw, kind, port);
    }
    int Reset() override { return instr::kSuccess; }
    void regWndNotify(fw::MessageSink*) override {}
    int GetStatus(int) override { return 0; }
    int SetDirSense(enDirSense) override { return instr::kSuccess; }
    int GetDirSense(enDirSense&) override { return instr::kSuccess; }
};

} // namespace testdev
