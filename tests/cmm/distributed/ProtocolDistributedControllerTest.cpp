#include "cmm/distributed/ProtocolDistributedController.h"
#include "cmm/distributed/DistributedControllerEngine.h"
#include "cmm/kavor/KavorSerialLink.h"
#include "cmm/kavortcp/KavorTcpLink.h"
#include "devices/DeviceLogs.h"
#include "tests/cmm/EndlessPort.h"
#include "tests/cmm/LineWords.h"
#include "tests/cmm/kavor/KavorReads.h"
#include "tests/cmm/kavortcp/KavorTcpFixture.h"
#include "tests/cmm/tcp/TcpControllerSim.h"

#include "framework/core/Format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <thread>

using kavortcp_test::AtPort;
using kavortcp_test::Commands;
using tcp_test::TcpControllerSim;

namespace {

using Driver = AtPort<CProtocolDistributedController>;

// A distributed controller: one reply line per command, no prompt.
void AnswerAsDistributedController(TcpControllerSim& controller) {
    controller.SetReply("SHOW X_SENSAXIS", {"X_SENSAXIS 1,2,3"});
    controller.SetReply("SHOW Y_SENSAXIS", {"Y_SENSAXIS 4,5,0"});
    controller.SetReply("SHOW Z_SENSAXIS", {"Z_SENSAXIS 7,0,0"});
    controller.SetReply("SHOW SENSWKP", {"SENSWKP 10"});
    controller.SetReply("SHOW MAXVEL", {"MAXVEL 500.0,400.0,300.0,200.0,0.0,0.0"});
    controller.SetReply("SHOW MAXACC", {"MAXACC 800.0,700.0,600.0,500.0,0.0,0.0"});
    controller.SetReply("SHOW MAXSTROKESW", {"MAXSTROKESW 850.0,1200.0,600.0"});
    controller.SetReply("SHOW MINSTROKESW", {"MINSTROKESW -5.0,-6.0,-600.0,-180.0"});
    controller.SetReply("SHOW ESTOP", {"ESTOP FALSE"});
    controller.SetReply("SHOW TEMPCOMPTYPE", {"TEMPCOMPTYPE 1"});
    controller.SetReply("GETPOS", {"POS 100.0,22.0,33.0"});
    for (int channel = 1; channel <= 32; ++channel)
        controller.SetReply(fw::Format("READTP %i", channel), {"READTP 20.0"});
}

struct DistributedTest : kavortcp_test::TcpDriverTest {
    TcpControllerSim controller{clock, false};
    Driver cmm{controller.Port()};

    DistributedTest() { AnswerAsDistributedController(controller); }

    void Connect() {
        ASSERT_EQ(cmm.Connect(CProtocolKavorTcpip::kStoredAddressPort), CMM_ONLINE) << cmm.GetLastError();
        ASSERT_TRUE(controller.WaitForCommands(7));
        controller.ClearLog();
        cmm.EmptyErrorList();
    }

