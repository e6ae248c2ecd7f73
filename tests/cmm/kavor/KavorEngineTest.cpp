#include "tests/cmm/kavor/KavorFixture.h"
#include "tests/cmm/kavor/KavorReads.h"

#include "cmm/kavor/KavorEngine.h"
#include "cmm/kavor/KavorSerialLink.h"
#include "devices/CmmFailureText.h"
#include "devices/DeviceLogs.h"
#include "devices/serial/Win32Port.h"
#include "standins/cmmcontroller/LineFaults.h"
#include "tests/cmm/EndlessPort.h"

#include <algorithm>

using namespace kavor_test;
using std::chrono::milliseconds;

namespace {

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

} // namespace

TEST_F(KavorTest, ConnectSwitchesToNormalCommunicationAndReadsTheSensorTable) {
    EXPECT_EQ(cmm.Connect(3), CMM_ONLINE);
    EXPECT_EQ(cmm.IsConnected(), 3u);
    EXPECT_EQ(Wire(7), (Commands{"\x0E", "\x02", "\x02", "SHOW X_SENS", "SHOW Y_SENS", "SHOW Z_SENS",
                                 "SHOW PRT_SENS"}));
    EXPECT_TRUE(Contains(cmm.GetListCommLog().Lines(), "<< CTRL-N (Normal Communication)"));
    EXPECT_EQ(Errors(), "");
}

TEST_F(KavorTest, SilentControllerIsClearedAfterTheLineTimeoutAndTheConnectFails) {
    controller.SetSilent(true);
    const auto connecting = cmm_standin::CKavorController::Clock::now();
    EXPECT_EQ(cmm.Connect(3), CMM_OFFLINE);
    EXPECT_EQ(cmm.IsConnected(), 0u);
    ASSERT_TRUE(controller.WaitForCommands(3));
    const std::vector<cmm_standin::CKavorController::Received> log = controller.Log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].command, "\x0E");
    EXPECT_EQ(log[1].command, "\x02");
    EXPECT_EQ(log[2].command, "\x03");
    // The clear comes only after the status went unanswered for the line's time limit (700 ms);
    // how late a busy machine lets the controller see either byte tells nothing.
    EXPECT_GE(std::chrono::duration_cast<milliseconds>(log[2].at - connecting).count(), 700);
    EXPECT_NE(Errors().find("Timeout"), std::string::npos);
    // The port is closed again: another program may open it.
    Win32Port again("COM3", 9600, 'N', 8, 1, 0, 0, 1, 0, 0);
    EXPECT_EQ(again.ErrorStatus(), 0);
}

TEST_F(KavorTest, PortThatCannotBeOpenedIsReported) {
    settings.SetText("Ports", "COM4", "/nonexistent/ttyKavor");
    EXPECT_EQ(cmm.Connect(4), CMM_OFFLINE);
    EXPECT_EQ(cmm.IsConnected(), 0u);
    EXPECT_EQ(Errors(), "Communications port error: COM4\nPort not found\n");
}

TEST_F(KavorTest, DisconnectReturnsTheControllerToEchoCommunication) {
    Connect();
    EXPECT_EQ(cmm.Disconnect(), CMM_OFFLINE);
    EXPECT_EQ(cmm.IsConnected(), 0u);
    EXPECT_EQ(Wire(1), (Commands{"\x05"}));
    EXPECT_TRUE(Contains(cmm.GetListCommLog().Lines(), "<< CTRL-E (Echo Communication)"));
    EXPECT_EQ(cmm.GetCmmType(), "Info not available");
    EXPECT_EQ(Wire(1), (Commands{"\x05"}));
}

