#pragma once

#include "app/AppData.h"
#include "cmm/offline/ProtocolOffline.h"
#include "document/OrvaneDoc.h"
#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/MemorySettingsStore.h"
#include "framework/core/MessageSink.h"
#include "framework/core/Messages.h"
#include "framework/core/ScriptedPrompt.h"
#include "instruments/offline/LaserOffline.h"
#include "runs/AxisMeasSetup.h"
#include "runs/RunDeviceSet.h"
#include "tests/instruments/TestDevices.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace axismeas {

// The offline CMM, with a record of the positions its moves go to and a volumetric compensation and status
// that a test may make it refuse.
class MachineCmm : public CProtocolOffline {
public:
    using CProtocolOffline::MoveTo;
    enCMMStatus MoveTo(float x, float y, float z, float w, int queue) override {
        std::lock_guard lock(m_mutex);
        if (int(m_moves.size()) == failMoveAt) {
            AddError("Servo error on X");
            return CMM_ERROR;
        }
        m_moves.push_back({x, y, z});
        return CProtocolOffline::MoveTo(x, y, z, w, queue);
    }
    // A relative move is recorded as the position it ends at.
    enCMMStatus MoveBy(float dx, float dy, float dz, float dw, int queue) override {
        const enCMMStatus moved = CProtocolOffline::MoveBy(dx, dy, dz, dw, queue);
        tagCMMPOS at;
        CProtocolOffline::GetPosition(at);
        std::lock_guard lock(m_mutex);
        m_moves.push_back({at.x, at.y, at.z});
        return moved;
    }
    enCMMStatus SetVolComp(int enabled) override {
        if (volCompAnswer != CMM_READY) {
            AddError("Controller refused");
            return volCompAnswer;
        }
        return CProtocolOffline::SetVolComp(enabled);
    }
    enCMMStatus GetStatus(int reset) override { return busy ? CMM_BUSY : CProtocolOffline::GetStatus(reset); }
    // The reads of the dialog's opening, each failing as a timed-out read for as many times as
    // its count says (-1: every time).
    enCMMStatus GetTempComp(enTempCompType& type) override {
        if (Failed(failModelReads))
            return CMM_COMM_WARNING;
        type = tempModel;
        return CMM_READY;
    }
    enCMMStatus GetEStopState(int& inEStop) override {
        return Failed(failEStopReads) ? CMM_COMM_WARNING : CProtocolOffline::GetEStopState(inEStop);
    }
    enCMMStatus GetVolComp(int& enabled) override {
        return Failed(failVolCompReads) ? CMM_COMM_WARNING : CProtocolOffline::GetVolComp(enabled);
    }
    enCMMStatus GetProbePin(tagPROBEPIN& pin) override {
        return Failed(failPinReads) ? CMM_COMM_WARNING : CProtocolOffline::GetProbePin(pin);
    }
    // As the Kavor drivers do when addsPin is set: the pin's offset goes onto every move.
    enCMMStatus SetupProbePin(const tagPROBEPIN& pin) override {
        m_pin = pin;
        return CProtocolOffline::SetupProbePin(pin);
    }
    tagCMMAXES MoveOffset() const override {
        tagCMMAXES offset;
        if (addsPin) {
            offset.x = m_pin.x;
            offset.y = m_pin.y;
            offset.z = m_pin.z;
        }
        return offset;
    }
    std::vector<std::array<float, 3>> Moves() const {
        std::lock_guard lock(m_mutex);
        return m_moves;
    }
    void ClearMoves() {
        std::lock_guard lock(m_mutex);
        m_moves.clear();
    }
    enCMMStatus volCompAnswer = CMM_READY;
    bool busy = false;
    int failMoveAt = -1; // the move, counted from 0, that the machine refuses
    bool addsPin = false;
    int failModelReads = 0;
    int failVolCompReads = 0;
    int failPinReads = 0;
    int failEStopReads = 0;
    enTempCompType tempModel = TEMPCOMP_NONE;

private:
    bool Failed(int& count) {
        if (count == 0)
            return false;
        if (count > 0)
            --count;
        AddError("Timeout");
        return true;
    }
    mutable std::mutex m_mutex;
    std::vector<std::array<float, 3>> m_moves;
    tagPROBEPIN m_pin;
};

// A level the equipment reports connected.
class ConnectedLevel : public testdev::ScriptedLevel {
public:
    ConnectedLevel() { m_connected = true; }
};

// A metrology-test document on the fake clock with the offline CMM and laser, a scripted
// operator and a main window that records every message (and the fake time each run started).
class AxisMeasFixture : public ::testing::Test {
protected:
    AxisMeasFixture() : m_scope(MakeContext()) {
        laser.Connect();
        laser.Initialize();
        cmm.Connect(1);
        sink.SetHandler([this](const fw::Message& m) -> intptr_t {
            if (m.id == fw::msg::kRun1dStart) {
                std::lock_guard lock(m_mutex);
                m_starts.push_back(clock.Now());
            }
            return 0;
        });
        CCalInfo info;
        info.SetFileBaseName("Metro1");
        info.SetKind(1);
        info.SetCmmSerialNo("12345678");
        doc.ModifyCalInfo(info);
    }

    // Waits for the run's end message and hands it to the setup as the dialog would (after
    // beforeHandling, when given); true when the run finished.
    bool AwaitRunEnd(CAxisMeasSetup& setup, bool* waiting = nullptr,
                     const std::function<void()>& beforeHandling = {}) {
        const size_t finished = m_finished, aborted = m_aborted;
        for (int i = 0; i < 20000; ++i) {
            if (sink.Count(fw::msg::kRun1dFinished) > finished) {
                ++m_finished;
                if (beforeHandling)
                    beforeHandling();
                const bool more = setup.OnRunFinished();
                if (waiting)
                    *waiting = more;
                return true;
            }
            if (sink.Count(fw::msg::kRun1dAborted) > aborted) {
                ++m_aborted;
                setup.OnRunAborted();
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ADD_FAILURE() << "the run did not end";
        return false;
    }
    std::vector<std::chrono::system_clock::time_point> Starts() const {
        std::lock_guard lock(m_mutex);
        return m_starts;
    }
    std::vector<std::string> PromptTexts() const {
        std::vector<std::string> texts;
        for (const auto& call : prompt.Calls())
            texts.push_back(call.text);
        return texts;
    }

    fw::FakeClock clock;
    fw::ScriptedPrompt prompt;
    fw::RecordingMessageSink sink;
    fw::MemorySettingsStore settings;
    CAppData appData;
    MachineCmm cmm;
    CLaserOffline laser;
    ConnectedLevel level;
    CRunDeviceSet devices{&cmm, &laser, nullptr, nullptr};
    CRunDeviceSet withLevel{&cmm, &laser, nullptr, &level};
    COrvaneDoc doc;

private:
    fw::AppContext MakeContext() {
        fw::AppContext c;
        c.clock = &clock;
        c.prompt = &prompt;
        c.mainWindow = &sink;
        c.settings = &settings;
        c.appData = &appData;
        return c;
    }
    fw::ScopedContext m_scope;
    mutable std::mutex m_mutex;
    std::vector<std::chrono::system_clock::time_point> m_starts;
    size_t m_finished = 0;
    size_t m_aborted = 0;
};

} // namespace axismeas
