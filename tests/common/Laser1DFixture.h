/*
 * Sets up an equipment manager whose driver factory starts from the built-in drivers. The fake
 * laser, the scripted level and WaitCmm are registered over the HP RS232, Wyler RS232 and offline
 * CMM types. The clock, prompt, settings and app data are members that go into the scoped context
 * before the constructor body builds the manager. Each Add method initializes one device and casts
 * the manager's device back to its fake type, so a test can script it.
 */
#pragma once

// An equipment manager with the scripted laser and level on a test context.

#include "app/AppData.h"
#include "equipment/BuiltInDrivers.h"
#include "equipment/EquipmentMgr.h"
#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/MemorySettingsStore.h"
#include "framework/core/Paths.h"
#include "framework/core/ScriptedPrompt.h"
#include "tests/common/Laser1DFakes.h"

#include <memory>

#include <gtest/gtest.h>

namespace laser1d_test {

class EquipmentFixture : public ::testing::Test {
protected:
    // m_scope is declared last, so it is set up after the members whose addresses MakeContext
    // takes.
    EquipmentFixture() : m_scope(MakeContext()) {
        // The log folder is created from the paths of the context that is already installed,
        // before any device is initialized.
        fw::Paths::MakeFolders(fw::Paths::LogFolder());
        CDriverFactory factory = BuiltInDrivers();
        factory.Register<FakeLaser>(EQUIP_HP_RS232);
        factory.Register<testdev::ScriptedLevel>(EQUIP_WYLER_RS232);
        factory.Register<WaitCmm>(EQUIP_OFFLINE_CMM);
        equipment = std::make_unique<CEquipmentMgr>(std::move(factory));
    }

    FakeLaser& AddLaser() {
        // EXPECT lets the test go on after a failed initialization, and the returned reference
        // then comes from the cast of whatever device the manager holds.
        EXPECT_EQ(equipment->InitializeEquipment(EQUIP_HP_RS232, 1), 1) << equipment->GetLatestErrors();
        return *dynamic_cast<FakeLaser*>(equipment->GetLaser1D());
    }
    testdev::ScriptedLevel& AddLevel() {
        EXPECT_EQ(equipment->InitializeEquipment(EQUIP_WYLER_RS232, 2), 1) << equipment->GetLatestErrors();
        return *dynamic_cast<testdev::ScriptedLevel*>(equipment->GetLevelCtrl());
    }

    WaitCmm& AddCmm() {
        EXPECT_EQ(equipment->InitializeEquipment(EQUIP_OFFLINE_CMM, 1), 1) << equipment->GetLatestErrors();
        return *dynamic_cast<WaitCmm*>(equipment->GetCMMCtrl());
    }

    fw::FakeClock clock;
    fw::ScriptedPrompt prompt;
    fw::MemorySettingsStore settings;
    CAppData appData;
    std::unique_ptr<CEquipmentMgr> equipment;

private:
    fw::AppContext MakeContext() {
        fw::AppContext c;
        c.clock = &clock;
        c.prompt = &prompt;
        c.settings = &settings;
        c.appData = &appData;
        return c;
    }
    fw::ScopedContext m_scope;
};

} // namespace laser1d_test
