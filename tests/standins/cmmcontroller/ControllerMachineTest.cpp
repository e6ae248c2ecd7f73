// The Kavor and Brenmoor drivers against the stand-in's controllers of the simulated machine: every
// operation the program uses gets the answer the driver expects, moves take their time, and what
// the machine refuses reaches the driver's error list.
#include "cmm/brenmoor/ProtocolBrenmoor.h"
#include "cmm/kavor/ProtocolKavor.h"
#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/FileIO.h"
#include "framework/core/MemorySettingsStore.h"
#include "framework/core/ScriptedPrompt.h"
#include "standins/cmmcontroller/BrenmoorController.h"
#include "standins/cmmcontroller/KavorController.h"
#include "standins/cmmcontroller/TrafficLog.h"
#include "tests/common/TestHome.h"
#include "tests/standins/cmmcontroller/StandinProgram.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using cmm_standin::CMachineModel;

namespace {

struct Operation {
    const char* name;
    std::function<enCMMStatus()> call;
};

// What the program asks of a connected controller, from the connect to the end of a run.
std::vector<Operation> Operations(CCMMCtrl& cmm) {
    static tagCMMLIMITS limits;
    static tagMOVEPARAM move;
    static tagCMMAXES axes;
    static tagPROBEPIN pin;
    static std::array<double, 32> temps;
    static std::array<int, 32> ids;
    static int flag, count;
    static std::string text;
    static enHWStatusHomed homed;
    static enTempCompType kind;
    static float v[6];
    tagCMMAXES percent;
    percent.x = percent.y = percent.z = 100;
    percent.w = 50;
    return {
        {"GetStatus", [&] { return cmm.GetStatus(1); }},
        {"GetHomedStatus", [&] { return cmm.GetHomedStatus(homed); }},
        {"GetLimits", [&] { return cmm.GetLimits(limits, LIMITS_SOFTWARE); }},
        {"GetLimits hardware", [&] { return cmm.GetLimits(limits, LIMITS_HARDWARE); }},
        {"GetMaxVel", [&] { return cmm.GetMaxVel(v[0], v[1], v[2], v[3], v[4], v[5]); }},
        {"GetMaxAccel", [&] { return cmm.GetMaxAccel(v[0], v[1], v[2], v[3], v[4], v[5]); }},
        {"GetMoveParam", [&] { return cmm.GetMoveParam(move); }},
        {"GetAccel", [&] { return cmm.GetAccel(axes); }},
        {"SetupPerMaxVel", [&, percent] { return cmm.SetupPerMaxVel(percent); }},
        {"SetupPerMaxAccel", [&, percent] { return cmm.SetupPerMaxAccel(percent); }},
        {"GetTempComp", [&] { return cmm.GetTempComp(kind); }},
        {"SetTempCompEnabled on", [&] { return cmm.SetTempCompEnabled(1); }},
        {"GetTempCompEnabled", [&] { return cmm.GetTempCompEnabled(flag); }},
        {"SetTempCompEnabled off", [&] { return cmm.SetTempCompEnabled(0); }},
        {"GetAllTemps", [&] { return cmm.GetAllTemps(temps); }},
        {"CheckAllSensors", [&] { return cmm.CheckAllSensors(ids, count, text); }},
        {"GetVolComp", [&] { return cmm.GetVolComp(flag); }},
        {"SetVolComp", [&] { return cmm.SetVolComp(1); }},
        {"GetEStopState", [&] { return cmm.GetEStopState(flag); }},
        {"GetProbePin", [&] { return cmm.GetProbePin(pin); }},
        {"GetPosition", [&] { return cmm.GetPosition(axes); }},
    };
}

class ControllerMachine : public ::testing::Test {
protected:
    ControllerMachine() {
        machine.SetTimeSource([this] { return now.load(); });
        settings.SetText("Ports", "COM3", kavor.SlavePath());
        settings.SetText("Ports", "COM4", brenmoor.SlavePath());
        kavor.UseMachine(machine, folder);
        brenmoor.UseMachine(machine);
        kavor.Session().SetLog(&log);
        brenmoor.Session().SetLog(&log);
        std::string error;
        EXPECT_TRUE(log.Open(folder + "/log", error)) << error;
    }
    // The machine's time runs only when the test says so.
    void Wait(double seconds) { now = now.load() + seconds; }