TEST_F(KavorTest, ReplyIsCollectedByTheFlagsOfTheCommand) {
    Connect();
    struct Case {
        const char* bytes;
        int multiLine;
        int lineBreaks;
        const char* reply;
        enCMMStatus result;
    };
    const Case cases[] = {
        {"A1\r\nA2\r\n%\r\n", 1, 0, "A1A2", CMM_READY},
        {"A1\r\nA2\r\n%\r\n", 1, 1, "A1\r\nA2", CMM_READY},
        {"A1\r\nA2\r\n%\r\n", 0, 0, "A1A2", CMM_READY},
        {"A1  \r\n", 0, 0, "A1", CMM_READY},
        {"TEST\r\nA1\r\n%\r\n", 0, 0, "A1", CMM_READY},
        {"\r\nA1\r\n\r\n%\r\n", 1, 0, "A1", CMM_READY},
        // a jog-box "done" key inside the reply
        {"A1\r\n\x8FP\x8FM\r\nA2\r\n%\r\n", 1, 0, "A1A2", CMM_ERROR},
    };
    for (const Case& c : cases) {
        controller.QueueRawReply("TEST", c.bytes);
        std::string reply;
        EXPECT_EQ(cmm.Command("TEST", reply, c.multiLine, 1, c.lineBreaks, 0), c.result) << c.bytes;
        EXPECT_EQ(reply, c.reply) << c.bytes;
    }
}

TEST_F(KavorTest, DrainTakesEverythingQueuedBeforeTheCommand) {
    Connect();
    controller.SendUnasked("%\r\nERROR 5 Stale report\r\nX_SENS 9,9,9\r\n\x8FP\x8FM\r\n%\r\n");
    std::this_thread::sleep_for(milliseconds(150));
    std::string reply;
    EXPECT_EQ(cmm.Command("SHOW X_SENS", reply, 0, 1, 0, 0), CMM_READY);
    EXPECT_EQ(reply, "X_SENS 1,2,3");
    EXPECT_EQ(Errors(), "ERROR 5 Stale report\n");
}

TEST_F(KavorTest, CommandsWithoutReplyAreOnlySent) {
    Connect();
    std::string reply;
    EXPECT_EQ(cmm.Command("A", reply, 0, 0, 0, 0), CMM_BUSY);
    EXPECT_EQ(cmm.Reset(), CMM_READY);
    ASSERT_TRUE(serial_test::WaitUntil([&] { return controller.RawBytes().size() >= 2; }, 3000));
    std::this_thread::sleep_for(milliseconds(30));
    // One character goes alone, without a line end.
    EXPECT_EQ(controller.RawBytes(), "A\x03");
    EXPECT_TRUE(Contains(cmm.GetListCommLog().Lines(), "<< CTRL-C (Clear Errors)"));
}

TEST_F(KavorTest, LateReplyTimesOutUnlessTheCommandWaitsForIt) {
    Connect(false);
    controller.SetReplyDelayMs(1000);
    std::string reply;
    EXPECT_EQ(cmm.Command("SHOW Y_SENS", reply, 0, 1, 0, 1500), CMM_READY);
    EXPECT_EQ(reply, "Y_SENS 4,5,6");
    controller.HoldReplies(true);
    EXPECT_EQ(cmm.Command("SHOW X_SENS", reply, 0, 1, 0, 0), CMM_COMM_WARNING);
    EXPECT_EQ(Errors(), NoAnswer(CommandRequest("SHOW X_SENS")));
    controller.HoldReplies(false);
}

TEST_F(KavorTest, AReplyThatCameTooLateIsNeverTakenForTheNextCommandsAnswer) {
    Connect(false);
    controller.HoldReplies(true);
    std::string reply;
    EXPECT_EQ(cmm.Command("SHOW X_SENS", reply, 0, 1, 0, 0), CMM_COMM_WARNING);
    // The controller still owes the first answer, which is on its way while the next command
    // goes out: the link is brought back in step first.
    ASSERT_TRUE(controller.WaitForCommands(1));
    controller.ClearLog();
    controller.HoldReplies(false);
    EXPECT_EQ(cmm.Command("SHOW Y_SENS", reply, 0, 1, 0, 0), CMM_READY);
    EXPECT_EQ(reply, "Y_SENS 4,5,6");
    EXPECT_EQ(controller.Commands(), (Commands{"\x02", "SHOW Y_SENS"}));
    // In step again: the next command goes out alone.
    controller.ClearLog();
    EXPECT_EQ(cmm.Command("SHOW Z_SENS", reply, 0, 1, 0, 0), CMM_READY);
    EXPECT_EQ(reply, "Z_SENS 7,8,9");
    EXPECT_EQ(controller.Commands(), (Commands{"SHOW Z_SENS"}));
}

