#pragma once

#include "cmm/offline/ProtocolOffline.h"
#include "instruments/HWInterfaceString.h"
#include "instruments/Laser6D.h"
#include "instruments/LevelCtrl.h"
#include "instruments/ResultCodes.h"
#include "instruments/offline/LaserOffline.h"
#include "tests/instruments/TestDevices.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

// Drivers that the equipment tests register in their own factories, in place of real drivers, so
// that a test can script their failures: each one notes in a shared journal what happened to it.
namespace eqtest {

// What the test drivers did, in order.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

inline const char* ConnectedText(bool connected) {
    return connected ? "connected" : "disconnected";
}

// What the test CMM does.
struct CmmScript {
    bool connectFails = false;
    bool initializeFails = false;
    enCMMStatus status = CMM_READY;
    enCMMStatus reset = CMM_READY;
    std::vector<std::string> errors; // in the error list from the start
};

// A CMM controller that follows a script set before it is created (the stand-in for a serial
// controller in the CMM slot).
class TestCmm : public CProtocolOffline {
public:
    static inline CmmScript script;
    static inline fw::MessageSink* notifyWindow = nullptr;

    TestCmm() {
        for (const std::string& e : script.errors)
            AddError(e);
    }
    ~TestCmm() override {
        Journal().push_back(std::string("cmm deleted ") + ConnectedText(IsConnected() != 0));
    }

    enCMMStatus Connect(unsigned port) override {
        if (script.connectFails) {
            AddError("No reply from the controller");
            return CMM_OFFLINE;
        }
        m_connectedPort = port;
        return CMM_ONLINE;
    }
    enCMMStatus Initialize() override {
        if (script.initializeFails) {
            AddError("Controller refused the set-up");
            return CMM_ERROR;
        }
        return CMM_READY;
    }
    enCMMStatus GetStatus(int) override { return script.status; }
    enCMMStatus Reset() override {
        if (script.reset != CMM_READY)
            AddError("Reset refused");
        return script.reset;
    }
    void regWndNotify(fw::MessageSink* window) override { notifyWindow = window; }
};

// The offline laser on a serial interface string, noting whether it was still connected when deleted.
class TestLaser1D : public CLaserOffline {
public:
    ~TestLaser1D() override {
        Journal().push_back(std::string("laser1d deleted ") + ConnectedText(IsConnected()));
    }
    int ParseHWInterfaceString(const std::string& hw, std::string& kind) override {
        std::string portName;
        return CHWInterfaceString::ParseSerial(hw, kind, portName);
    }
};

// A 6-D laser whose Initialize results come from a script (1 once it runs out); it notes the
// configuration file it was initialised with.
class TestLaser6D : public testdev::StubLaser<CLaser6D> {
public:
    static inline std::deque<int> initializeResults;
    static inline std::vector<std::string> configFiles;

    TestLaser6D() { m_serialNumber = "API-0421"; }
    ~TestLaser6D() override {
        Journal().push_back(std::string("laser6d deleted ") + ConnectedText(IsConnected()));
    }

    int Connect() override {
        m_connected = true;
        return instr::kSuccess;
    }
    int Disconnect() override {
        m_connected = m_initialized = false;
        return instr::kSuccess;
    }
    int Initialize() override {
        configFiles.push_back(m_configFile);
        int rc = instr::kSuccess;
        if (!initializeResults.empty()) {
            rc = initializeResults.front();
            initializeResults.pop_front();
        }
        if (rc != instr::kSuccess)
            m_errorCause = instr::ResultText(rc);
        m_initialized = rc == instr::kSuccess;
        return rc;
    }
    int ParseHWInterfaceString(const std::string& hw, std::string& kind) override {
        kind = CHWInterfaceString::Kind(hw);
        return kind == "RS232" ? instr::kSuccess : instr::kErrHWInterface;
    }
    std::string HWInterface() const { return m_hwInterface; }
    int GetSensor(enSensorType, tagSENSOR&) override { return instr::kErrNotSupported; }
    int StartRecTask(unsigned, unsigned) override { return instr::kErrNotSupported; }
    enTaskStatus RecTaskStatus() override { return TASK_STATUS_0; }
    int SetSlidWndSize(unsigned) override { return instr::kErrNotSupported; }
};

// A level without a device whose Disconnect can be made to fail; it notes whether it was still
// connected when deleted.
class TestLevel : public testdev::ScriptedLevel {
public:
    static inline bool disconnectFails = false;

    ~TestLevel() override {
        Journal().push_back(std::string("level deleted ") + ConnectedText(IsConnected()));
    }

    int ParseHWInterfaceString(const std::string& hw, std::string& kind) override {
        return CHWInterfaceString::ParseOwn(hw, "MAN", kind);
    }
    int Connect() override {
        m_connected = true;
        return instr::kSuccess;
    }
    int Initialize() override {
        m_initialized = true;
        return 0;
    }
    int Disconnect() override {
        if (disconnectFails) {
            ReportError("Level did not let go");
            return 0;
        }
        m_connected = m_initialized = false;
        return 9;
    }
};

} // namespace eqtest
