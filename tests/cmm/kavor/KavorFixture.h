#pragma once

#include "cmm/kavor/ProtocolKavor.h"
#include "standins/cmmcontroller/KavorController.h"
#include "tests/common/PtyPeer.h"

#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/MemorySettingsStore.h"
#include "framework/core/ScriptedPrompt.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace kavor_test {

using Commands = std::vector<std::string>;

// The driver with the switch that the TCP/IP driver sets for an IPC controller.
class TestKavor : public CProtocolKavor {
public:
    void SetIpc() { m_ipc = 1; }
    // Connected on the link without a word to the controller.
    void UseLink(std::unique_ptr<CKavorLink> link, unsigned port) {
        m_engine->Attach(std::move(link));
        m_connectedPort = port;
    }
};

// A Kavor driver on "COM3", which leads to the simulated controller.
struct KavorTest : ::testing::Test {
    fw::MemorySettingsStore settings;
    fw::ScriptedPrompt prompt;
    fw::RealClock realClock;
    fw::FakeClock fakeClock;
    fw::ScopedContext context{ContextWith(&realClock)};
    cmm_standin::CKavorController controller;
    TestKavor cmm;
    std::unique_ptr<fw::ScopedContext> fakeTime;

    KavorTest() { settings.SetText("Ports", "COM3", controller.SlavePath()); }

    fw::AppContext ContextWith(fw::Clock* clock) {
        fw::AppContext c;
        c.settings = &settings;
        c.prompt = &prompt;
        c.clock = clock;
        return c;
    }

    // Connects and forgets what that sent. With fakeClock the driver's own waits then run on the
    // fake clock, while the port keeps the real clock it was opened with for its line time limits.
    void Connect(bool fakeClock = true) {
        ASSERT_EQ(cmm.Connect(3), CMM_ONLINE) << cmm.GetLastError();
        ASSERT_TRUE(controller.WaitForCommands(7));
        controller.ClearLog();
        cmm.EmptyErrorList();
        if (fakeClock)
            fakeTime = std::make_unique<fw::ScopedContext>(ContextWith(&this->fakeClock));
    }

    // What the controller received, once at least n commands came and the line is quiet.
    Commands Wire(size_t n) {
        controller.WaitForCommands(n);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        return controller.Commands();
    }

    // The errors not yet read.
    std::string Errors() { return cmm.GetLastError(); }
};

} // namespace kavor_test
