// The answers to status requests as every controller line reads them: the Kavor controller on its
// serial line and over TCP/IP, the distributed controller and the Brenmoor controller.
#include "app/AppData.h"
#include "cmm/brenmoor/ProtocolBrenmoor.h"
#include "cmm/distributed/ProtocolDistributedController.h"
#include "cmm/kavor/ProtocolKavor.h"
#include "cmm/kavortcp/ProtocolKavorTcpip.h"
#include "standins/cmmcontroller/BrenmoorController.h"
#include "standins/cmmcontroller/KavorController.h"
#include "tests/cmm/LineWords.h"
#include "tests/cmm/kavortcp/KavorTcpFixture.h"
#include "tests/cmm/tcp/TcpControllerSim.h"

#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/MemorySettingsStore.h"
#include "framework/core/ScriptedPrompt.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Commands = std::vector<std::string>;

// A connected driver and the controller at the far end of its line.
class ControllerLine {
public:
    virtual ~ControllerLine() = default;
    virtual CCMMCtrl& Cmm() = 0;
    // The next status request is answered with this line alone.
    virtual void AnswerNextStatus(const std::string& line) = 0;
    // What the controller received since the last call.
    virtual Commands Received() = 0;
};

// The context every line's driver runs in: COM3 leads to the serial controller of the test, the
// TCP/IP drivers find their controller at 127.0.0.1, and the drivers' own waits run on a fake
// clock. A serial port keeps the clock it is opened with for its line time limits: it opens on
// the real one.
struct LineContext {
    fw::MemorySettingsStore settings;
    fw::ScriptedPrompt prompt;
    fw::FakeClock clock;
    fw::RealClock realClock;
    CAppData app;
    fw::ScopedContext context{With(&clock)};
    LineContext() { app.SetTcpipAddress("127.0.0.1"); }

    fw::AppContext With(fw::Clock* onClock) {
        fw::AppContext c;
        c.settings = &settings;
        c.prompt = &prompt;
        c.clock = onClock;
        c.appData = &app;
        return c;
    }
    // Connects the driver to a serial line on the real clock.
    void ConnectSerial(CCMMCtrl& cmm) {
        const fw::ScopedContext real(With(&realClock));
        EXPECT_EQ(cmm.Connect(3), CMM_ONLINE) << cmm.GetLastError();
    }
};

// A controller that answers as the Kavor controller does, on whatever line.
template <class Controller> class KavorLine : public ControllerLine {
public:
    void AnswerNextStatus(const std::string& line) override {
        m_controller.QueueRawReply("\x02", line + "\r\n");
    }
    Commands Received() override {
        const Commands commands = m_controller.Commands();
        m_controller.ClearLog();
        return commands;
    }

protected:
    template <class... Args> explicit KavorLine(Args&&... args) : m_controller(std::forward<Args>(args)...) {}
    Controller m_controller;
};

class KavorSerial : public KavorLine<cmm_standin::CKavorController> {
public:
    explicit KavorSerial(LineContext& context) {
        context.settings.SetText("Ports", "COM3", m_controller.SlavePath());
        context.ConnectSerial(m_cmm);
        Received();
    }
    CCMMCtrl& Cmm() override { return m_cmm; }

private:
    CProtocolKavor m_cmm;
};

template <class Driver> class OnTcp : public KavorLine<tcp_test::TcpControllerSim> {
public:
    OnTcp(LineContext& context, bool withPrompt) : KavorLine(context.clock, withPrompt) {
        m_controller.AnswerAsKavor();
        EXPECT_EQ(m_cmm.Connect(CProtocolKavorTcpip::kStoredAddressPort), CMM_ONLINE) << m_cmm.GetLastError();
        Received();
    }
    CCMMCtrl& Cmm() override { return m_cmm; }

private:
    kavortcp_test::AtPort<Driver> m_cmm{m_controller.Port()};
};

class Brenmoor : public ControllerLine {
public:
    explicit Brenmoor(LineContext& context) {
        m_controller.AnswerAsBrenmoor();
        context.settings.SetText("Ports", "COM3", m_controller.SlavePath());
        context.ConnectSerial(m_cmm);
    }
    CCMMCtrl& Cmm() override { return m_cmm; }
    void AnswerNextStatus(const std::string& line) override { m_controller.AnswerOnce("%D", {line}); }
    Commands Received() override {
        const Commands commands = m_controller.ReceivedLines();
        m_controller.ClearReceived();
        return commands;
    }

private:
    cmm_standin::CBrenmoorController m_controller;
    CProtocolBrenmoor m_cmm;
};

struct Line {
    const char* name;
    std::function<std::unique_ptr<ControllerLine>(LineContext&)> make;
    std::string damaged; // a status answer hit by line noise
    Commands wire;       // what the controller receives for the damaged read and three after it
};

// One status answer damaged on its way pays off the request it answers: that read fails, told as
// a damaged answer, and the next commands go out at once and get their own answers, with no
// status request of their own to bring the line back in step (a Kavor driver clears the
// controller after a failed status, as it does after any).
TEST(StatusAnswers, ADamagedStatusAnswerFailsOnlyTheReadThatGotIt) {
    const Commands kavorWire = {"\x02", "\x03", "\x02", "\x02", "\x02"};
    const Line lines[] = {
        {"Kavor serial", [](LineContext& c) { return std::make_unique<KavorSerial>(c); }, "RE#DY", kavorWire},
        {"Kavor TCP/IP", [](LineContext& c) { return std::make_unique<OnTcp<CProtocolKavorTcpip>>(c, true); },
         "RE#DY", kavorWire},
        {"distributed",
         [](LineContext& c) { return std::make_unique<OnTcp<CProtocolDistributedController>>(c, false); },
         "B\xD5SY", kavorWire},
        {"Brenmoor",
         [](LineContext& c) { return std::make_unique<Brenmoor>(c); },
         "D#" + std::string(31, '@'),
         {"%D", "%D", "%D", "%D"}},
    };
    for (const Line& l : lines) {
        SCOPED_TRACE(l.name);
        LineContext context;
        const std::unique_ptr<ControllerLine> line = l.make(context);
        CCMMCtrl& cmm = line->Cmm();
        cmm.EmptyErrorList();
        line->AnswerNextStatus(l.damaged);
        EXPECT_EQ(cmm.GetStatus(0), CMM_COMM_WARNING);
        EXPECT_EQ(cmm.GetLastError(), cmm_test::DamagedStatus(l.damaged));
        for (int read = 0; read < 3; ++read)
            EXPECT_EQ(cmm.GetStatus(0), CMM_READY) << read << ": " << cmm.GetLastError();
        EXPECT_EQ(line->Received(), l.wire);
    }
}

} // namespace