    // What the controller received for one operation.
    Commands WireOf(const std::function<void()>& operation) {
        controller.ClearLog();
        operation();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return controller.Commands();
    }
};

// Once the controller received the command (any, when empty), the fake clock runs through the
// controller's reply time counted from then and stands still there; after ten seconds of real time
// it runs on (a driver that waits another time-out ends then). Returns once done is set.
void RunThroughOneReplyTime(fw::FakeClock& clock, const TcpControllerSim& controller,
                            const std::string& command, const std::atomic<bool>& done) {
    const auto began = std::chrono::steady_clock::now();
    std::optional<uint64_t> until;
    while (!done) {
        for (const auto& received : controller.Log())
            if (!until && (command.empty() || received.command == command))
                // A second beyond: the controller's own reply time, which passes on the same clock,
                // may come before the driver's wait begins.
                until = received.tick + CDistributedControllerEngine::kReplyLimitMs + 1000;
        if (std::chrono::steady_clock::now() - began > std::chrono::seconds(10))
            clock.Advance(2000);
        else if (until && clock.TickMs() < *until)
            clock.Advance(unsigned(std::min<uint64_t>(2000, *until - clock.TickMs())));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Puts a fault plan on the controller together with a thread that moves the fake clock while the
// plan stands (run, until done is set); a null plan takes it off and ends the thread.
class TimedPlan {
public:
    TimedPlan(TcpControllerSim& controller, std::function<void(const std::atomic<bool>&)> run)
        : m_controller(controller), m_run(std::move(run)) {}
    ~TimedPlan() {
        if (m_time.joinable())
            (*this)(nullptr);
    }

    void operator()(cmm_standin::CLineFaults* faults) {
        if (!faults) {
            m_done = true;
            m_time.join();
        }
        m_controller.ClearLog();
        m_controller.SetFaults(faults);
        if (faults) {
            m_done = false;
            m_time = std::thread([this] { m_run(m_done); });
        }
    }

private:
    TcpControllerSim& m_controller;
    std::function<void(const std::atomic<bool>&)> m_run;
    std::atomic<bool> m_done{false};
    std::thread m_time;
};

void SetTemperature(TcpControllerSim& controller, int channel, double celsius) {
    controller.SetReply(fw::Format("READTP %i", channel), {fw::Format("READTP %.1f", celsius)});
}

} // namespace

TEST_F(DistributedTest, ConnectReadsTheSensorTableOfTheController) {
    ASSERT_EQ(cmm.Connect(CProtocolKavorTcpip::kStoredAddressPort), CMM_ONLINE) << cmm.GetLastError();
    const Commands expected = {
        "\x0E", "\x02", "\x02", "SHOW X_SENSAXIS", "SHOW Y_SENSAXIS", "SHOW Z_SENSAXIS", "SHOW SENSWKP"};
    ASSERT_TRUE(controller.WaitForCommands(expected.size()));
    EXPECT_EQ(controller.Commands(), expected);
    EXPECT_EQ(clock.Sleeps(), (std::vector<unsigned>{100, 100}));
    EXPECT_TRUE(prompt.InputPrompts().empty());

    // Sensors 1 to 3 on X, 4 and 5 on Y, 7 on Z, the workpiece on 10: one sensor of each group broken.
    for (int channel : {2, 5, 7, 10})
        SetTemperature(controller, channel, 45.0);
    std::array<int, 32> ids{};
    int count = 0;
    std::string message;
    ASSERT_EQ(cmm.CheckAllSensors(ids, count, message), CMM_READY);
    EXPECT_EQ(count, 4);
    EXPECT_EQ((std::vector<int>(ids.begin(), ids.begin() + 4)), (std::vector<int>{2, 5, 7, 10}));
    EXPECT_EQ(message, "The following configured sensor(s)\nare not working properly:\n\n"
                       "Part Sensor: 10 (45.000000)\nX - Axis: 2 (45.000000)\nY - Axis: 5 (45.000000)\n"
                       "Z - Axis: 7 (45.000000)\n");
}

TEST_F(DistributedTest, AddressPromptOffersTheDefaultWhenNoneIsStored) {
    app.SetTcpipAddress("");
    prompt.QueueInput(std::nullopt);
    EXPECT_EQ(cmm.Connect(1), CMM_OFFLINE);
    EXPECT_EQ(prompt.InputPrompts(),
              (std::vector<std::string>{"Enter the IP Address of the controller\ni.e. 192.168.0.10"}));
    EXPECT_EQ(prompt.offered, (std::vector<std::string>{"192.168.0.10"}));

    prompt.QueueInput("localhost");
    EXPECT_EQ(cmm.Connect(1), CMM_ONLINE) << cmm.GetLastError();
    EXPECT_EQ(app.GetTcpipAddress(), "localhost");
}

TEST_F(DistributedTest, SensorOutsideTenToFortyDegreesIsNotWorking) {
    Connect();
    const struct {
        double x1, x2, x3;
        int count;
        std::string lines;
    } cases[] = {
        {9.9, 40.1, 40.0, 2, "X - Axis: 1 (9.900000), 2 (40.100000)\n"},
        {10.0, 20.0, 40.0, 0, ""},
    };
    for (const auto& c : cases) {
        SetTemperature(controller, 1, c.x1);
        SetTemperature(controller, 2, c.x2);
        SetTemperature(controller, 3, c.x3);
        std::array<int, 32> ids{};
        int count = -1;
        std::string message;
        ASSERT_EQ(cmm.CheckAllSensors(ids, count, message), CMM_READY);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(message, "The following configured sensor(s)\nare not working properly:\n\n" + c.lines);
    }
}

TEST_F(DistributedTest, SilentControllerFailsTheCommandAfterFortySeconds) {
    Connect();
    controller.Mute("SHOW MAXVEL");
    // The wait for the reply runs on the fake clock, which this thread moves on meanwhile.
    std::atomic<bool> done{false};
    std::thread time([&] {
        while (!done) {
            clock.Advance(2000);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    const uint64_t start = clock.TickMs();
    float v[6] = {};
    const enCMMStatus rc = cmm.GetMaxVel(v[0], v[1], v[2], v[3], v[4], v[5]);
    const uint64_t end = clock.TickMs();
    done = true;
    time.join();
    EXPECT_EQ(rc, CMM_COMM_WARNING);
    EXPECT_GE(end - start, 40000u);
    EXPECT_EQ(cmm.GetLastError(),
              kavor_test::NoAnswer(kavor_test::CommandRequest("SHOW MAXVEL"),
                                   "Timeout while waiting for a response to the command: SHOW MAXVEL"));
}

TEST_F(DistributedTest, ChannelThatTimesOutKeepsItsTemperatureAndTheRestAreRead) {
    Connect();
    controller.Mute("READTP 3");
    SetTemperature(controller, 4, 21.5);
    std::atomic<bool> done{false};
    std::thread time([&] {
        while (!done) {
            clock.Advance(2000);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    std::array<double, 32> temps;
    temps.fill(99.0);
    const enCMMStatus rc = cmm.GetAllTemps(temps);
    done = true;
    time.join();
    EXPECT_EQ(rc, CMM_COMM_WARNING);
    EXPECT_EQ(temps[2], 99.0);
    EXPECT_EQ(temps[3], 21.5);
    EXPECT_EQ(temps[31], 20.0);
    EXPECT_EQ(cmm.GetLastError(),
              kavor_test::NoAnswer(kavor_test::CommandRequest("READTP 3"),
                                   "Timeout while waiting for a response to the command: READTP 3") +
                  "The temperature of channel 3 could not be read.\n");
}

TEST_F(DistributedTest, ReplyIsTheLastLineBeforeTheLineGoesQuiet) {
    Connect();
    controller.QueueRawReply("SHOW MAXVEL",
                             "MAXVEL 1.0,1.0,1.0,1.0,1.0,1.0\r\nMAXVEL 9.0,8.0,7.0,6.0,5.0,4.0\r\n");
    float v[6] = {};
    ASSERT_EQ(cmm.GetMaxVel(v[0], v[1], v[2], v[3], v[4], v[5]), CMM_READY);
    EXPECT_EQ((std::vector<float>(v, v + 6)), (std::vector<float>{9, 8, 7, 6, 5, 4}));

    // An error line among them makes the command fail with the controller's text.
    controller.QueueRawReply("SHOW MAXACC", "ERROR 12 no axis\r\nMAXACC 1,2,3,4,5,6\r\n");
    EXPECT_EQ(cmm.GetMaxAccel(v[0], v[1], v[2], v[3], v[4], v[5]), CMM_ERROR);
    EXPECT_EQ(cmm.GetLastError(), "ERROR 12 no axis\n");
}

// One answer comes after the controller's 40 s (the fake clock runs through them once the struck
// command came, then stands still), then the controller answers at once and in order: the read it
// struck fails, and every later read gets its own answer (every answer takes 20 ms).
TEST_F(DistributedTest, AfterALateAnswerEveryLaterReadGetsItsOwnAnswer) {
    Connect();
    controller.SetReply("GETPOS", {"POS 11.0,22.0,33.0"});
    controller.SetReply("SHOW X_SENS", {"X_SENS 1,2,3"});
    controller.SetReply("SHOW VOLCOMP", {"VOLCOMP 0"});
    controller.SetReplyDelayMs(20);
    for (const kavor_test::LateAnswer& c : kavor_test::LateAnswers(false)) {
        SCOPED_TRACE(c.late);
        TimedPlan plan(controller, [&](const std::atomic<bool>& done) {
            RunThroughOneReplyTime(clock, controller, c.command, done);
        });
        EXPECT_EQ(kavor_test::ReadAcross(cmm, controller, c, std::ref(plan)),
                  kavor_test::AllRightBut(20, c.struck));
    }
}

// Two, three and four status answers in a row come after the controller's 40 s, the answers to the
// requests that bring the line back in step among them (the fake clock runs on while the reads
// run; an answer that is not late comes within the first receive): each read they strike fails,
// and every later read gets its own answer.
TEST_F(DistributedTest, AfterLateAnswersInARowEveryLaterReadGetsItsOwnAnswer) {
    Connect();
    controller.SetReply("GETPOS", {"POS 11.0,22.0,33.0"});
    controller.SetReply("SHOW X_SENS", {"X_SENS 1,2,3"});
    controller.SetReply("SHOW VOLCOMP", {"VOLCOMP 0"});
    // The clock runs on in steps of 2 s while a plan stands.
    TimedPlan plan(controller, [&](const std::atomic<bool>& done) {
        while (!done) {
            clock.Advance(2000);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    for (size_t late : {2, 3, 4}) {
        SCOPED_TRACE(late);
        EXPECT_EQ(kavor_test::ReadAcrossLateInARow(cmm, controller, late, "2500", false, std::ref(plan)),
                  kavor_test::FailedThenRight(20, late));
    }
    for (const std::vector<std::string>& late : kavor_test::LateCommandsInARow("2500")) {
        SCOPED_TRACE(testing::PrintToString(late));
        EXPECT_EQ(kavor_test::WrongOrNotBackInStep(kavor_test::ReadAcrossLate(cmm, late, std::ref(plan))),
                  std::vector<std::string>());
    }
}

// A controller that never stops sending ends the reply (the last line before the line goes quiet)
// within its bound, with words that say so.
TEST(DistributedLineBounds, AReplyThatNeverGoesQuietEndsWithinItsBound) {
    fw::FakeClock clock;
    fw::ScopedContext context{[&] {
        fw::AppContext c;
        c.clock = &clock;
        return c;
    }()};
    CDeviceLogs logs;
    CDistributedControllerEngine engine(logs);
    engine.Attach(std::make_unique<CKavorSerialLink>(std::make_unique<cmm_test::EndlessPort>(false)));
    std::string reply;
    EXPECT_EQ(engine.Command("SHOW MAXVEL", reply, 1, 1, 0, 0), CMM_COMM_WARNING);
    EXPECT_EQ(logs.GetLastError(), cmm_test::KeptSending(2000));
}

// A line to the controller that answers each command sent with the next scripted answer: lines,
// and quiet spells of one receive each, through which the test clock passes the line's 700 ms.
class ScriptedLink : public CKavorLink {
public:
    static constexpr const char* kQuiet = "";
    ScriptedLink(fw::FakeClock& clock, std::deque<std::vector<std::string>> answers)
        : m_clock(clock), m_answers(std::move(answers)) {}

    bool HasData() override { return !m_waiting.empty() && m_waiting.front() != kQuiet; }
    int Receive(std::string& text) override {
        const bool quiet = m_waiting.empty() || m_waiting.front() == kQuiet;
        if (!m_waiting.empty() && quiet)
            m_waiting.pop_front();
        if (quiet) {
            m_clock.Advance(700);
            return CKavorTcpLink::kTimedOut;
        }
        text = m_waiting.front();
        m_waiting.pop_front();
        return 0;
    }
    int SendByte(char) override { return Answer(); }
    int SendLine(const std::string&) override { return Answer(); }
    enCMMStatus Failure(int, std::string& text) override {
        text = "Timeout";
        return CMM_COMM_WARNING;
    }
    bool IsLost(int) override { return false; }
    void regWndNotify(fw::MessageSink*) override {}

private:
    int Answer() {
        if (!m_answers.empty()) {
            m_waiting.insert(m_waiting.end(), m_answers.front().begin(), m_answers.front().end());
            m_answers.pop_front();
        }
        return 0;
    }

    fw::FakeClock& m_clock;
    std::deque<std::vector<std::string>> m_answers;
    std::deque<std::string> m_waiting;
};

// The controller may take 40 s to answer: a quiet line of a few line time limits after the late
// answer of an earlier status request does not end bringing the line back in step, which waits
// for the answer to its own request; the next request then gets its own answer.
TEST(DistributedResync, AQuietSpellShorterThanTheReplyTimeDoesNotEndTheResync) {
    fw::FakeClock clock;
    fw::ScopedContext context{[&] {
        fw::AppContext c;
        c.clock = &clock;
        return c;
    }()};
    CDeviceLogs logs;
    CDistributedControllerEngine engine(logs);
    const auto quiet = ScriptedLink::kQuiet;
    engine.Attach(std::make_unique<ScriptedLink>(
        clock, std::deque<std::vector<std::string>>{
                   {}, // the first request: no answer in time
                   {"BUSY", quiet, quiet, quiet, quiet, quiet, "BUSY"}, // its late answer, then the resync's
                   {"READY"}}));                                        // the answer to the next request
    std::string reply;
    EXPECT_EQ(engine.Command("\x02", reply, 1, 1, 0, 0), CMM_COMM_WARNING);
    EXPECT_EQ(engine.Command("\x02", reply, 1, 1, 0, 0), CMM_READY);
    EXPECT_EQ(reply, "READY");
}

TEST_F(DistributedTest, MovesAreAbsoluteAndAwaitTheControllerUnlessQueued) {
    Connect();
    tagPROBEPIN pin;
    pin.x = 1.0f;
    pin.name = "P";
    ASSERT_EQ(cmm.SetupProbePin(pin), CMM_READY);

    size_t slept = clock.Sleeps().size();
    EXPECT_EQ(WireOf([&] { EXPECT_EQ(cmm.MoveTo(10, 20, 30, 0, 1), CMM_BUSY); }),
              (Commands{"\x02", "MOVABS 11.000000,20.000000,30.000000,0.000000"}));
    EXPECT_EQ(clock.Sleeps().size(), slept + 1);
    EXPECT_EQ(clock.Sleeps().back(), 500u);

    // The queued move's acknowledgement is taken by the next command's drain.
    slept = clock.Sleeps().size();
    EXPECT_EQ(WireOf([&] { EXPECT_EQ(cmm.MoveBy(1, 0, 0, 0, 1), CMM_READY); }),
              (Commands{"\x02", "GETPOS", "\x02", "MOVABS 101.000000,22.000000,33.000000,0.000000"}));
    EXPECT_EQ(clock.Sleeps().size(), slept);

    controller.SetReply("\x02", {"BUSY"});
    EXPECT_EQ(WireOf([&] { EXPECT_EQ(cmm.MoveTo(10, 20, 30, 0, 0), CMM_BUSY); }), (Commands{"\x02"}));
}

TEST_F(DistributedTest, OperationsUseTheControllersOwnKeywords) {
    Connect();
    tagCMMLIMITS limits;
    EXPECT_EQ(WireOf([&] { EXPECT_EQ(cmm.GetLimits(limits, LIMITS_SOFTWARE), CMM_READY); }),
              (Commands{"\x02", "SHOW MAXSTROKESW", "SHOW MINSTROKESW"}));
    EXPECT_EQ(limits.yPlus, 1200.0f);
    EXPECT_EQ(limits.wPlus, 0.0f);
    EXPECT_EQ(limits.wMinus, -180.0f);
    EXPECT_EQ(WireOf([&] { EXPECT_EQ(cmm.GetLimits(limits, enLimitsType(1)), CMM_READY); }),
              (Commands{"\x02"}));

    int inEStop = -1;
    controller.QueueRawReply("SHOW ESTOP", "ESTOP TRUE\r\n");
    EXPECT_EQ(WireOf([&] { EXPECT_EQ(cmm.GetEStopState(inEStop), CMM_READY); }),
              (Commands{"\x02", "SHOW ESTOP"}));
    EXPECT_EQ(inEStop, 1);
    EXPECT_EQ(cmm.GetEStopState(inEStop), CMM_READY);
    EXPECT_EQ(inEStop, 0);

    enTempCompType kind = TEMPCOMP_PARAMETRIC;
    controller.QueueRawReply("SHOW TEMPCOMPTYPE", "TEMPCOMPTYPE 7\r\n");
    ASSERT_EQ(cmm.GetTempComp(kind), CMM_READY);
    EXPECT_EQ(kind, TEMPCOMP_PARAMETRIC);
    ASSERT_EQ(cmm.GetTempComp(kind), CMM_READY);
    EXPECT_EQ(kind, TEMPCOMP_SENSORS);

    EXPECT_EQ(WireOf([&] { EXPECT_EQ(cmm.SetTempCompEnabled(1), CMM_READY); }),
              (Commands{"\x02", "SHOW TEMPCOMPTYPE", "ENABLE TEMP", "WKPPAR 20,0.0000115,20", "SCLTMP"}));
    EXPECT_EQ(WireOf([&] { EXPECT_EQ(cmm.SetTempCompEnabled(0), CMM_READY); }), (Commands{"DISABLE TEMP"}));
    EXPECT_EQ(WireOf([&] { EXPECT_EQ(cmm.SetVolComp(1), CMM_READY); }), (Commands{"\x02", "ENABLE GEO"}));

    tagMOVEPARAM param;
    param.x = 10.0f;
    param.y = -1.0f;
    param.z = 30.0f;
    param.w = 40.0f;
    param.extra[0] = 1.0f;
    param.extra[1] = 2.0f;
    param.extra[2] = 3.0f;
    EXPECT_EQ(WireOf([&] { EXPECT_EQ(cmm.SetupMoveParam(param), CMM_READY); }),
              (Commands{"\x02", "MOVPAR 10.0,,30.0,40.0,1.0,2.0"}));

    EXPECT_EQ(cmm.GetCmmSerialNo(), "");
}

TEST_F(DistributedTest, PositionThatIsNoPositionIsReportedWithWhatCame) {
    Connect();
    const struct {
        const char* reply;
        const char* error;
    } cases[] = {
        {"POS 5", "The GETPOS Command returned the message  5\n"},
        {"POSITION UNKNOWN", "The GETPOS Command returned the message ITION UNKNOWN\n"},
        {"XYZ 1,2,3", "The GETPOS Command returned the message XYZ 1,2,3\n"},
        // The same reading as every controller's: a garbled field is no coordinate.
        {"POS 11.0,2x.0,33.0",
         "The CMM controller sent a position that cannot be used: the field \"2x.0\" of its "
         "reply \"POS 11.0,2x.0,33.0\" is not a number.\n"},
        {"POS nan,22.0,33.0",
         "The CMM controller sent a position that cannot be used: the field \" nan\" of its "
         "reply \"POS nan,22.0,33.0\" is not a finite number.\n"},
    };
    for (const auto& c : cases) {
        controller.QueueRawReply("GETPOS", std::string(c.reply) + "\r\n");
        tagCMMPOS position;
        position.x = 7.0f;
        EXPECT_EQ(cmm.GetPosition(position), CMM_COMM_WARNING) << c.reply;
        EXPECT_EQ(position.x, 7.0f);
        EXPECT_EQ(cmm.GetLastError(), c.error);
    }
    tagCMMPOS position;
    ASSERT_EQ(cmm.GetPosition(position), CMM_READY);
    EXPECT_EQ(position.x, 100.0f);
    EXPECT_EQ(position.z, 33.0f);
}

TEST_F(DistributedTest, AControllerThatAnswersNoTemperatureHoldsTheRunStartForOneTimeOut) {
    Connect();
    for (int channel = 1; channel <= 32; ++channel)
        controller.Mute(fw::Format("READTP %i", channel));
    // The fake clock runs through one time-out and then stands still: a second time-out could only
    // end when the clock moves on again, after ten seconds of real time.
    const uint64_t start = clock.TickMs();
    std::atomic<bool> done{false};
    std::thread time([&] { RunThroughOneReplyTime(clock, controller, std::string(), done); });
    std::array<double, 32> temps;
    temps.fill(99.0);
    controller.ClearLog();
    const auto began = std::chrono::steady_clock::now();
    const enCMMStatus rc = cmm.GetAllTemps(temps);
    const auto took = std::chrono::steady_clock::now() - began;
    const uint64_t end = clock.TickMs();
    done = true;
    time.join();
    EXPECT_EQ(rc, CMM_COMM_WARNING);
    EXPECT_LE(end - start, 42000u);
    EXPECT_LT(took, std::chrono::seconds(8));
    // The first channel took the time-out; the next one found the controller still silent.
    const Commands wire = controller.Commands();
    EXPECT_EQ(std::count_if(wire.begin(), wire.end(),
                            [](const std::string& c) { return c.rfind("READTP", 0) == 0; }),
              2);
    EXPECT_EQ(temps[0], 99.0);
    EXPECT_EQ(temps[31], 99.0);
    EXPECT_NE(cmm.GetLastError().find("The temperature of channel 2 could not be read."), std::string::npos);
}
