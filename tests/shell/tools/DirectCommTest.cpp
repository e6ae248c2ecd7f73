#include "shell/DirectComm.h"

#include "standins/cmmcontroller/KavorController.h"
#include "standins/cmmcontroller/MachineModel.h"
#include "tests/common/FakeProgram.h"
#include "tests/common/TestHome.h"
#include "tests/shell/tools/ToolsFixture.h"

#include "cmm/kavor/ProtocolKavor.h"
#include "cmm/offline/ProtocolOffline.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Process.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

TEST(DirectCommLine, EachPartIsOneArgument) {
    struct Case {
        std::string program;
        std::string emulator;
        std::vector<std::string> args;
    } cases[] = {
        {"/usr/bin/minicom", "", {"/usr/bin/minicom", "-o", "-b", "9600", "-D", "/dev/ttyS1"}},
        {"picocom", "", {"picocom", "-b", "9600", "/dev/ttyS1"}},
        {"/opt/my minicom",
         "/usr/bin/x-terminal-emulator",
         {"/usr/bin/x-terminal-emulator", "-e", "/opt/my minicom", "-o", "-b", "9600", "-D", "/dev/ttyS1"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDirectComm::CommandLine(c.program, "/dev/ttyS1", c.emulator), c.args) << c.program;
}

// A terminal program replaced by a fake that writes its arguments, one a line, and stays a moment.
class DirectComm : public tools_test::ToolsFixture {
protected:
    DirectComm() {
        fw::AppContext c = fw::Context();
        c.clock = &realClock;
        m_realTime = std::make_unique<fw::ScopedContext>(c);
        const std::string bin = testing_support::MakeTempFolder("bin");
        fake = bin + "/minicom";
        argsFile = bin + "/args";
        std::ofstream(fake) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << argsFile << "'\n/bin/sleep 0.3\n";
        chmod(fake.c_str(), 0755);
        appData.SetHypertrmPathName(fake);
        window.haveTerminal = true;
        window.minimize = [this] { events.push_back("minimize"); };
        window.restore = [this] { events.push_back("restore"); };
    }
    std::vector<std::string> Args() const {
        std::ifstream in(argsFile);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    fw::RealClock realClock;
    std::unique_ptr<fw::ScopedContext> m_realTime;
    std::string fake;
    std::string argsFile;
    CDirectComm::Window window;
    std::vector<std::string> events;
};

TEST_F(DirectComm, TheKavorLineIsLentToTheTerminalProgramAndTakenBack) {
    cmm_standin::CKavorController controller;
    settings.SetText("Ports", "COM2", controller.SlavePath());
    CProtocolKavor cmm;
    ASSERT_EQ(cmm.Connect(2), CMM_ONLINE) << cmm.GetLastError();
    // The controller logs a command before it answers it, and the connect ended on an answer: the
    // log holds the whole sequence.
    ASSERT_TRUE(controller.WaitForCommands(7));
    const std::vector<std::string> connectSequence = controller.Commands();
    controller.ClearLog();

    std::string duringRun = "not run";
    window.minimize = [&] {
        // What the driver sent when it let go of the line (echo mode, unanswered) comes before the
        // program starts.
        EXPECT_TRUE(controller.WaitForCommands(1));
        EXPECT_EQ(controller.Commands(), std::vector<std::string>{"\x05"});
        controller.ClearLog();
    };
    window.restore = [&] { duringRun = controller.RawBytes(); };
    CDirectComm::Run(cmm, appData, window);

    EXPECT_THAT(Args(), ElementsAre("-o", "-b", "9600", "-D", controller.SlavePath()));
    EXPECT_EQ(duringRun, "") << "nothing goes over the line while the program has it";
    EXPECT_EQ(cmm.IsConnected(), 2u);
    // First the clear, which throws away what the program may have left half typed, and a status
    // request, then the connect as at first.
    std::vector<std::string> takeBack = {"\x03", "\x02"};
    takeBack.insert(takeBack.end(), connectSequence.begin(), connectSequence.end());
    ASSERT_TRUE(controller.WaitForCommands(takeBack.size()));
    EXPECT_EQ(controller.Commands(), takeBack) << "the driver connects again as at first";
    EXPECT_EQ(controller.RawBytes().substr(0, 3), "\x03\x02\x0E") << "no line end carries out a half line";
    EXPECT_TRUE(Messages().empty());
}

// A terminal program that leaves a command half typed (without Enter) and ends: taking the line
// back throws it away, never carries it out: the machine neither moves nor homes, the controller
// answers as before, and the operator reads that what was left was not carried out.
TEST_F(DirectComm, AHalfTypedCommandLeftInTheTerminalIsNotCarriedOut) {
    for (const char* halfTyped : {"MOVDLT 50,0,0,0", "AUTZER"}) {
        SCOPED_TRACE(halfTyped);
        cmm_standin::CMachineModel machine;
        cmm_standin::CKavorController controller;
        controller.UseMachine(machine, "");
        settings.SetText("Ports", "COM2", controller.SlavePath());
        CProtocolKavor cmm;
        ASSERT_EQ(cmm.Connect(2), CMM_ONLINE) << cmm.GetLastError();
        const cmm_standin::CMachineModel::Position before = machine.GetPosition();
        std::ofstream(fake) << "#!/bin/sh\nfor device; do :; done\n"
                            << "stty -F \"$device\" raw -echo || exit 3\nexec 3<>\"$device\"\n"
                            << "printf '" << halfTyped << "' >&3\n";
        std::vector<std::string> told;
        window.tell = [&](const std::string& text) { told.push_back(text); };
        prompt.Clear();
        CDirectComm::Run(cmm, appData, window);

        EXPECT_TRUE(Messages().empty()) << Messages().front();
        ASSERT_EQ(cmm.IsConnected(), 2u);
        EXPECT_EQ(cmm.GetStatus(0), CMM_READY) << cmm.GetLastError();
        EXPECT_EQ(cmm.GetCmmType(), "MC 850") << cmm.GetLastError();
        for (const std::string& command : controller.Commands())
            EXPECT_NE(command.rfind(std::string(halfTyped).substr(0, 6), 0), 0u)
                << "carried out: " << command;
        EXPECT_EQ(machine.GetState(), cmm_standin::CMachineModel::State::kReady);
        EXPECT_EQ(machine.GetPosition(), before);
        EXPECT_EQ(told,
                  std::vector<std::string>{"The CMM was connected again after Direct Comm: any command left "
                                           "unfinished in the terminal program was thrown away, not carried "
                                           "out."});
    }
}

// A take-back whose connect fails names the driver's cause: here a controller that answers busy.
TEST_F(DirectComm, AConnectAfterTheTerminalThatFailsNamesTheCause) {
    cmm_standin::CKavorController controller;
    settings.SetText("Ports", "COM2", controller.SlavePath());
    CProtocolKavor cmm;
    ASSERT_EQ(cmm.Connect(2), CMM_ONLINE) << cmm.GetLastError();
    window.minimize = [&] { controller.SetReply("\x02", {"BUSY"}); };
    CDirectComm::Run(cmm, appData, window);
    EXPECT_EQ(cmm.IsConnected(), 0u);
    EXPECT_EQ(Messages(),
              std::vector<std::string>{"The CMM could not be connected again on COM2.\nThe CMM "
                                       "controller answered that it is busy: the machine is still "
                                       "moving or homing. Wait until it stands still, then connect "
                                       "the CMM again.\n"});
}

// A terminal program as an operator uses it: it types a command ended by Enter (CR alone, as
// picocom and minicom send it), keeps the first line of the answer, and leaves a half-typed command
// on the line when it ends.
TEST_F(DirectComm, ACommandTypedInTheTerminalIsAnsweredAndTheLineIsTakenBackAfterAHalfTypedOne) {
    cmm_standin::CKavorController controller;
    settings.SetText("Ports", "COM2", controller.SlavePath());
    CProtocolKavor cmm;
    ASSERT_EQ(cmm.Connect(2), CMM_ONLINE) << cmm.GetLastError();
    const std::string type = cmm.GetCmmType();
    const std::string answer = argsFile + ".answer";
    std::ofstream(fake) << "#!/bin/sh\nfor device; do :; done\n"
                        << "stty -F \"$device\" raw -echo || exit 3\nexec 3<>\"$device\"\n"
                        << "printf 'CMMTYP\\r' >&3\n"
                        << "timeout 20 head -n 1 <&3 > '" << answer << "'\n"
                        << "printf 'SHOW VO' >&3\n";
    CDirectComm::Run(cmm, appData, window);

    std::ifstream in(answer);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "CMMTYP V2,MC 850,SN4711\r") << "the controller answers a line ended by CR alone";
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    ASSERT_EQ(cmm.IsConnected(), 2u);
    EXPECT_EQ(cmm.GetStatus(0), CMM_READY) << cmm.GetLastError();
    EXPECT_EQ(cmm.GetCmmType(), type) << cmm.GetLastError();
}

// A CMM driver without a device that notes its connects and disconnects.
class LinkCmm : public CProtocolOffline {
public:
    std::vector<std::string> calls;
    enCMMStatus Connect(unsigned port) override {
        calls.push_back("Connect " + std::to_string(port));
        m_connectedPort = port;
        return CMM_ONLINE;
    }
    enCMMStatus Disconnect() override {
        calls.push_back("Disconnect");
        m_connectedPort = 0;
        return CMM_OFFLINE;
    }
};

TEST_F(DirectComm, EveryPortOfThePortsMappingIsLent) {
    settings.SetText("Ports", "COM5", "/dev/ttyUSB0");
    settings.SetText("Ports", "COM17", "/dev/serial/by-id/usb-ctrl");
    const struct {
        unsigned port;
        const char* device;
    } cases[] = {{5, "/dev/ttyUSB0"}, {17, "/dev/serial/by-id/usb-ctrl"}, {9, "/dev/ttyS8"}};
    for (const auto& c : cases) {
        LinkCmm cmm;
        cmm.Connect(c.port);
        cmm.calls.clear();
        events.clear();
        CDirectComm::Run(cmm, appData, window);
        EXPECT_THAT(Args(), ElementsAre("-o", "-b", "9600", "-D", c.device)) << c.port;
        EXPECT_THAT(cmm.calls, ElementsAre("Disconnect", "Connect " + std::to_string(c.port)));
        EXPECT_THAT(events, ElementsAre("minimize", "restore"));
    }
}

TEST_F(DirectComm, AMissingProgramIsAskedForAndAFailedStartReported) {
    LinkCmm cmm;
    cmm.Connect(1);
    cmm.calls.clear();
    const std::string missing = fs::path(fake).parent_path().string() + "/picocom";
    appData.SetHypertrmPathName(missing);
    std::string offered;
    window.locate = [&](const std::string& current) {
        offered = current;
        return std::string(); // the operator cancels the file dialog
    };
    prompt.QueueAnswer(fw::IDOK);
    CDirectComm::Run(cmm, appData, window);

    const std::vector<fw::ScriptedPrompt::Call> calls = prompt.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].text, CDirectComm::kNotFound);
    EXPECT_EQ(offered, missing);
    EXPECT_EQ(appData.GetHypertrmPathName(), missing);
    EXPECT_EQ(calls[1].title, CDirectComm::kLoadErrorCaption);
    EXPECT_FALSE(calls[1].text.empty()) << "the system's text for the error";
    EXPECT_THAT(events, ElementsAre("minimize", "restore"));
    EXPECT_THAT(cmm.calls, ElementsAre("Disconnect", "Connect 1"));

    prompt.Clear();
    window.locate = [this](const std::string&) { return fake; };
    prompt.QueueAnswer(fw::IDOK);
    CDirectComm::Run(cmm, appData, window);
    EXPECT_EQ(appData.GetHypertrmPathName(), fake) << "the located program is kept";
    EXPECT_EQ(Args().back(), "/dev/ttyS0");
}

