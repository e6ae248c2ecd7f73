#pragma once

#include "cmm/CMMCtrl.h"
#include "framework/core/ManualResetEvent.h"
#include "instruments/Laser6D.h"
#include "tests/instruments/TestDevices.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace runfakes {

// Who did what, in order, across threads: the driver hand-over is checked against it.
class CallTrace {
public:
    void Add(const std::string& what) {
        std::lock_guard lock(m_mutex);
        const bool onMain = std::this_thread::get_id() == m_main;
        m_calls.push_back((onMain ? "ui:" : "worker:") + what);
    }
    std::vector<std::string> Calls() const {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }

private:
    mutable std::mutex m_mutex;
    std::thread::id m_main = std::this_thread::get_id();
    std::vector<std::string> m_calls;
};

// A machine that is always ready and answers every operation at once; it is not the offline
// CMM, so the runs treat it as a real controller.
class StubCmm : public CCMMCtrl {
public:
    using CCMMCtrl::GetPosition;
    using CCMMCtrl::MoveTo;

    enCMMStatus Connect(unsigned port) override {
        m_connectedPort = port ? port : 1;
        return CMM_ONLINE;
    }
    enCMMStatus Disconnect() override {
        m_connectedPort = 0;
        return CMM_OFFLINE;
    }
    enCMMStatus Initialize() override { return CMM_READY; }
    enCMMStatus Reset() override { return CMM_READY; }
    void regWndNotify(fw::MessageSink*) override {}
    std::string GetCmmType() override { return "Stub"; }
    std::string GetCmmSerialNo() override { return "SN1"; }
    enCMMStatus SetCmmSerialNo(const std::string&) override { return CMM_READY; }
    std::string GetCmmManufacturer() override { return "Stub"; }
    std::string GetCmmDriverVersion() override { return "1"; }
    std::string GetCmmDriverReleaseDate() override { return "1"; }
    std::string GetFirmwareVersion() override { return "1"; }
    std::string GetFirmwareType() override { return "1"; }
    std::string GetFirmwareReleaseDate() override { return "1"; }
    std::string GetFirmwarePartNumber() override { return "1"; }
    int ThreadSafe() override { return 1; }
    int IsManual() override { return 0; }
    enCMMStatus GetLimits(tagCMMLIMITS&, enLimitsType) override { return CMM_READY; }
    enCMMStatus SetLimits(const tagCMMLIMITS&, enLimitsType) override { return CMM_READY; }
    enCMMStatus SetParameter(const std::string&, const std::string&) override { return CMM_READY; }
    enCMMStatus GetParameter(const std::string&, std::string&) override { return CMM_READY; }
    enCMMStatus GetStatus(int) override { return CMM_READY; }
    enCMMStatus GetEStopState(int& inEStop) override {
        inEStop = 0;
        return CMM_READY;
    }
    enCMMStatus SetEStopState(int, const std::string&) override { return CMM_READY; }
    enCMMStatus GetHomedStatus(enHWStatusHomed& homed) override {
        homed = HOMED;
        return CMM_READY;
    }
    enCMMStatus Home(int, int) override { return CMM_READY; }
    enCMMStatus GetMoveParam(tagMOVEPARAM&) override { return CMM_READY; }
    enCMMStatus SetupPerMaxVel(const tagCMMAXES&) override { return CMM_READY; }
    enCMMStatus SetupPerMaxAccel(const tagCMMAXES&) override { return CMM_READY; }
    enCMMStatus GetAccel(tagCMMAXES&) override { return CMM_READY; }
    enCMMStatus MoveTo(float x, float y, float z, float w, int) override {
        m_position = {x, y, z, w};
        return CMM_BUSY;
    }
    enCMMStatus MoveBy(float dx, float dy, float dz, float dw, int) override {
        m_position.x += dx;
        m_position.y += dy;
        m_position.z += dz;
        m_position.w += dw;
        return CMM_BUSY;
    }
    enCMMStatus GetPosition(tagCMMPOS& position) override {
        position = tagCMMPOS{};
        position.x = m_position.x;
        position.y = m_position.y;
        position.z = m_position.z;
        return CMM_READY;
    }
    enCMMStatus SetupProbePin(const tagPROBEPIN&) override { return CMM_READY; }
    enCMMStatus GetProbePin(tagPROBEPIN&) override { return CMM_READY; }
    enCMMStatus GetTempComp(enTempCompType& type) override {
        type = TEMPCOMP_NONE;
        return CMM_READY;
    }
    enCMMStatus CheckAllSensors(std::array<int, 32>&, int& count, std::string&) override {
        count = 0;
        return CMM_READY;
    }
    enCMMStatus GetTempCompEnabled(int& enabled) override {
        enabled = 0;
        return CMM_READY;
    }
    enCMMStatus SetTempCompEnabled(int) override { return CMM_READY; }
    enCMMStatus GetAllTemps(std::array<double, 32>& temps) override {
        temps.fill(20.0);
        return CMM_READY;
    }
    enCMMStatus GetVolComp(int& enabled) override {
        enabled = 0;
        return CMM_READY;
    }
    enCMMStatus SetVolComp(int) override { return CMM_READY; }
    enCMMStatus GetMaxVel(float&, float&, float&, float&, float&, float&) override { return CMM_READY; }
    enCMMStatus GetMaxAccel(float&, float&, float&, float&, float&, float&) override { return CMM_READY; }

protected:
    tagCMMAXES m_position;
};