// One answer comes late, then the controller answers every command in order and in 20 ms, so that
// what it owes is still on its way when the next command goes out. The read it struck fails;
// every read after it gets its own answer, never the late one nor the one to the request that
// brought the line back in step.
TEST_F(KavorTest, AfterALateAnswerEveryLaterReadGetsItsOwnAnswer) {
    Connect();
    controller.SetReply("SHOW VOLCOMP", {"VOLCOMP 0"});
    controller.SetReplyDelayMs(20);
    for (const LateAnswer& c : LateAnswers(true)) {
        SCOPED_TRACE(c.late);
        EXPECT_EQ(ReadAcross(cmm, controller, c, [&](auto* plan) { controller.Session().SetFaults(plan); }),
                  AllRightBut(20, c.struck));
    }
}

// Two, three and four status answers in a row come late (each once the driver sent more, so that
// it is late however slowly a busy machine runs the read), the answers to the requests that bring
// the line back in step among them: each read they strike fails, none takes another's answer, and
// every later read gets its own.
TEST_F(KavorTest, AfterLateAnswersInARowEveryLaterReadGetsItsOwnAnswer) {
    Connect();
    controller.SetReply("SHOW VOLCOMP", {"VOLCOMP 0"});
    controller.Session().LateUntilTheDriverSendsMore(true);
    for (size_t late : {2, 3, 4}) {
        SCOPED_TRACE(late);
        EXPECT_EQ(ReadAcrossLateInARow(cmm, controller, late, "100", true,
                                       [&](auto* plan) { controller.Session().SetFaults(plan); }),
                  FailedThenRight(20, late));
    }
    for (const std::vector<std::string>& late : LateCommandsInARow("100")) {
        SCOPED_TRACE(testing::PrintToString(late));
        EXPECT_EQ(WrongOrNotBackInStep(
                      ReadAcrossLate(cmm, late, [&](auto* plan) { controller.Session().SetFaults(plan); })),
                  std::vector<std::string>());
    }
}

// A status request answered by an error report alone still owes its status word: the request
// fails once its time is up, and the status word that comes late is never taken for the answer to
// a later request.
TEST_F(KavorTest, AStatusRequestAnsweredByAnErrorReportAloneStillOwesItsStatusWord) {
    Connect();
    controller.SetReply("SHOW VOLCOMP", {"VOLCOMP 0"});
    controller.QueueRawReply("\x02", "ERROR 12 Axis fault\r\n");
    std::string reply;
    EXPECT_EQ(cmm.Command("\x02", reply, 1, 1, 0, 0), CMM_COMM_WARNING);
    EXPECT_EQ(Errors(), "ERROR 12 Axis fault\n" + NoAnswer(kStatusRequest));
    // The controller holds its answer to the next request until the late status word came.
    controller.ClearLog();
    controller.HoldReplies(true);
    std::vector<std::string> told;
    std::thread reads([&] { told = ReadInTurn(cmm, 8); });
    ASSERT_TRUE(controller.WaitForCommands(1));
    controller.SendUnasked("BUSY\r\n");
    controller.HoldReplies(false);
    reads.join();
    EXPECT_EQ(told, AllRightBut(8, 8));
}

// The controller's own "INIT" or "BUSYJOG", sent unasked while a status answer is owed, pays off
// nothing: the answers owed still come, and none of them passes for a later request's.
TEST_F(KavorTest, AnUnaskedInitOrBusyJogPaysOffNoOwedAnswer) {
    Connect();
    controller.SetReply("SHOW VOLCOMP", {"VOLCOMP 0"});
    for (const char* unasked : {"INIT", "BUSYJOG"}) {
        SCOPED_TRACE(unasked);
        // The late answer and the one to the request that brings the line back in step.
        controller.QueueRawReply("\x02", "BUSY\r\n%\r\n");
        controller.QueueRawReply("\x02", "BUSY\r\n%\r\n");
        controller.HoldReplies(true);
        std::string reply;
        EXPECT_EQ(cmm.Command("\x02", reply, 1, 1, 0, 0), CMM_COMM_WARNING);
        controller.SendUnasked(std::string(unasked) + "\r\n");
        controller.HoldReplies(false);
        EXPECT_EQ(ReadInTurn(cmm, 8), AllRightBut(8, 8));
    }
}

