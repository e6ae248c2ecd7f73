#pragma once

// The connected controller as the transfer tools meet it: Kavor and Brenmoor drivers that only
// record how their port was taken and given back, and the map components registered in a store of
// the test's own, whose simulated controller ports lie in "Standins" beside it.

#include "cmm/brenmoor/ProtocolBrenmoor.h"
#include "cmm/kavor/ProtocolKavor.h"
#include "framework/core/Clock.h"
#include "framework/core/ComInit.h"
#include "framework/core/ComponentRegistry.h"
#include "framework/core/FileIO.h"
#include "framework/core/Format.h"
#include "framework/core/MessageSink.h"
#include "framework/core/Paths.h"
#include "tests/common/BuildTree.h"
#include "tests/errormap/DocumentExport.h"

#include <memory>
#include <string>
#include <vector>

namespace errormap_test {

// The pitch of the fixtures' lines.
inline constexpr int kPitch = 4;

// What a driver was asked to do with its port, e.g. "Disconnect", "Connect 3", "regWndNotify".
template <class Driver> class RecordingDriver : public Driver {
public:
    explicit RecordingDriver(unsigned port) : m_port(port) {}

    enCMMStatus Connect(unsigned port) override {
        calls.push_back(fw::Format("Connect %u", port));
        if (!connects)
            return CMM_OFFLINE;
        m_port = port;
        return CMM_ONLINE;
    }
    enCMMStatus Disconnect() override {
        calls.push_back("Disconnect");
        if (disconnectAnswer == CMM_OFFLINE || closesAnyway)
            m_port = 0;
        if (disconnectAnswer != CMM_OFFLINE)
            this->AddError("The controller is busy.");
        return disconnectAnswer;
    }
    unsigned IsConnected() override { return m_port; }
    void regWndNotify(fw::MessageSink* window) override {
        calls.push_back("regWndNotify");
        registered = window;
    }
    std::string GetCmmSerialNo() override { return serial; }

    enCMMStatus disconnectAnswer = CMM_OFFLINE;
    bool closesAnyway = false;
    bool connects = true;
    std::vector<std::string> calls;
    fw::MessageSink* registered = nullptr;
    // What the controller reports as its serial number.
    std::string serial = "Info not available";

private:
    unsigned m_port;
};

using FakeKavor = RecordingDriver<CProtocolKavor>;
using FakeBrenmoor = RecordingDriver<CProtocolBrenmoor>;

class ControllerContextTest : public ::testing::Test {
protected:
    ControllerContextTest() {
        fw::ComInit();
        m_registry = std::make_unique<fw::ComponentRegistry>(m_folder + "/Components.conf");
        fw::AppContext c;
        c.prompt = &prompt;
        c.eventLog = &log;
        c.appData = &app;
        c.components = m_registry.get();
        c.clock = &clock;
        c.mainWindow = &mainWindow;
        m_scope = std::make_unique<fw::ScopedContext>(c);
        app.SetDefFilePath(m_folder + "/data");
    }
    ~ControllerContextTest() override {
        m_scope.reset();
        fw::ComUninit();
    }

    void Register(const char* library) {
        std::string error;
        ASSERT_EQ(m_registry->RegisterServer(library, &error), fw::ComResult::Ok) << error;
    }
    void RegisterAll() {
        Register(TKVOLCOMP_LIBRARY);
        Register(QMXVOLCOMP_LIBRARY);
        Register(BRENMOORVOLCOMP_LIBRARY);
    }
    // Lists members (or ProgIDs) of the stand-ins to fail.
    void ScriptFailures(const std::string& list) { WriteText(m_standins + "/fail.txt", list); }

    std::vector<std::string> PromptTexts() const {
        std::vector<std::string> texts;
        for (const fw::ScriptedPrompt::Call& call : prompt.Calls())
            texts.push_back(call.text);
        return texts;
    }
    // The lines of the simulated controller's transfer log.
    std::vector<std::string> ControllerLog() const {
        std::vector<std::string> lines;
        const std::string text = ReadFileText(m_standins + "/controller.log");
        if (text == "<missing>")
            return lines;
        size_t start = 0;
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }
    std::string ControllerFile(int port, const std::string& name) const {
        return ReadFileText(m_standins + fw::Format("/COM%d/", port) + name);
    }
    static void WriteText(const std::string& path, const std::string& text) {
        ASSERT_TRUE(fw::Paths::MakeFolders(path.substr(0, path.rfind('/'))));
        ASSERT_TRUE(fw::WriteFileAtomic(path, text));
    }
    std::string Path(const std::string& name) const { return m_folder + "/" + name; }

    fw::ScriptedPrompt prompt;
    fw::CaptureEventLog log;
    CAppData app;
    fw::FakeClock clock;
    fw::RecordingMessageSink mainWindow;
    std::string m_folder = testing_support::MakeTempFolder("controller");
    std::string m_standins = m_folder + "/Standins";

private:
    std::unique_ptr<fw::ComponentRegistry> m_registry;
    std::unique_ptr<fw::ScopedContext> m_scope;
};

} // namespace errormap_test