// A CMM whose moves, status, emergency stop, set-up results and position reads follow a script,
// with a record of the calls the runs make.
class RunCmm : public StubCmm {
public:
    using CCMMCtrl::GetPosition;
    using CCMMCtrl::MoveTo;

    int threadSafe = 1;
    int manual = 0;
    int tempCompEnabled = 0;
    int failTempCompReads = 0; // reads of whether it compensates that time out (-1: every one)
    int failMoveAt = -1;       // this absolute move (0-based) is refused with an error
    // This absolute move (0-based) is taken as a command and refused afterwards, as a controller
    // that answers a move only after taking it does: the machine stays ready where it stood, and
    // the refusal is in the error list.
    int refuseMoveLaterAt = -1;
    bool refuseRelativeMovesLater = false; // the same for every relative move (the hysteresis move)
    std::set<int> failConnects;            // Connect calls (0-based) that fail
    int busyFromMove = -1;                 // from this absolute move on the CMM stays busy
    int failPositionAt = -1;               // this position read (0-based) and every later one fails
    bool lineLost = false;                 // those failures are a lost line, not a refusal or a time-out
    std::set<int> estopAtCheck;            // GetEStopState calls (0-based) that find the machine stopped
    std::set<int> failEStopAt;             // GetEStopState calls (0-based) that time out
    std::deque<enCMMStatus> statusScript;  // answers of GetStatus(0) before it answers ready
    float jitter = 0.0f;                   // added to X with alternating sign on every position read
    enCMMStatus velocityResult = CMM_READY;
    enCMMStatus accelResult = CMM_READY;
    enCMMStatus tempCompResult = CMM_READY;
    std::set<int> deadTempChannels;                // temperature channels (1 to 32) that do not answer
    std::map<int, double> impossibleTemps;         // channels a careless driver hands over as read
    std::map<std::string, std::string> parameters; // the controller's values; a missing key fails to read
    CallTrace* trace = nullptr;

    std::vector<tagCMMAXES> moves;
    std::vector<tagCMMAXES> relativeMoves;
    std::vector<tagCMMAXES> velocities;
    std::vector<tagCMMAXES> accelerations;
    std::vector<std::pair<std::string, std::string>> parametersSet;
    std::vector<int> tempCompSet;
    int statusPolls = 0;
    int positionReads = 0;
    int estopChecks = 0;
    int connects = 0;

    void PlaceAt(float x, float y, float z) { m_position = {x, y, z}; }

