// The link, command exchange, status and initialisation of the Brenmoor driver against a
// simulated controller.
#include "cmm/brenmoor/BrenmoorLink.h"
#include "devices/DeviceLogs.h"
#include "tests/cmm/EndlessPort.h"
#include "tests/cmm/LineWords.h"
#include "tests/cmm/brenmoor/BrenmoorLine.h"

#include "framework/core/Messages.h"

#include <chrono>
#include <functional>
#include <thread>

namespace brenmoor_test {
namespace {

using BrenmoorLink = BrenmoorLine;

TEST_F(BrenmoorLink, ConnectSetsTheControllersLineAndSendsNothing) {
    EXPECT_EQ(cmm.IsConnected(), 3u);
    const termios t = sim.LineSettings();
    EXPECT_EQ(cfgetospeed(&t), speed_t(B19200));
    // A pseudo-terminal keeps the odd-parity choice but drops parity generation and the word size.
    EXPECT_EQ(t.c_cflag & PARODD, tcflag_t(PARODD));
    EXPECT_EQ(t.c_cflag & CSTOPB, 0u);
    EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF), tcflag_t(IXON | IXOFF));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(sim.Received(), "");
}

TEST_F(BrenmoorLink, ConnectToAMissingPortFailsWithThePortsText) {
    settings.SetText("Ports", "COM4", "/nonexistent/tty");
    CProtocolBrenmoor other;
    EXPECT_EQ(other.Connect(4), CMM_OFFLINE);
    EXPECT_EQ(other.IsConnected(), 0u);
    EXPECT_EQ(other.GetLastError(), "Communications port error: COM4\nPort not found\n");
    EXPECT_EQ(other.Initialize(), CMM_OFFLINE);
}

TEST_F(BrenmoorLink, InitializeWakesTheControllerAndRunsTheSequence) {
    sim.Answer(">HRB2", {"H>0.5,2,1.25"});
    EXPECT_EQ(cmm.Initialize(), CMM_READY);
    EXPECT_EQ(sim.Received(), "%@C\x1b"
                              "3\n#H\nBHIL EFGI\n>HRE16\n>HRA11\nBHRV -1\nBHME\nBHTF\naHMD\n>HRB2\n");
    EXPECT_EQ(cmm.GetLinearScaleFactor(0), 0.5);
    EXPECT_EQ(cmm.GetLinearScaleFactor(1), 2.0);
    EXPECT_EQ(cmm.GetLinearScaleFactor(2), 1.25);
    EXPECT_EQ(cmm.GetLinearScaleFactor(3), 1.0);
    EXPECT_EQ(Errors(), "");
}

