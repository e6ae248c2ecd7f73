#include "standins/cmmcontroller/StandinOptions.h"

#include "cmm/brenmoor/ProtocolBrenmoor.h"
#include "cmm/kavor/ProtocolKavor.h"
#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/Format.h"
#include "framework/core/MemorySettingsStore.h"
#include "framework/core/ScriptedPrompt.h"
#include "tests/common/BuildTree.h"
#include "tests/common/TestHome.h"
#include "tests/standins/cmmcontroller/StandinProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using cmm_standin::StandinOptions;
using standin_test::ReadAll;
using standin_test::ReadLog;
using standin_test::StandinProgram;

namespace {

// The kind is the one positional word and may come before or after the options. A missing or
// second kind, an unknown kind, or an option without its value makes Parse return false with a
// message.
TEST(StandinOptions, TheControllerAndTheLinkComeFromTheCommandLine) {
    const struct {
        std::vector<std::string> args;
        bool ok;
        StandinOptions::Kind kind;
        std::string link;
    } cases[] = {
        {{"kavor"}, true, StandinOptions::Kind::Kavor, ""},
        {{"brenmoor", "--link", "/tmp/x", "--log", "/tmp/l"}, true, StandinOptions::Kind::Brenmoor, "/tmp/x"},
        {{"--link", "/tmp/y", "kavor"}, true, StandinOptions::Kind::Kavor, "/tmp/y"},
        {{}, false, StandinOptions::Kind::Kavor, ""},
        {{"kavor", "--link"}, false, StandinOptions::Kind::Kavor, ""},
        {{"kavor", "--log"}, false, StandinOptions::Kind::Kavor, ""},
        {{"kavor", "brenmoor"}, false, StandinOptions::Kind::Kavor, ""},
        {{"renishaw"}, false, StandinOptions::Kind::Kavor, ""},
    };
    for (const auto& c : cases) {
        StandinOptions options;
        std::string error;
        // Parse reports failure through its return value and error text; the options are checked
        // only when it succeeds.
        ASSERT_EQ(StandinOptions::Parse(c.args, options, error), c.ok) << testing::PrintToString(c.args);
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(options.kind, c.kind);
        EXPECT_EQ(options.link, c.link);
    }
}

// Each fault option adds one entry, in command-line order, holding its kind and its argument text
// as given.
TEST(StandinOptions, TimeFilesAndFaultsComeFromTheCommandLine) {
    StandinOptions options;
    std::string error;
    ASSERT_TRUE(StandinOptions::Parse({"kavor", "--time-scale", "20", "--folder", "/tmp/f", "--port", "7",
                                       "--config", "/tmp/m.cfg", "--garble-at", "GETPOS#3", "--drop-line-at",
                                       "STATUS#9:500", "--timeout-at", "12", "--late-at", "READTP#2",
                                       "--machine-error-at", "MOVABS#2"},
                                      options, error))
        << error;
    EXPECT_EQ(options.timeScale, 20.0);
    EXPECT_EQ(options.folder, "/tmp/f");
    EXPECT_EQ(options.port, 7);
    EXPECT_EQ(options.config, "/tmp/m.cfg");
    using Kind = cmm_standin::CLineFaults::Kind;
    const std::vector<std::pair<Kind, std::string>> faults = {{Kind::kGarble, "GETPOS#3"},
                                                              {Kind::kDropLine, "STATUS#9:500"},
                                                              {Kind::kTimeout, "12"},
                                                              {Kind::kLate, "READTP#2"},
                                                              {Kind::kMachineError, "MOVABS#2"}};
    EXPECT_EQ(options.faults, faults);
    // Refused: a zero or non-numeric time scale, port 0, a fault spec with nothing after '#', the
    // late spec "x:10", and an unknown option.
    const std::vector<std::vector<std::string>> refused = {
        {"kavor", "--time-scale", "0"},      {"kavor", "--time-scale", "fast"}, {"kavor", "--port", "0"},
        {"kavor", "--garble-at", "GETPOS#"}, {"kavor", "--late-at", "x:10"},    {"kavor", "--colour", "red"},
    };
    for (const auto& args : refused) {
        error.clear();
        EXPECT_FALSE(StandinOptions::Parse(args, options, error)) << testing::PrintToString(args);
        EXPECT_FALSE(error.empty());
    }
}

// The settings map COM5 to the stand-in's link, as the operator maps it.
class ControllerStandin : public ::testing::Test {
protected:
    // The constructor body runs after every member is built, so folder is already made when COM5
    // is mapped to it.
    ControllerStandin() { settings.SetText("Ports", "COM5", folder + "/line"); }