    int ThreadSafe() override { return threadSafe; }
    int IsManual() override { return manual; }
    enCMMStatus Connect(unsigned port) override {
        Trace("cmm.Connect(" + std::to_string(port) + ")");
        if (failConnects.count(connects++)) {
            AddError("Ventrix does not answer");
            return CMM_OFFLINE;
        }
        return StubCmm::Connect(port);
    }
    enCMMStatus Disconnect() override {
        Trace("cmm.Disconnect");
        return StubCmm::Disconnect();
    }
    enCMMStatus MoveTo(float x, float y, float z, float w, int queue) override {
        const int index = int(moves.size());
        moves.push_back({x, y, z, w});
        if (index == failMoveAt) {
            AddError(lineLost ? "Input/output error" : "Servo error on X");
            return lineLost ? CMM_COMM_ERROR : CMM_ERROR;
        }
        if (index == refuseMoveLaterAt) {
            AddError(Refusal(x));
            return CMM_BUSY;
        }
        if (busyFromMove >= 0 && index >= busyFromMove)
            m_stuck = true;
        return StubCmm::MoveTo(x, y, z, w, queue);
    }
    enCMMStatus MoveBy(float dx, float dy, float dz, float dw, int queue) override {
        relativeMoves.push_back({dx, dy, dz, dw});
        if (refuseRelativeMovesLater) {
            AddError(Refusal(m_position.x + dx));
            return CMM_BUSY;
        }
        return StubCmm::MoveBy(dx, dy, dz, dw, queue);
    }
    static std::string Refusal(float x) {
        return "ERROR MOVE: the X target " + std::to_string(x) + " lies outside the software limits";
    }
    enCMMStatus GetStatus(int resetOnError) override {
        if (resetOnError)
            return CMM_READY;
        ++statusPolls;
        if (m_stuck)
            return CMM_BUSY;
        if (!statusScript.empty()) {
            const enCMMStatus s = statusScript.front();
            statusScript.pop_front();
            return s;
        }
        return CMM_READY;
    }
    enCMMStatus GetPosition(tagCMMPOS& position) override {
        const int index = positionReads++;
        if (failPositionAt >= 0 && index >= failPositionAt) {
            AddError(lineLost ? "Input/output error" : "Position read timed out");
            return lineLost ? CMM_COMM_ERROR : CMM_COMM_WARNING;
        }
        StubCmm::GetPosition(position);
        position.x += index % 2 ? jitter : -jitter;
        return CMM_READY;
    }
    enCMMStatus GetEStopState(int& inEStop) override {
        const int check = estopChecks++;
        if (failEStopAt.count(check)) {
            AddError("Timeout");
            return CMM_COMM_WARNING;
        }
        inEStop = estopAtCheck.count(check) ? 1 : 0;
        return CMM_READY;
    }
    enCMMStatus GetTempCompEnabled(int& enabled) override {
        if (failTempCompReads != 0) {
            failTempCompReads -= failTempCompReads > 0 ? 1 : 0;
            AddError("Timeout");
            return CMM_COMM_WARNING;
        }
        enabled = tempCompEnabled;
        return CMM_READY;
    }
    enCMMStatus SetTempCompEnabled(int enabled) override {
        tempCompSet.push_back(enabled);
        if (tempCompResult != CMM_READY)
            AddError("Temperature compensation refused");
        return tempCompResult;
    }
    // Channel c reads 20 + c / 100 degrees; a dead channel keeps its value, as the drivers do.
    enCMMStatus GetAllTemps(std::array<double, 32>& temps) override {
        for (int c = 1; c <= 32; ++c)
            if (deadTempChannels.count(c))
                AddError("The temperature of channel " + std::to_string(c) + " could not be read.");
            else if (auto value = impossibleTemps.find(c); value != impossibleTemps.end())
                temps[size_t(c - 1)] = value->second;
            else
                temps[size_t(c - 1)] = 20.0 + c / 100.0;
        return deadTempChannels.empty() ? CMM_READY : CMM_COMM_WARNING;
    }
    enCMMStatus SetupPerMaxVel(const tagCMMAXES& percent) override {
        velocities.push_back(percent);
        if (velocityResult != CMM_READY)
            AddError("Velocity out of range");
        return velocityResult;
    }
    enCMMStatus SetupPerMaxAccel(const tagCMMAXES& percent) override {
        accelerations.push_back(percent);
        if (accelResult != CMM_READY)
            AddError("Acceleration out of range");
        return accelResult;
    }
    enCMMStatus GetParameter(const std::string& name, std::string& value) override {
        auto it = parameters.find(name);
        if (it == parameters.end())
            return CMM_ERROR;
        value = it->second;
        return CMM_READY;
    }
    enCMMStatus SetParameter(const std::string& name, const std::string& value) override {
        parametersSet.emplace_back(name, value);
        parameters[name] = value;
        return CMM_READY;
    }

private:
    void Trace(const std::string& what) {
        if (trace)
            trace->Add(what);
    }
    bool m_stuck = false;
};