TEST_F(BrenmoorLink, InitializeRefusesBadScaleFactorsAndRevisions) {
    struct Case {
        const char* command;
        const char* answer;
        const char* error;
    };
    const Case cases[] = {
        {">HRB2", ">H1,1,1", "Invalid Response to>HRB2 with >H1,1,1"},
        {">HRB2", "H>", "Invalid response to >HRB2 Command"},
        {">HRB2", "H>1,,1", "Invalid response to >HRB2 Command during Tokenize"},
        {">HRB2", "H>1,2", "Invalid response to >HRB2 Command during Tokenize"},
        {">HRB2", "H>0,1,1", "Invalid response to >HRB2 Command"},
        {">HRB2", "H>1,abc,1", "Invalid response to >HRB2 Command, non-numeric"},
        {">HRB2", "H>1,1,0", "Invalid response to >HRB2 Command, non-numeric"},
        {"BHRV -1", "HB5", "Invalid response to BHRV -1 Command"},
        {">HRE16", "H>0", "Invalid response to >HRE16 Command"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        AnswerInitialization();
        sim.AnswerOnce(c.command, {c.answer});
        cmm.EmptyErrorList();
        EXPECT_EQ(cmm.Initialize(), CMM_ERROR);
        EXPECT_EQ(Errors(), std::string(c.error) + "\n");
        EXPECT_EQ(cmm.GetLinearScaleFactor(1), 1.0);
    }
}

TEST_F(BrenmoorLink, InitializeSwitchesTheTemperatureModelOnOnAHomedMachine) {
    sim.Answer(">HRE16", {"H>05"});
    EXPECT_EQ(cmm.Initialize(), CMM_READY);
    EXPECT_EQ(sim.ReceivedLines(), (Lines{"%@C\x1b"
                                          "3",
                                          "#H", "BHIL EFGI", ">HRE16", "%D", "%D", "@HE", "BHRV -1", "BHME",
                                          "BHTF", "aHMD", ">HRB2"}));
    int enabled = 0;
    cmm.GetTempCompEnabled(enabled);
    EXPECT_EQ(enabled, 1);
    enTempCompType type = TEMPCOMP_NONE;
    EXPECT_EQ(cmm.GetTempComp(type), CMM_READY);
    EXPECT_EQ(type, TEMPCOMP_PARAMETRIC);
}

TEST_F(BrenmoorLink, AsynchronousReportsAreAcknowledgedBeforeTheAnswerIsTaken) {
    struct Case {
        const char* report;
        const char* ack;
        bool sameBurst; // the answer follows the report at once instead of after the acknowledgement
    };
    const Case cases[] = {
        {"GA", "AG", false}, {"FA7", "AF", false}, {"E&?3", "&E", false}, {"GA1", "AG", true}};
    const std::string status = StatusReply({kBusy});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        sim.ClearReceived();
        if (c.sameBurst) {
            sim.AnswerOnce("%D", {c.report, status});
        } else {
            sim.AnswerOnce("%D", {c.report});
            sim.AnswerOnce(c.ack, {status});
        }
        std::string reply;
        EXPECT_EQ(cmm.Command("%D", reply, 1, 1), CMM_READY);
        EXPECT_EQ(reply, status);
        EXPECT_TRUE(sim.WaitForCount(c.ack, 1, 1000));
        EXPECT_EQ(sim.ReceivedLines(), (Lines{"%D", c.ack}));
        EXPECT_EQ(Errors(), "");
    }
}