TEST_F(DirectComm, WithoutATerminalItRunsInATerminalEmulatorOrSaysWhyItCannot) {
    testing_support::FakeProgramPath path; // only /bin beside it
    for (const char* emulator : CDirectComm::kEmulators)
        if (!fw::Process::FindInPath(emulator).empty())
            GTEST_SKIP() << "this system has " << emulator << " in /bin";
    window.haveTerminal = false; // started from a desktop launcher
    LinkCmm cmm;
    cmm.Connect(1);
    cmm.calls.clear();
    CDirectComm::Run(cmm, appData, window);
    EXPECT_EQ(Messages(), std::vector<std::string>{CDirectComm::kNoTerminal});
    EXPECT_TRUE(Args().empty()) << "the program would have ended at once without a terminal";
    EXPECT_TRUE(events.empty()) << "the main window stays as it is";
    EXPECT_THAT(cmm.calls, ElementsAre("Disconnect", "Connect 1"));

    // With the desktop's emulator the program runs inside it.
    path.Install("x-terminal-emulator");
    prompt.Clear();
    cmm.calls.clear();
    CDirectComm::Run(cmm, appData, window);
    EXPECT_EQ(path.Args("x-terminal-emulator"), "-e\n" + fake + "\n-o\n-b\n9600\n-D\n/dev/ttyS0\n");
    EXPECT_TRUE(Messages().empty());
    EXPECT_THAT(events, ElementsAre("minimize", "restore"));
    EXPECT_THAT(cmm.calls, ElementsAre("Disconnect", "Connect 1"));

    // A program that ends with an error says so.
    path.Install("x-terminal-emulator", testing_support::FakeProgramPath::kIgnoresInput, 4);
    CDirectComm::Run(cmm, appData, window);
    EXPECT_EQ(Messages(), std::vector<std::string>{"The terminal program ended with exit status 4."});
}

} // namespace