// A 1-D laser: its step captures read the CMM and give the travel along the axis from origin plus a
// scripted deviation; it records what the run set up.
class RunLaser1D : public testdev::StubLaser<CLaser1D> {
public:
    int threadSafe = 1;
    int maxWaits = 150;
    int axis = AOM_X;
    double origin = -250.0;              // where the laser reads zero: the start of the test lines
    std::vector<double> deviations{0.0}; // one per step capture, repeated from the start
    int captureResult = 1;
    int captureFailsFrom = -1; // from this step capture (0-based) on, each fails
    int envCaptureResult = instr::kSuccess;
    int connectResult = instr::kSuccess;
    int initializeResult = instr::kSuccess;
    std::deque<double> values; // what GetValueIFM gives after each Capture(CAPTURE_VALUE)
    enMeasMode mode = MEAS_MODE_LINEAR;
    int modeReadResult = instr::kSuccess;
    CallTrace* trace = nullptr;

    int stepCaptures = 0;
    std::vector<enResetType> resets;
    std::vector<enMeasMode> modesSet;
    std::vector<double> expCoeffs;
    std::vector<enFilterIFM> filters;
    std::vector<enEnvMode> envModes;
    int dirToggles = 0;
    std::atomic<bool> disconnectThrows{false};

    int ThreadSafe() override { return threadSafe; }
    int MaxNoWaits() override { return maxWaits; }
    int Connect() override {
        Trace("laser.Connect");
        m_connected = connectResult == instr::kSuccess;
        return connectResult;
    }
    int Disconnect() override {
        Trace("laser.Disconnect");
        if (disconnectThrows)
            throw std::runtime_error("The laser's component did not answer.");
        m_connected = m_initialized = false;
        return instr::kSuccess;
    }
    int Initialize() override {
        Trace("laser.Initialize");
        m_initialized = initializeResult == instr::kSuccess;
        return initializeResult;
    }
    int Capture(unsigned flags) override {
        if (flags == CAPTURE_ENVIRONMENT)
            return envCaptureResult;
        if (!values.empty()) {
            m_value = values.front();
            values.pop_front();
        }
        return instr::kSuccess;
    }
    int GetValueIFM(double& value) override {
        value = m_value;
        return instr::kSuccess;
    }
    int GetEnvData(int& humidity, double& air, double& m1, double& m2, double& m3,
                   double& pressure) override {
        humidity = 45;
        air = 20.5;
        m1 = 20.1;
        m2 = 20.2;
        m3 = 20.3;
        pressure = 1013.0;
        return instr::kSuccess;
    }
    int Reset(enResetType type) override {
        resets.push_back(type);
        return instr::kSuccess;
    }
    int GetMeasurementMode(enMeasMode& m) override {
        m = mode;
        return modeReadResult;
    }
    int SetMeasurementMode(enMeasMode m) override {
        modesSet.push_back(m);
        mode = m;
        return instr::kSuccess;
    }
    int SetExpCoeff(double c) override {
        expCoeffs.push_back(c);
        return instr::kSuccess;
    }
    int SetFilter(enFilterIFM f) override {
        filters.push_back(f);
        return instr::kSuccess;
    }
    int SetEnvMode(enEnvMode m) override {
        envModes.push_back(m);
        return instr::kSuccess;
    }
    int SetDirSense(enDirSense sense) override {
        if (sense == DIR_SENSE_TOGGLE)
            ++dirToggles;
        return instr::kSuccess;
    }
    int Capture1Ddata(unsigned bits, CCmmPositionSource* cmm, double, int, double& x, double& y, double& z,
                      double& value, const fw::ManualResetEvent* = nullptr) override {
        tagCMMAXES p;
        if (cmm->GetPosition(p) != CMM_READY)
            return 0;
        const int index = stepCaptures++;
        if (captureResult != 1)
            return captureResult;
        if (captureFailsFrom >= 0 && index >= captureFailsFrom)
            return 0;
        x = p.x;
        y = p.y;
        z = p.z;
        // On a perfect machine a linear reading follows the travel from the origin; the
        // straightness and the angles stay where the laser was zeroed.
        const double along = axis == AOM_X ? x : axis == AOM_Y ? y : z;
        value = (bits == DTB_LINEAR ? along - origin : 0.0) + deviations[size_t(index) % deviations.size()];
        return 1;
    }

private:
    void Trace(const std::string& what) {
        if (trace)
            trace->Add(what);
    }
    double m_value = 0.0;
};

