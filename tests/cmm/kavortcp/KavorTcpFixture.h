#pragma once

#include "app/AppData.h"
#include "cmm/kavortcp/ProtocolKavorTcpip.h"
#include "tests/cmm/tcp/TcpControllerSim.h"

#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/MemorySettingsStore.h"
#include "framework/core/MessageSink.h"
#include "framework/core/ScriptedPrompt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kavortcp_test {

using Commands = std::vector<std::string>;

// The driver, pointed at the test's listener instead of the controller's port.
template <class Driver> class AtPort : public Driver {
public:
    explicit AtPort(unsigned port) { this->m_tcpPort = port; }
};

// A scripted prompt that also keeps the text each input offered before the operator typed.
class OfferingPrompt : public fw::ScriptedPrompt {
public:
    bool Input(const std::string& prompt, std::string& value) override {
        offered.push_back(value);
        return ScriptedPrompt::Input(prompt, value);
    }
    std::vector<std::string> offered;
};

// The application context of a TCP/IP controller test: the stored controller address, a
// scripted prompt, the fake clock for the drivers' waits and a window for the jog-box keys.
struct TcpDriverTest : ::testing::Test {
    fw::MemorySettingsStore settings;
    OfferingPrompt prompt;
    fw::FakeClock clock;
    CAppData app;
    fw::RecordingMessageSink window;
    fw::ScopedContext context{[this] {
        fw::AppContext c;
        c.settings = &settings;
        c.prompt = &prompt;
        c.clock = &clock;
        c.appData = &app;
        return c;
    }()};

    TcpDriverTest() { app.SetTcpipAddress("127.0.0.1"); }
};

} // namespace kavortcp_test