// A reply that did not come in time on a line that is still there, and a line that hung up, have
// their own words: a late answer names the request whose answer did not come (the status request
// a read begins with, or the read's own command), and only the line that is gone is told as lost,
// with how to connect the CMM again, by every read that meets it.
TEST_F(KavorTest, ATimeOutAndALostLineAreToldApart) {
    Connect();
    controller.Session().LateUntilTheDriverSendsMore(true);
    const std::string position = "The following error has been reported by the CMM while reading the current "
                                 "position:\n\n";
    struct Case {
        cmm_standin::CLineFaults::Kind kind;
        const char* when;
        enCMMStatus status;
        std::string told;
        // The driver's log, where it gave up waiting and what its line still owed then.
        std::string gaveUp;
    };
    const Case cases[] = {
        {cmm_standin::CLineFaults::Kind::kLate, "STATUS#1:100", CMM_COMM_WARNING,
         position + NoAnswer(kStatusRequest),
         "!! gave up waiting for the answer to the status request; status answers still owed: 1"},
        {cmm_standin::CLineFaults::Kind::kLate, "GETPOS#1:100", CMM_COMM_WARNING,
         position + NoAnswer(CommandRequest("GETPOS")),
         "!! gave up waiting for the answer to the command \"GETPOS\"; status answers still owed: 0"},
        // last: the line is gone for good
        {cmm_standin::CLineFaults::Kind::kDropLine, "GETPOS#1:100", CMM_COMM_ERROR,
         LineLost("Input/output error"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        cmm_standin::CLineFaults faults;
        std::string error;
        ASSERT_TRUE(faults.Add(c.kind, c.when, error)) << error;
        controller.Session().SetFaults(&faults);
        cmm.EmptyErrorList();
        cmm.EmptyCommLogList();
        tagCMMPOS position;
        const enCMMStatus rc = cmm.GetPosition(position);
        EXPECT_EQ(rc, c.status);
        EXPECT_EQ(CCmmFailureText::PositionRead(rc, Errors()), c.told);
        std::string gaveUp;
        for (const std::string& line : cmm.GetListCommLog().Lines())
            if (line.rfind("!! ", 0) == 0)
                gaveUp = line;
        EXPECT_EQ(gaveUp, c.gaveUp);
        controller.Session().SetFaults(nullptr);
    }
    int inEStop = 0;
    EXPECT_EQ(cmm.GetEStopState(inEStop), CMM_COMM_ERROR);
    EXPECT_EQ(Errors(), LineLost("Input/output error") + "\n");
}

// A reply that cannot be the answer to its command is a failed read, never a value, and the next
// command gets its own answer.
TEST_F(KavorTest, AReplyWithoutTheFormOfItsAnswerIsAFailedRead) {
    Connect();
    controller.SetReply("SHOW VOLCOMP", {"VOLCOMP 0"});
    struct Case {
        const char* command;
        const char* bytes;
        std::string error;
    };
    const Case cases[] = {
        {"SHOW X_SENS", "READY\r\nX_SENS 1,2,3\r\n%\r\n",
         "The CMM controller's answer does not fit the command SHOW X_SENS: READYX_SENS 1,2,3\n"},
        {"\x02", "X_SENS 1,2,3\r\n%\r\n", DamagedStatus("X_SENS 1,2,3")},
        {"\x02", "HELLO\r\n%\r\n", DamagedStatus("HELLO")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        controller.QueueRawReply(c.command, c.bytes);
        std::string reply;
        EXPECT_EQ(cmm.Command(c.command, reply, c.command[1] ? 0 : 1, 1, 0, 0), CMM_COMM_WARNING);
        EXPECT_EQ(Errors(), c.error);
        EXPECT_EQ(ReadInTurn(cmm, 4), AllRightBut(4, 4));
    }
}

// A run's worker polls the machine while the window thread asks for its state, and one status
// answer comes late: whichever thread it strikes fails that read, and neither ever takes a reply
// that was not its own.
TEST_F(KavorTest, AWorkerPollingBesideTheWindowThreadGetsOnlyItsOwnAnswers) {
    Connect();
    controller.SetReply("SHOW VOLCOMP", {"VOLCOMP 0"});
    controller.SetReplyDelayMs(20);
    cmm_standin::CLineFaults faults;
    std::string error;
    ASSERT_TRUE(faults.Add(cmm_standin::CLineFaults::Kind::kLate, "STATUS#9:1000", error)) << error;
    controller.Session().SetFaults(&faults);
    std::vector<std::string> worker;
    std::thread run([&] { worker = ReadInTurn(cmm, 40); });
    std::vector<std::string> window = ReadInTurn(cmm, 40);
    run.join();
    controller.Session().SetFaults(nullptr);
    window.insert(window.end(), worker.begin(), worker.end());
    EXPECT_EQ(std::count_if(window.begin(), window.end(),
                            [](const std::string& r) { return r.ends_with(" wrong"); }),
              0)
        << testing::PrintToString(window);
    EXPECT_GE(std::count_if(window.begin(), window.end(),
                            [](const std::string& r) { return r.ends_with(" failed"); }),
              1)
        << "the late answer struck a read";
    EXPECT_EQ(ReadInTurn(cmm, 20), AllRightBut(20, 20));
}

TEST_F(KavorTest, StatusWordsGiveTheStatusAndUnexpectedOnesAreReported) {
    Connect();
    struct Case {
        const char* bytes;
        int resetOnError;
        enCMMStatus status;
        bool cleared; // 0x03 sent
        std::string errors;
    };
    const Case cases[] = {
        {"READY\r\n%\r\n", 1, CMM_READY, false, ""},
        {"BUSY\r\n%\r\n", 1, CMM_BUSY, false, ""},
        {"BUSYJOG\r\n%\r\n", 0, CMM_BUSY, false, ""},
        {"ERROR\r\n%\r\n", 1, CMM_READY, true, "ERROR\n"},
        {"ERROR\r\n%\r\n", 0, CMM_ERROR, false, "ERROR\n"},
        {"INIT\r\n%\r\n", 1, CMM_READY, true, "INIT\n"},
        {"INIT\r\n%\r\n", 0, CMM_ERROR, false, "INIT\n"},
        // the prompt of a move that finished meanwhile comes before the status word
        {"%\r\nREADY\r\n", 1, CMM_READY, false, ""},
        // a prompt and then nothing: no status at all, on a line that is still there
        {"%\r\n", 1, CMM_COMM_WARNING, true, NoAnswer(kStatusRequest)},
    };
    for (const Case& c : cases) {
        controller.ClearLog();
        cmm.EmptyErrorList();
        controller.QueueRawReply("\x02", c.bytes);
        EXPECT_EQ(cmm.GetStatus(c.resetOnError), c.status) << c.bytes;
        EXPECT_EQ(Wire(c.cleared ? 2 : 1), c.cleared ? Commands({"\x02", "\x03"}) : Commands({"\x02"}))
            << c.bytes;
        EXPECT_EQ(Errors(), c.errors) << c.bytes;
    }
}

// A line that never goes quiet (a controller stuck in a loop, a port at the wrong speed) ends every
// read within its bound, with words that say so, and leaves the line to be brought back in step:
// the drain of what waits before a command, a reply, and the resync of the command after it.
// The driver's own waits run on a fake clock.
class KavorLineBounds : public ::testing::Test {
protected:
    fw::FakeClock clock;
    fw::ScopedContext context{[&] {
        fw::AppContext c;
        c.clock = &clock;
        return c;
    }()};
};

TEST_F(KavorLineBounds, ALineThatNeverGoesQuietEndsEveryReadWithinItsBound) {
    struct Case {
        bool fromTheStart;       // sending before the first command, or only once it went out
        std::vector<int> bounds; // where each command in turn stopped reading
    };
    const Case cases[] = {{true, {64, 64}}, {false, {2000, 64}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fromTheStart);
        CDeviceLogs logs;
        CKavorEngine engine(logs);
        engine.Attach(
            std::make_unique<CKavorSerialLink>(std::make_unique<cmm_test::EndlessPort>(c.fromTheStart)));
        for (int bound : c.bounds) {
            std::string reply;
            EXPECT_EQ(engine.Command("SHOW X_SENS", reply, 0, 1, 0, 0), CMM_COMM_WARNING);
            EXPECT_EQ(logs.GetLastError(), cmm_test::KeptSending(bound));
            EXPECT_FALSE(engine.LinkLost());
        }
    }
}

// A request to stop goes out first, before anything the line holds is read and whatever the state
// would say: on a line flooded with reports, whose state cannot be read, the stop byte is on the
// wire, and the stop is not taken for confirmed.
TEST_F(KavorLineBounds, TheStopByteGoesOutFirstOnALineThatKeepsSending) {
    auto port = std::make_unique<cmm_test::EndlessPort>(true);
    const cmm_test::EndlessPort& wire = *port;
    TestKavor cmm;
    cmm.UseLink(std::make_unique<CKavorSerialLink>(std::move(port)), 3);
    EXPECT_EQ(cmm.SetEStopState(1, ""), CMM_COMM_WARNING);
    EXPECT_EQ(wire.Written().substr(0, 1), "\x19");
    EXPECT_EQ(cmm.GetLastError(), cmm_test::KeptSending(64));
}

TEST(KavorErrorLines, ErrorReportsAndKeysAreToldFromReplies) {
    // An unsolicited report behind its four-byte lead: section at 9, severity at 18, location at
    // 20, error text at 29, info text from 36.
    const auto report = [](char severity) {
        return std::string("\x8FP\x8FU") + "ERROR" + " 042" + "MOTION01" + " " + severity + " " + "K" +
               std::string(8, ' ') + "E00417" + " " + "Drive amplifier fault";
    };
    struct Case {
        std::string line;
        int recognised;
        std::string error;
        bool emptied;
    };
    const Case cases[] = {
        {report('S'), 1,
         "Unsolicitated Error:\nSevere CMM error in program section: MOTION01 at location: K\nError text: "
         "E00417\nInfo text: Drive amplifier fault",
         false},
        {report('W'), 1,
         "Unsolicitated Error:\nCMM Warning concerning program section: MOTION01 at location: K\nError text: "
         "E00417\nInfo text: Drive amplifier fault",
         false},
        {report('L'), 1, "Unsolicitated Error:\nCMM error log has been written to \"TORVELD.CML\"", false},
        {"ERROR 17 Position out of range", 1, "ERROR 17 Position out of range", false},
        {"error 3 short", 1, "", false},
        {"\x8FP\x8FUshort", 1, "", false},
        {"\x9B~12", 1, "", true},
        {"\x8FzPOS X1", 1, "", true},
        {"\x8FO", 1, "", true},
        {"\x8FP\x8FM", 1, "", true},
        {"POS 1.0,2.0,3.0", 0, "", false},
        {"E", 0, "", false},
    };
    for (const Case& c : cases) {
        CProtocolKavor cmm;
        std::string line = c.line;
        EXPECT_EQ(cmm.CheckResponseForErrors(line), c.recognised) << c.line;
        EXPECT_EQ(cmm.GetLastError(), c.error.empty() ? "" : c.error + "\n") << c.line;
        EXPECT_EQ(line.empty(), c.emptied) << c.line;
    }
    CProtocolKavor cmm;
    const std::string odd = "Controller restarted after power failure #12";
    cmm.AnalyzeErrorString(odd);
    EXPECT_EQ(cmm.GetLastError(), "Undefined error from the CMM:\n" + odd + "\n");
}