    // The drivers' own waits (relays, the controller's thinking time) run on a fake clock once
    // connected; the ports keep the real clock they were opened with for their line time limits.
    void FakeTime() {
        fw::AppContext c = fw::Context();
        c.clock = &fakeClock;
        fakeTime = std::make_unique<fw::ScopedContext>(c);
    }

    std::string folder = testing_support::MakeTempFolder("machine");
    std::atomic<double> now{0.0};
    CMachineModel machine;
    // Before the controllers: their threads write it until they end.
    cmm_standin::CTrafficLog log;
    cmm_standin::CKavorController kavor;
    cmm_standin::CBrenmoorController brenmoor;
    fw::MemorySettingsStore settings;
    fw::ScriptedPrompt prompt;
    fw::RealClock clock;
    fw::ScopedContext context{[this] {
        fw::AppContext c;
        c.settings = &settings;
        c.prompt = &prompt;
        c.clock = &clock;
        return c;
    }()};
    fw::FakeClock fakeClock;
    std::unique_ptr<fw::ScopedContext> fakeTime;
};

TEST_F(ControllerMachine, EveryOperationOfTheKavorDriverIsAnswered) {
    CProtocolKavor cmm;
    ASSERT_EQ(cmm.Connect(3), CMM_ONLINE) << cmm.GetLastError();
    FakeTime();
    for (const Operation& op : Operations(cmm))
        EXPECT_EQ(op.call(), CMM_READY) << op.name << ": " << cmm.GetLastError();
    EXPECT_EQ(cmm.GetCmmSerialNo(), "4711-0815");
    EXPECT_EQ(cmm.GetCmmType(), "MC 850");
    EXPECT_EQ(cmm.GetFirmwareVersion(), "3.12A");
    // The speeds and accelerations the driver set are the machine's now.
    EXPECT_EQ(machine.Speeds(), (std::array<double, 4>{500.0, 400.0, 300.0, 100.0}));
    EXPECT_EQ(machine.Accels(), (std::array<double, 4>{800.0, 700.0, 600.0, 250.0}));
    const std::string traffic = standin_test::ReadLog(folder + "/log");
    EXPECT_EQ(traffic.find("Unknown command"), std::string::npos) << traffic;
    EXPECT_EQ(cmm.Disconnect(), CMM_OFFLINE);
}

TEST_F(ControllerMachine, EveryOperationOfTheBrenmoorDriverIsAnswered) {
    CProtocolBrenmoor cmm;
    ASSERT_EQ(cmm.Connect(4), CMM_ONLINE) << cmm.GetLastError();
    ASSERT_EQ(cmm.Initialize(), CMM_READY) << cmm.GetLastError();
    for (const Operation& op : Operations(cmm))
        EXPECT_EQ(op.call(), CMM_READY) << op.name << ": " << cmm.GetLastError();
    // The controller keeps the serial number as the driver writes it, behind "M-"; the calibration
    // wizard writes the one the operator typed.
    EXPECT_EQ(cmm.GetCmmSerialNo(), "M-4711-0815");
    EXPECT_EQ(cmm.SetCmmSerialNo("SN42"), CMM_READY) << cmm.GetLastError();
    EXPECT_EQ(cmm.GetCmmSerialNo(), "M-SN42");
    EXPECT_EQ(cmm.SetCmmSerialNo("B-7"), CMM_READY) << cmm.GetLastError();
    EXPECT_EQ(cmm.GetCmmSerialNo(), "B-7");
    tagCMMLIMITS limits;
    ASSERT_EQ(cmm.GetLimits(limits, LIMITS_SOFTWARE), CMM_READY);
    EXPECT_NEAR(limits.xPlus, 850.0, 0.01);
    EXPECT_NEAR(limits.xMinus, -5.0, 0.01);
    EXPECT_NEAR(limits.zMinus, -600.0, 0.01);
    EXPECT_EQ(cmm.Disconnect(), CMM_OFFLINE);
}

TEST_F(ControllerMachine, AKavorMoveTakesItsTimeAndEndsAtTheTarget) {
    CProtocolKavor cmm;
    ASSERT_EQ(cmm.Connect(3), CMM_ONLINE) << cmm.GetLastError();
    // 100 mm in X at the power-on speed of 50 mm/s: about two seconds.
    ASSERT_EQ(cmm.MoveTo(200.0f, 200.0f, -50.0f, 0.0f, 0), CMM_BUSY) << cmm.GetLastError();
    Wait(1.0);
    EXPECT_EQ(cmm.GetStatus(0), CMM_BUSY);
    tagCMMAXES at;
    ASSERT_EQ(cmm.GetPosition(at), CMM_BUSY) << "the position is asked once the machine is ready";
    EXPECT_NEAR(machine.GetPosition()[0], 150.0, 3.0);
    Wait(1.2);
    EXPECT_EQ(cmm.GetStatus(0), CMM_READY);
    ASSERT_EQ(cmm.GetPosition(at), CMM_READY) << cmm.GetLastError();
    EXPECT_FLOAT_EQ(at.x, 200.0f);
    // A target beyond the limits is the controller's error, and the machine stays.
    EXPECT_EQ(cmm.MoveTo(2000.0f, 200.0f, -50.0f, 0.0f, 0), CMM_BUSY);
    EXPECT_EQ(cmm.GetStatus(0), CMM_READY);
    EXPECT_NE(cmm.GetLastError().find("outside the software limits"), std::string::npos);
    EXPECT_EQ(machine.GetPosition()[0], 200.0);
}

TEST_F(ControllerMachine, AKavorServoErrorMidMoveReachesTheDriver) {
    CProtocolKavor cmm;
    ASSERT_EQ(cmm.Connect(3), CMM_ONLINE) << cmm.GetLastError();
    machine.FailNextMove();
    ASSERT_EQ(cmm.MoveTo(200.0f, 200.0f, -50.0f, 0.0f, 0), CMM_BUSY);
    Wait(5.0);
    EXPECT_EQ(cmm.GetStatus(0), CMM_ERROR);
    const std::string errors = cmm.GetLastError();
    EXPECT_NE(errors.find("Servo error on the X axis"), std::string::npos) << errors;
}

TEST_F(ControllerMachine, AWindowAskingWhileARunDrivesTheMachineNeverMixesTheirExchanges) {
    // The run's worker reads positions and temperatures while the window's menus ask whether the
    // machine is homed: every answer goes to the command that asked for it.
    CProtocolKavor kavorCmm;
    CProtocolBrenmoor brenmoorCmm;
    ASSERT_EQ(kavorCmm.Connect(3), CMM_ONLINE);
    ASSERT_EQ(brenmoorCmm.Connect(4), CMM_ONLINE);
    ASSERT_EQ(brenmoorCmm.Initialize(), CMM_READY);
    FakeTime();
    for (CCMMCtrl* cmm : {static_cast<CCMMCtrl*>(&kavorCmm), static_cast<CCMMCtrl*>(&brenmoorCmm)}) {
        std::atomic<int> wrong{0};
        std::thread worker([&] {
            for (int i = 0; i < 15; ++i) {
                tagCMMAXES at;
                std::array<double, 32> temps{};
                if (cmm->GetPosition(at) != CMM_READY || at.y != 200.0f ||
                    cmm->GetAllTemps(temps) != CMM_READY || temps[4] != 20.05)
                    ++wrong;
            }
        });
        for (int i = 0; i < 60; ++i) {
            enHWStatusHomed homed = HOMED_UNKNOWN;
            if (cmm->GetHomedStatus(homed) != CMM_READY || homed != HOMED)
                ++wrong;
        }
        worker.join();
        EXPECT_EQ(wrong.load(), 0) << cmm->GetLastError();
    }
}

// A terminal program's end of the line, raw as picocom and minicom set it: what it types, and the
// first answer line that comes back (empty when none comes within a few seconds).
class TerminalEnd {
public:
    explicit TerminalEnd(const std::string& device) : m_fd(open(device.c_str(), O_RDWR | O_NOCTTY)) {
        termios t{};
        if (m_fd >= 0 && tcgetattr(m_fd, &t) == 0) {
            cfmakeraw(&t);
            tcsetattr(m_fd, TCSANOW, &t);
        }
        // What an earlier terminal left unread is not this one's answer.
        if (m_fd >= 0)
            tcflush(m_fd, TCIFLUSH);
    }
    ~TerminalEnd() {
        if (m_fd >= 0)
            close(m_fd);
    }
    std::string Ask(const std::string& typed) {
        if (m_fd < 0 || write(m_fd, typed.data(), typed.size()) != ssize_t(typed.size()))
            return {};
        std::string got;
        char c = 0;
        for (pollfd p = {m_fd, POLLIN, 0}; poll(&p, 1, 5000) == 1 && read(m_fd, &c, 1) == 1 && c != '\n';)
            got += c;
        return got;
    }

private:
    int m_fd;
};

// The controllers take CR, LF or CR LF as the end of a command line, as their terminal mode does:
// a terminal program's Enter sends CR alone.
TEST_F(ControllerMachine, EveryLineEndEndsACommandTypedInATerminal) {
    for (const char* end : {"\r", "\n", "\r\n"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(end)));
        TerminalEnd kavorTerminal(kavor.SlavePath());
        EXPECT_EQ(kavorTerminal.Ask(std::string("CMMTYP") + end), "CMMTYP V2,MC 850,SN4711-0815\r");
        TerminalEnd brenmoorTerminal(brenmoor.SlavePath());
        EXPECT_EQ(brenmoorTerminal.Ask(std::string("BHRV 0") + end), "HB 5.3");
    }
}