// One reading of the 6-D laser's sensors.
struct Reading6D {
    double linear = 0.0;
    float xx = 0.0f, yy = 0.0f, a = 0.0f, b = 0.0f, c = 0.0f;
    bool inRange = true;
};

// A 6-D laser whose single readings and recorded samples follow scripts, with a record of the
// recording tasks it was asked for.
class RunLaser6D : public testdev::StubLaser<CLaser6D> {
public:
    std::vector<Reading6D> readings{Reading6D{}}; // single readings, repeated from the start
    std::vector<Reading6D> records{Reading6D{}};  // recorded samples, repeated from the start
    // A laser aligned to a line of this machine: the distance it reads grows with the travel from
    // the origin along the axis (nothing followed: the scripts alone).
    RunCmm* follows = nullptr;
    int axis = AOM_X;
    double origin = -250.0;
    double followsUpTo = 1e9; // beyond this coordinate the reading stays as it was there
    int startResult = instr::kSuccess;
    std::deque<enTaskStatus> taskStatus; // answers before the task reports complete
    bool taskNeverEnds = false;
    fw::ManualResetEvent* abortWhenStarted = nullptr; // the operator aborts as the recording starts

    std::vector<std::pair<unsigned, unsigned>> tasks; // (timer period, records)
    std::vector<unsigned> windowSizes;
    std::vector<double> deadPaths;
    std::vector<double> expCoeffs;
    int singleCaptures = 0;
    int recordCaptures = 0;
    int statusPolls = 0;

    int Capture(unsigned flags) override {
        if (flags & CAPTURE_RECORD)
            m_current = records[size_t(recordCaptures++) % records.size()];
        else
            m_current = readings[size_t(singleCaptures++) % readings.size()];
        if (follows) {
            tagCMMAXES p;
            follows->GetPosition(p);
            m_current.linear += std::min(double(axis == AOM_X   ? p.x
                                                : axis == AOM_Y ? p.y
                                                                : p.z),
                                         followsUpTo) -
                                origin;
        }
        return instr::kSuccess;
    }
    int GetValueIFM(double& value) override {
        value = m_current.linear;
        return instr::kSuccess;
    }
    int GetSensor(enSensorType sensor, tagSENSOR& reading) override {
        reading = tagSENSOR{};
        reading.range = m_current.inRange ? SENSOR_IN_RANGE : SENSOR_OUT_OF_RANGE;
        switch (sensor) {
        case SENSOR_XX:
            reading.value = m_current.xx;
            break;
        case SENSOR_YY:
            reading.value = m_current.yy;
            break;
        case SENSOR_A:
            reading.value = m_current.a;
            break;
        case SENSOR_B:
            reading.value = m_current.b;
            break;
        case SENSOR_C:
            reading.value = m_current.c;
            break;
        default:
            break;
        }
        return instr::kSuccess;
    }
    int GetStatusIFM(std::string& text, enStatusIFM& status) override {
        text.clear();
        status = STATUS_IFM_NORMAL;
        return instr::kSuccess;
    }
    int GetRangeIFM(enSensorRange& range) override {
        range = SENSOR_IN_RANGE;
        return instr::kSuccess;
    }
    int GetEnvData(int& humidity, double& air, double& m1, double& m2, double& m3,
                   double& pressure) override {
        humidity = 40;
        air = 20.0;
        m1 = m2 = m3 = 20.0;
        pressure = 1000.0;
        return instr::kSuccess;
    }
    int StartRecTask(unsigned period, unsigned count) override {
        tasks.emplace_back(period, count);
        if (abortWhenStarted)
            abortWhenStarted->Set();
        return startResult;
    }
    enTaskStatus RecTaskStatus() override {
        ++statusPolls;
        if (taskNeverEnds)
            return TASK_STATUS_2;
        if (!taskStatus.empty()) {
            const enTaskStatus s = taskStatus.front();
            taskStatus.pop_front();
            return s;
        }
        return TASK_STATUS_COMPLETE;
    }
    int SetSlidWndSize(unsigned size) override {
        windowSizes.push_back(size);
        return instr::kSuccess;
    }
    int SetDeadPathIFM(double d) override {
        deadPaths.push_back(d);
        return instr::kSuccess;
    }
    int SetExpCoeff(double c) override {
        expCoeffs.push_back(c);
        return instr::kSuccess;
    }
    int Reset(enResetType) override { return instr::kSuccess; }

private:
    Reading6D m_current;
};

} // namespace runfakes