TEST_F(BrenmoorLink, TheAnswerMustEchoTheCommandExchanged) {
    struct Case {
        std::vector<std::string> answer;
        enCMMStatus result;
        const char* reply;
        std::string error;
    };
    const Case cases[] = {
        {{"H>1,2\r"}, CMM_READY, "H>1,2", ""},
        // the answer to another command: a failed read on a line that is still there
        {{">H1,2"}, CMM_COMM_WARNING, ">H1,2", "Invalid Response to>HRB2 with >H1,2\n"},
        // A refusal is the controller's answer: the line is fine.
        {{"H>?"}, CMM_ERROR, "H>?", "UnRecognized Command: >HRB2 with H>?\n"},
        // A lone character is no answer yet: the engine reads on.
        {{"H", ">3"}, CMM_READY, "H>3", ""},
        {{}, CMM_COMM_WARNING, "", cmm_test::NoAnswer(cmm_test::CommandRequest(">HRB2"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        sim.AnswerOnce(">HRB2", c.answer);
        std::string reply = "old";
        EXPECT_EQ(cmm.Command(">HRB2", reply, 1, 1), c.result);
        EXPECT_EQ(reply, c.reply);
        EXPECT_EQ(Errors(), c.error);
    }
}

TEST_F(BrenmoorLink, ABrokenLineCountsAsLost) {
    sim.HangUp();
    std::string reply;
    // Whether the write or the wait for the answer finds it gone, the line is lost, not slow.
    EXPECT_EQ(cmm.Command(">HRB6", reply, 1, 1), CMM_COMM_ERROR);
    EXPECT_EQ(cmm.Command(">HRB6", reply, 1, 1), CMM_COMM_ERROR);
    // The port's own text for its broken state.
    EXPECT_NE(Errors().find("Input/output error"), std::string::npos);
    EXPECT_EQ(cmm.GetStatus(0), CMM_COMM_ERROR);
}

TEST_F(BrenmoorLink, ALineWaitingBeforeTheCommandIsLoggedAndDropped) {
    sim.Send("D%late\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    sim.Answer(">HRB6", {"H>fresh"});
    std::string reply;
    EXPECT_EQ(cmm.Command(">HRB6", reply, 1, 1), CMM_READY);
    EXPECT_EQ(reply, "H>fresh");
    EXPECT_EQ(cmm.GetListCommLog().Lines(), (Lines{">> D%late", "<< >HRB6", ">> H>fresh"}));
}

TEST_F(BrenmoorLink, AnAnswerThatCameTooLateIsNeverTakenForTheNextCommands) {
    // The controller answers the first ">HRB6" only after the driver's time limit.
    cmm_standin::CLineFaults faults;
    std::string error;
    ASSERT_TRUE(faults.Add(cmm_standin::CLineFaults::Kind::kLate, ">HRB6#1:1400", error)) << error;
    sim.Session().SetFaults(&faults);
    sim.Answer(">HRB6", {"H>first"});
    std::string reply;
    EXPECT_EQ(cmm.Command(">HRB6", reply, 1, 1), CMM_COMM_WARNING);
    sim.Answer(">HRB6", {"H>second"});
    sim.ClearReceived();
    // Its late answer arrives while the next command is on its way: the line is brought back in
    // step with a status request first.
    EXPECT_EQ(cmm.Command(">HRB6", reply, 1, 1), CMM_READY);
    EXPECT_EQ(reply, "H>second");
    EXPECT_EQ(sim.ReceivedLines(), (Lines{"%D", ">HRB6"}));
    sim.Session().SetFaults(nullptr);
}

// Reads of the status, the position and the controller's type in turn, n in all, each told as
// "<kind> right", "<kind> failed" or "<kind> wrong" (a value that is not the controller's).
class BrenmoorReads : public BrenmoorLine {
protected:
    BrenmoorReads() {
        sim.SetReplyDelayMs(20);
        sim.Answer("BHIM", {"HBX10.0Y20.0Z30.0"});
        sim.Answer(">HRB6", {"H>MC 850"});
    }

    std::vector<std::string> ReadInTurn(size_t n) {
        const auto outcome = [](enCMMStatus rc, bool right) {
            return rc == CMM_READY && right            ? "right"
                   : rc == CMM_READY || rc == CMM_BUSY ? "wrong"
                                                       : "failed";
        };
        const std::vector<std::function<std::string()>> reads = {
            [&] { return std::string("status ") + outcome(cmm.GetStatus(0), true); },
            [&] {
                tagCMMPOS p;
                const enCMMStatus rc = cmm.GetPosition(p);
                return std::string("position ") + outcome(rc, p.x == 10.0f && p.y == 20.0f && p.z == 30.0f);
            },
            [&] {
                std::string reply;
                const enCMMStatus rc = cmm.Command(">HRB6", reply, 1, 1);
                return std::string("type ") + outcome(rc, reply == "H>MC 850");
            },
        };
        std::vector<std::string> told;
        for (size_t i = 0; i < n; ++i)
            told.push_back(reads[i % reads.size()]());
        return told;
    }

    // n outcomes, "failed" where failed says so, else "right".
    static std::vector<std::string> Expected(size_t n, const std::function<bool(size_t)>& failed) {
        static const char* const kinds[] = {"status", "position", "type"};
        std::vector<std::string> told;
        for (size_t i = 0; i < n; ++i)
            told.push_back(std::string(kinds[i % 3]) + (failed(i) ? " failed" : " right"));
        return told;
    }
};

// One answer comes after the line's time limit, then the controller answers in order and in 20 ms:
// the read it struck fails, and every later read gets its own answer, never the late one nor the
// one to the status request that brought the line back in step.
TEST_F(BrenmoorReads, AfterALateAnswerEveryLaterReadGetsItsOwnAnswer) {
    struct Case {
        const char* late;
        const char* command;
        std::string lateAnswer; // differs from the standing one, so that taking it would show
        size_t struck;          // the read it strikes, of those in turn
    };
    const Case cases[] = {
        {"%D#1:1400", "%D", StatusReply({kHomed, kBusy}), 0},
        {"BHIM#1:1400", "BHIM", "HBX90.0Y90.0Z90.0", 1},
        {">HRB6#1:1400", ">HRB6", "H>OTHER", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.late);
        cmm_standin::CLineFaults faults;
        std::string error;
        ASSERT_TRUE(faults.Add(cmm_standin::CLineFaults::Kind::kLate, c.late, error)) << error;
        sim.AnswerOnce(c.command, {c.lateAnswer});
        sim.Session().SetFaults(&faults);
        EXPECT_EQ(ReadInTurn(15), Expected(15, [&](size_t i) { return i == c.struck; }));
        sim.Session().SetFaults(nullptr);
    }
}

// Two, three and four status answers in a row come late, each with the busy bit set, which no
// read takes for its own, the answers to the requests that bring the line back in step among
// them: each read they strike fails, and every later read gets its own answer.
TEST_F(BrenmoorReads, AfterLateAnswersInARowEveryLaterReadGetsItsOwnAnswer) {
    for (size_t late : {2, 3, 4}) {
        SCOPED_TRACE(late);
        cmm_standin::CLineFaults faults;
        std::string error;
        for (size_t i = 1; i <= late; ++i) {
            ASSERT_TRUE(
                faults.Add(cmm_standin::CLineFaults::Kind::kLate, "%D#" + std::to_string(i) + ":100", error))
                << error;
            sim.AnswerOnce("%D", {StatusReply({kHomed, kBusy})});
        }
        sim.Session().SetFaults(&faults);
        EXPECT_EQ(ReadInTurn(15), Expected(15, [&](size_t i) { return i < late; }));
        sim.Session().SetFaults(nullptr);
    }
    // Late answers to consecutive commands of any kind: no read takes another's answer, and the
    // last six all get their own.
    for (size_t first = 2, late = 2; late <= 4; ++first, ++late) {
        SCOPED_TRACE(testing::Message() << late << " from " << first);
        cmm_standin::CLineFaults faults;
        std::string error;
        for (size_t i = 0; i < late; ++i)
            ASSERT_TRUE(
                faults.Add(cmm_standin::CLineFaults::Kind::kLate, std::to_string(first + i) + ":100", error))
                << error;
        sim.Session().SetFaults(&faults);
        const std::vector<std::string> told = ReadInTurn(15);
        sim.Session().SetFaults(nullptr);
        for (size_t i = 0; i < told.size(); ++i)
            EXPECT_TRUE(!told[i].ends_with(" wrong") && (i < 9 || told[i].ends_with(" right")))
                << i << ": " << told[i];
    }
}

// A line that never goes quiet ends every read within its bound, with words that say so: the drain
// before a command, the wait for the homing's late answer, and the resync after an answer that did
// not fit.
TEST(BrenmoorLineBounds, ALineThatNeverGoesQuietEndsEveryReadWithinItsBound) {
    fw::FakeClock clock;
    fw::ScopedContext context{[&] {
        fw::AppContext c;
        c.clock = &clock;
        return c;
    }()};
    std::string reply;
    {
        CDeviceLogs logs;
        CBrenmoorLink link(logs);
        ASSERT_TRUE(link.Open("COM9", std::make_unique<cmm_test::EndlessPort>(true, "XX\n")));
        EXPECT_EQ(link.Command(">HRB6", reply, true, true, 0), CMM_COMM_WARNING);
        EXPECT_EQ(logs.GetLastError(), cmm_test::KeptSending(64));
        EXPECT_EQ(link.LateAnswer("BHZZ", reply), CMM_COMM_WARNING);
        EXPECT_EQ(logs.GetLastError(), cmm_test::KeptSending(64));
    }
    CDeviceLogs logs;
    CBrenmoorLink link(logs);
    ASSERT_TRUE(link.Open("COM9", std::make_unique<cmm_test::EndlessPort>(false, "XX\n")));
    EXPECT_EQ(link.Command(">HRB6", reply, true, true, 0), CMM_COMM_WARNING);
    EXPECT_EQ(logs.GetLastError(), "Invalid Response to>HRB6 with XX\n");
    EXPECT_EQ(link.Command(">HRB6", reply, true, true, 0), CMM_COMM_WARNING);
    EXPECT_EQ(logs.GetLastError(), cmm_test::KeptSending(64));
}

TEST_F(BrenmoorLink, CommandsWithoutReplyAreWrittenAsGiven) {
    std::string reply;
    EXPECT_EQ(cmm.Command("%@C", reply, 0, 0), CMM_READY);
    EXPECT_EQ(cmm.Command("BHOS", reply, 0, 1), CMM_READY);
    // The bytes reach the controller through the port's output thread.
    cmm_standin::WaitUntil([&] { return sim.Received().size() >= 8; }, 10000);
    EXPECT_EQ(sim.Received(), "%@CBHOS\n");
    EXPECT_EQ(clock.Sleeps(), (std::vector<unsigned>{1, 1}));
}

TEST_F(BrenmoorLink, StatusReadsTheBusyBitOfTheStatusText) {
    struct Case {
        std::string status;
        enCMMStatus result;
        const char* error;
    };
    const Case cases[] = {
        {StatusReply({}, 26), CMM_ERROR, "Status Bit outside of range\n"},
        {StatusReply({}, 27), CMM_READY, ""},
        {StatusReply({kEStop}), CMM_READY, ""},
        {StatusReply({kBusy}), CMM_BUSY, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        sim.AnswerOnce("%D", {c.status});
        EXPECT_EQ(cmm.GetStatus(0), c.result);
        EXPECT_EQ(Errors(), c.error);
    }
    sim.AnswerOnce("%D", {"D%?"});
    EXPECT_EQ(cmm.GetStatus(0), CMM_ERROR);
    EXPECT_EQ(cmm.GetSystemStatus(), "Ready");
}

TEST_F(BrenmoorLink, TheDoneKeyIsPostedOnceAndCleared) {
    sim.Answer("%D", {StatusReply({kJogEventPending, kBusy})});
    sim.Answer("%HC", {StatusReply({kDoneKey}, 33, "H%")});
    sim.Answer("%D85=0", {"D%"});

    // Without a notify window the jog-box event is left alone.
    EXPECT_EQ(cmm.GetStatus(0), CMM_BUSY);
    EXPECT_EQ(sim.ReceivedLines(), (Lines{"%D"}));

    cmm.regWndNotify(nullptr);
    cmm.regWndNotify(&window);
    sim.ClearReceived();
    EXPECT_EQ(cmm.GetStatus(0), CMM_BUSY);
    EXPECT_EQ(sim.ReceivedLines(), (Lines{"%D", "%HC", "%D85=0"}));
    ASSERT_EQ(window.Records().size(), 1u);
    EXPECT_EQ(window.Records()[0].message.id, fw::msg::kJogKeyDone);
    EXPECT_TRUE(window.Records()[0].posted);

    // Another jog-box event than the done key posts nothing.
    sim.Answer("%HC", {StatusReply({}, 33, "H%")});
    sim.ClearReceived();
    EXPECT_EQ(cmm.GetStatus(0), CMM_BUSY);
    EXPECT_EQ(sim.ReceivedLines(), (Lines{"%D", "%HC"}));
    EXPECT_EQ(window.Records().size(), 1u);
}

TEST_F(BrenmoorLink, DisconnectSwitchesVolumetricCompensationBackOnWhenHomed) {
    EXPECT_FALSE(sim.LineClosed());
    EXPECT_EQ(cmm.Disconnect(), CMM_OFFLINE);
    // The sign-off goes unanswered: give the controller's reader a moment to see it.
    EXPECT_TRUE(sim.WaitForCount("aHME", 1, 3000));
    EXPECT_EQ(sim.ReceivedLines(), (Lines{"%D", "%D", "@HE", "aHME"}));
    EXPECT_EQ(cmm.IsConnected(), 0u);
    std::string reply;
    EXPECT_EQ(cmm.Command("%D", reply, 1, 1), CMM_COMM_ERROR);
}

TEST_F(BrenmoorLink, DisconnectClosesThePortEvenWhenTheHomedStateIsUnknown) {
    sim.Answer("%D", {StatusReply({}, 26)});
    EXPECT_EQ(cmm.Disconnect(), CMM_ERROR);
    EXPECT_EQ(cmm.IsConnected(), 0u);
    EXPECT_TRUE(sim.WaitForCount("aHME", 1, 3000));
    EXPECT_EQ(sim.ReceivedLines(), (Lines{"%D", "aHME"}));
    EXPECT_TRUE(sim.LineClosed());
}

} // namespace
} // namespace brenmoor_test