    std::string folder = testing_support::MakeTempFolder("controller");
    fw::MemorySettingsStore settings;
    fw::ScriptedPrompt prompt;
    fw::RealClock clock;
    // Declared last, context is built after the settings, prompt and clock whose addresses it
    // takes, and is destroyed before them.
    fw::ScopedContext context{[this] {
        fw::AppContext c;
        c.settings = &settings;
        c.prompt = &prompt;
        c.clock = &clock;
        return c;
    }()};
};

// What the controller commands ask of a connected machine.
void ExpectAMachine(CCMMCtrl& cmm) {
    // Port 5 resolves through the fixture's settings, and IsConnected then reports that port
    // number.
    ASSERT_EQ(cmm.Connect(5), CMM_ONLINE) << cmm.GetLastError();
    EXPECT_EQ(cmm.IsConnected(), 5u);
    EXPECT_EQ(cmm.Initialize(), CMM_READY) << cmm.GetLastError();
    EXPECT_EQ(cmm.GetStatus(0), CMM_READY) << cmm.GetLastError();
    enHWStatusHomed homed = HOMED_UNKNOWN;
    EXPECT_EQ(cmm.GetHomedStatus(homed), CMM_READY) << cmm.GetLastError();
    EXPECT_EQ(homed, HOMED);
    tagCMMLIMITS limits;
    EXPECT_EQ(cmm.GetLimits(limits, LIMITS_SOFTWARE), CMM_READY) << cmm.GetLastError();
    EXPECT_GT(limits.xPlus, limits.xMinus);
    tagCMMPOS position;
    EXPECT_EQ(cmm.GetPosition(position), CMM_READY) << cmm.GetLastError();
    float x = 0, y = 0, z = 0, w = 0, a5 = 0, a6 = 0;
    EXPECT_EQ(cmm.GetMaxVel(x, y, z, w, a5, a6), CMM_READY) << cmm.GetLastError();
    EXPECT_EQ(cmm.GetMaxAccel(x, y, z, w, a5, a6), CMM_READY) << cmm.GetLastError();
    // The controller commands lend the line and take it back.
    EXPECT_EQ(cmm.Disconnect(), CMM_OFFLINE) << cmm.GetLastError();
    // A second Connect after Disconnect shows that the line was given back and can be taken again.
    ASSERT_EQ(cmm.Connect(5), CMM_ONLINE) << cmm.GetLastError();
    EXPECT_EQ(cmm.Disconnect(), CMM_OFFLINE);
}

TEST_F(ControllerStandin, TheKavorDriverWorksThroughTheStandinsLine) {
    StandinProgram program(CMMCONTROLLER_STANDIN, "kavor", folder);
    const std::string announced = program.Announcement();
    // The announcement names a pseudo-terminal, and the program's link must point at that same
    // device path.
    ASSERT_EQ(announced.rfind("Kavor controller on /dev/pts/", 0), 0u) << announced;
    char target[256] = {};
    ASSERT_GT(readlink(program.link.c_str(), target, sizeof target - 1), 0);
    EXPECT_EQ(announced, std::string("Kavor controller on ") + target);

    // The laser stand-ins find its machine's position in the stand-ins' folder while it runs.
    EXPECT_EQ(ReadAll(folder + "/cmmcontroller.ini"),
              "position = 100.000000 200.000000 -50.000000 0.000000\n");

    CProtocolKavor cmm;
    ExpectAMachine(cmm);
    // Stop returns the program's exit status; afterwards the link and the position file must both
    // be gone.
    EXPECT_EQ(program.Stop(), 0);
    struct stat st;
    EXPECT_NE(lstat(program.link.c_str(), &st), 0) << "the link goes with the program";
    EXPECT_NE(lstat((folder + "/cmmcontroller.ini").c_str(), &st), 0) << "no laser follows a machine gone";
    // The log holds what the driver sent, one command a line, its control bytes spelt out, each
    // followed by the controller's whole answer.
    const std::string log = ReadLog(program.log);
    // The session must open with the bytes 0x0E and 0x02, answered by READY and CR LF, all written
    // as escaped text.
    EXPECT_EQ(log.rfind("<< \\x0E\n<< \\x02\n>> READY\\r\\n\n", 0), 0u) << log;
    EXPECT_NE(log.find("\n<< GETPOS\n>> POS 100.0000,200.0000,-50.0000,0.0000\\r\\n%\\r\\n\n"),
              std::string::npos)
        << log;
    // The last 8 characters are "<< " (3), the four characters of the escaped 0x05, and the
    // newline.
    EXPECT_EQ(log.substr(log.size() - 8), "<< \\x05\n") << "each session ends with echo communication";
}

TEST_F(ControllerStandin, TheBrenmoorDriverWorksThroughTheStandinsLine) {
    StandinProgram program(CMMCONTROLLER_STANDIN, "brenmoor", folder);
    ASSERT_EQ(program.Announcement().rfind("Brenmoor controller on /dev/pts/", 0), 0u);
    CProtocolBrenmoor cmm;
    ExpectAMachine(cmm);
    EXPECT_EQ(program.Stop(), 0);
}

TEST_F(ControllerStandin, ADroppedLineComesBackAtTheSameLinkAndTheDriverReconnects) {
    StandinProgram program(CMMCONTROLLER_STANDIN, "kavor", folder, {"--drop-line-at", "GETPOS#1:300"});
    ASSERT_FALSE(program.Announcement().empty());
    CProtocolKavor cmm;
    ASSERT_EQ(cmm.Connect(5), CMM_ONLINE) << cmm.GetLastError();
    tagCMMAXES at;
    const enCMMStatus dropped = cmm.GetPosition(at);
    EXPECT_TRUE(dropped == CMM_COMM_ERROR || dropped == CMM_COMM_WARNING) << dropped;
    cmm.Disconnect();
    // The line is back as a new one behind the same link (the kernel may give it the old one's
    // number): the stand-in notes it once the link leads there.
    const std::string note = "!! new line ";
    std::string log;
    // Polls the log up to 3000 times, 10 ms apart (about 30 s), for the note naming the new line.
    for (int i = 0; i < 3000 && (log = ReadLog(program.log)).find(note) == std::string::npos; ++i)
        usleep(10000);
    const size_t noted = log.find(note);
    ASSERT_NE(noted, std::string::npos) << log;
    const size_t from = noted + note.size();
    // The note's text up to the end of the line is the device path, which must equal the link's
    // current target.
    const std::string line = log.substr(from, log.find('\n', from) - from);
    char target[256] = {};
    ASSERT_GT(readlink(program.link.c_str(), target, sizeof target - 1), 0);
    EXPECT_EQ(std::string(target), line);
    // Reconnecting through the same COM5 mapping reaches the new line, and GETPOS answers again.
    ASSERT_EQ(cmm.Connect(5), CMM_ONLINE) << cmm.GetLastError();
    EXPECT_EQ(cmm.GetPosition(at), CMM_READY) << cmm.GetLastError();
    cmm.Disconnect();
    EXPECT_EQ(program.Stop(), 0);
    // The log marks the drop right after the GETPOS it cut off, with no answer in between.
    EXPECT_NE(ReadLog(program.log).find("<< GETPOS\n!! line dropped\n"), std::string::npos)
        << ReadLog(program.log);
}

// A disk so busy that each write of the machine's position takes 1.5 s, twice a status answer's
// time limit: every answer still comes at once, and the controller says its machine is ready only
// once the file that the following lasers read holds where it stopped.
TEST_F(ControllerStandin, ABusyDiskHoldsNoAnswerBackAndReadyWaitsForThePositionFile) {
    for (const char* kind : {"kavor", "brenmoor"}) {
        SCOPED_TRACE(kind);
        StandinProgram program(CMMCONTROLLER_STANDIN, kind, folder,
                               {"--position-write-delay", "1500", "--time-scale", "20"});
        ASSERT_FALSE(program.Announcement().empty());
        std::unique_ptr<CCMMCtrl> cmm;
        if (std::string(kind) == "kavor")
            cmm = std::make_unique<CProtocolKavor>();
        else
            cmm = std::make_unique<CProtocolBrenmoor>();
        ASSERT_EQ(cmm->Connect(5), CMM_ONLINE) << cmm->GetLastError();
        // The two moves come in turn, and after each the file must hold that move's x, so the
        // second shows the file follows a later stop and not only the first.
        for (const float x : {150.0f, 120.0f}) {
            const enCMMStatus moving = cmm->MoveTo(x, 200.0f, -50.0f, 0.0f, 0);
            ASSERT_TRUE(moving == CMM_READY || moving == CMM_BUSY) << cmm->GetLastError();
            // Polled until ready, as a run polls: a status held back by the disk fails the poll.
            enCMMStatus status = CMM_BUSY;
            for (int polls = 0; status == CMM_BUSY && polls < 100000; ++polls)
                status = cmm->GetStatus(0);
            ASSERT_EQ(status, CMM_READY) << cmm->GetLastError() << ReadAll(program.log);
            EXPECT_EQ(ReadAll(folder + "/cmmcontroller.ini"),
                      fw::Format("position = %.6f 200.000000 -50.000000 0.000000\n", x));
        }
        cmm->Disconnect();
        EXPECT_EQ(program.Stop(), 0);
    }
}

TEST_F(ControllerStandin, APathThatIsNoLinkOfOursIsLeftAlone) {
    // A regular file already sits at folder/line, the path the settings give COM5. The program
    // must exit with status 1 and leave the file's content as it was.
    std::ofstream(folder + "/line") << "mine";
    StandinProgram program(CMMCONTROLLER_STANDIN, "kavor", folder);
    EXPECT_EQ(program.Wait(), 1);
    EXPECT_EQ(ReadAll(folder + "/line"), "mine");
}

} // namespace
