#pragma once

// An equipment manager with the 6-D laser on the WinnerLMS stand-in and a CMM that follows its
// moves (logging them, busy for a few polls), on a test context with a fake clock and a scripted
// prompt.

#include "app/AppData.h"
#include "equipment/BuiltInDrivers.h"
#include "equipment/EquipmentMgr.h"
#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/FileIO.h"
#include "framework/core/Format.h"
#include "framework/core/MemorySettingsStore.h"
#include "framework/core/Paths.h"
#include "framework/core/ScriptedPrompt.h"
#include "instruments/Laser6D.h"
#include "tests/instruments/TestDevices.h"
#include "tests/instruments/api6d/StandinLaser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace laser6d_test {

class MoveCmm : public testdev::ScriptedCmm {
public:
    using CProtocolOffline::MoveTo;
    int busyPolls = 0;       // polls a move stays busy
    bool neverReady = false; // the machine never reports the end of a move
    enHWStatusHomed homed = HOMED;
    std::vector<std::string> moves;
    // The state file where the laser stand-in finds the machine it follows ("position = x y z", as
    // the Ventrix stand-in keeps it); empty: the laser follows no machine.
    std::string followedBy;

    enCMMStatus MoveTo(float x, float y, float z, float w, int queue) override {
        moves.push_back(fw::Format("(%.3f, %.3f, %.3f)", x, y, z));
        if (!followedBy.empty())
            fw::WriteFileAtomic(followedBy, fw::Format("position = %.4f %.4f %.4f\n", x, y, z));
        m_busy = busyPolls;
        return CProtocolOffline::MoveTo(x, y, z, w, queue);
    }
    enCMMStatus GetStatus(int) override {
        if (neverReady)
            return CMM_BUSY;
        if (m_busy > 0) {
            --m_busy;
            return CMM_BUSY;
        }
        return CMM_READY;
    }
    enCMMStatus GetHomedStatus(enHWStatusHomed& h) override {
        h = homed;
        return CMM_READY;
    }

private:
    int m_busy = 0;
};

// A laser reading of the stand-in: distance along the beam and the two straightness sensors (mm).
inline CWinnerStandin::Reading At(double linear, double xx, double yy) {
    CWinnerStandin::Reading r = WinnerDefaultReading();
    r[1] = linear;
    r[5] = xx;
    r[6] = yy;
    return r;
}

class Laser6DFixture : public ::testing::Test {
protected:
    Laser6DFixture() : m_scope(MakeContext()) {
        fw::Paths::MakeFolders(fw::Paths::LogFolder());
        const std::string config = standin.WriteConfig("Laser Config Files/Lab.cnf", "01/15/2020");
        appData.SetCnfFilePathName(config.substr(0, config.size() - 4));
        CDriverFactory factory = BuiltInDrivers();
        factory.Register<MoveCmm>(EQUIP_OFFLINE_CMM);
        equipment = std::make_unique<CEquipmentMgr>(std::move(factory));
        EXPECT_EQ(equipment->InitializeEquipment(EQUIP_OFFLINE_CMM, 1), 1) << equipment->GetLatestErrors();
        EXPECT_EQ(equipment->InitializeEquipment(EQUIP_API6D_RS232, 3), 1) << equipment->GetLatestErrors();
        cmm = dynamic_cast<MoveCmm*>(equipment->GetCMMCtrl());
        laser = equipment->GetLaser6D();
        cmm->MoveTo(100.0f, 200.0f, -300.0f, 0.0f, 0);
        cmm->moves.clear();
        standin->ClearCalls();
    }

    api6dtest::StandinLaser standin;
    fw::FakeClock clock;
    fw::ScriptedPrompt prompt;
    fw::MemorySettingsStore settings;
    CAppData appData;
    std::unique_ptr<CEquipmentMgr> equipment;
    MoveCmm* cmm = nullptr;
    CLaser6D* laser = nullptr;

    std::vector<std::string> PromptTexts() const {
        std::vector<std::string> texts;
        for (const auto& call : prompt.Calls())
            texts.push_back(call.text);
        return texts;
    }

private:
    fw::AppContext MakeContext() {
        fw::AppContext c;
        c.clock = &clock;
        c.prompt = &prompt;
        c.settings = &settings;
        c.appData = &appData;
        c.components = &standin.Registry();
        return c;
    }
    fw::ScopedContext m_scope;
};

} // namespace laser6d_test