TEST_F(ControllerMachine, UnknownCommandsGetTheControllersError) {
    CProtocolKavor kavorCmm;
    ASSERT_EQ(kavorCmm.Connect(3), CMM_ONLINE);
    std::string reply;
    EXPECT_EQ(kavorCmm.Command("FLY HOME", reply, 1, 1, 0, 0), CMM_ERROR);
    EXPECT_EQ(kavorCmm.GetLastError(), "ERROR Unknown command: FLY HOME\n");

    CProtocolBrenmoor brenmoorCmm;
    ASSERT_EQ(brenmoorCmm.Connect(4), CMM_ONLINE);
    EXPECT_EQ(brenmoorCmm.Command("QQ", reply, 1, 1), CMM_ERROR);
    EXPECT_EQ(brenmoorCmm.GetLastError(), "UnRecognized Command: QQ with QQ?\n");
}

TEST_F(ControllerMachine, TheConstantsTheControllerListsAreTheOnesDownloadedToIt) {
    ASSERT_TRUE(
        fw::WriteFileAtomic(folder + "/CONSTANTS.DAT",
                            std::string("CONSTANTS 1\r\nSerial Number: 0042-7\r\nModel: MC 1200\r\n")));
    CProtocolKavor cmm;
    ASSERT_EQ(cmm.Connect(3), CMM_ONLINE);
    FakeTime();
    EXPECT_EQ(cmm.GetCmmSerialNo(), "0042-7");
}

} // namespace
