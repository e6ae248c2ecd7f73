/*
 * Tests the HP 5518A laser driver against a simulated serial device on COM5 that stands for the
 * converter and the laser behind it. The fixture routes every block ending in "EN;03\r\n" through
 * a handler that answers capture requests from a queue of readings and register reads from a
 * table. Both are guarded by a mutex because the driver's port writes from a thread of its own.
 * SteppedClock lets a test move time ahead to cross the driver's 15-second environment interval
 * without waiting. The tests follow the driver from connect and initialize through setters, value
 * capture and environment readings, checking both the bytes sent and the codes returned.
 */
#include "instruments/hp5518a/LaserHp5518A.h"

#include "tests/instruments/seriallink/SimulatedDevice.h"

#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/MemorySettingsStore.h"
#include "instruments/ResultCodes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <mutex>

using instr_test::Count;

namespace {

// The real clock, which a test can move ahead to see what a driver does once time has passed.
class SteppedClock : public fw::RealClock {
public:
    // Adds the skipped milliseconds to real time: after Skip(15000), Now reports 15 s later than
    // the wall clock.
    std::chrono::system_clock::time_point Now() override {
        return RealClock::Now() + std::chrono::milliseconds(m_skipMs.load());
    }
    // TickMs gets the same offset, so a driver that measures intervals with either call sees the
    // same jump.
    uint64_t TickMs() override { return RealClock::TickMs() + m_skipMs.load(); }
    void Skip(unsigned ms) { m_skipMs += ms; }

private:
    // Kept atomic so that Skip on the test thread and reads on the driver's threads do not race.
    std::atomic<uint64_t> m_skipMs{0};
};

// The bytes the driver is expected to send to the converter at the start of Connect; the connect
// tests look for them even when the connect fails.
const std::string kHandshake = "\r\r\r\r\rI\r";

// The exchange for one register read: Register("AH") gives "OA;03;AH\r\nOA;03;RC\r\nEN;03\r\n".
std::string Register(const std::string& code) {
    return "OA;03;" + code + "\r\nOA;03;RC\r\nEN;03\r\n";
}

// Environment capture is expected to read these seven registers in this order, with no other bytes
// between them.
std::string EnvironmentBurst() {
    std::string burst;
    for (const char* code : {"AH", "AT", "T1", "T2", "T3", "AP", "EC"})
        burst += Register(code);
    return burst;
}

// Commands that switch to the linear display; environment reads are expected to end with them.
const std::string kLinearDisplay = "OA;03;M1\r\nOA;03;6R1\r\nOA;03;RS\r\n";

// An HP laser on "COM5" with its converter and laser simulated: the registers answer from a
// table (an empty entry stays silent), the readings from a queue.
class Hp5518aTest : public ::testing::Test {
protected:
    Hp5518aTest() {
        // A block containing "TR;03" takes the oldest queued reading, or gets no answer if the
        // queue is empty. Otherwise the first register whose read command appears in the block
        // answers, in the map's alphabetical order. An empty reply in the table means no answer,
        // which simulates a silent laser.
        device.Answer("EN;03\r\n", [this](const std::string& block) -> std::optional<std::string> {
            std::lock_guard lock(mutex);
            if (block.find("TR;03\r\n") != std::string::npos) {
                if (readings.empty())
                    return std::nullopt;
                std::string reading = readings.front();
                readings.pop_front();
                return reading;
            }
            for (const auto& [code, reply] : registers)
                if (block.find("OA;03;" + code + "\r\n") != std::string::npos && !reply.empty())
                    return reply;
            return std::nullopt;
        });
        // The interface names port 5, which the driver opens as the simulated "COM5" device.
        laser.SetHWInterface("RS232:COM=5");
    }

    void SetRegister(const std::string& code, const std::string& reply) {
        std::lock_guard lock(mutex);
        registers[code] = reply;
    }
    void QueueReading(const std::string& reply) {
        std::lock_guard lock(mutex);
        readings.push_back(reply);
    }
    void ConnectAndInitialize() {
        // The converter must answer the "I\r" initialization or Connect fails. Clearing the
        // received bytes afterwards makes each test's checks start after set-up.
        device.Answer("I\r", std::vector<std::string>{"Micro488 ready\r\n"});
        ASSERT_EQ(laser.Connect(), 1);
        ASSERT_EQ(laser.Initialize(), 1) << laser.GetErrorCause();
        device.ClearReceived();
    }

    fw::MemorySettingsStore settings;
    SteppedClock clock;
    fw::ScopedContext context{[this] {
        fw::AppContext c;
        c.settings = &settings;
        c.clock = &clock;
        return c;
    }()};
    // Built from settings, so it must be declared after them.
    instr_test::SimulatedDevice device{settings, "COM5"};
    std::mutex mutex;
    // Default register replies. T2's "999999999" is expected to come back as 0.0, meaning no
    // sensor.
    std::map<std::string, std::string> registers = {
        {"AH", "45.\r"},  {"AT", " 20.5\r"},  {"T1", "20.1\r"}, {"T2", "999999999\r"},
        {"T3", "19.9\r"}, {"AP", "1013.2\r"}, {"EC", "11.5\r"},
    };
    std::deque<std::string> readings;
    // Declared last, so the laser is destroyed before the device, clock and context it uses.
    CLaserHp5518A laser;
};

} // namespace

TEST_F(Hp5518aTest, ConverterThatDoesNotAnswerItsInitializationFailsTheConnect) {
    const char kText[] = "Unable to get a response from the Micro488 Initialization";
    // With no answer to "I\r", Connect returns -20 and puts the same text in both the error cause
    // and the system status; the handshake is still sent.
    EXPECT_EQ(laser.Connect(), -20);
    EXPECT_EQ(laser.GetErrorCause(), kText);
    EXPECT_EQ(laser.GetSystemStatus(), kText);
    EXPECT_EQ(device.ReceivedAsMuchAs(kHandshake), kHandshake);
    EXPECT_FALSE(laser.IsConnected());

    // A converter that only shows its prompt has not taken the initialization either.
    device.ClearReceived();
    // A bare ">" prompt is not taken as an answer either.
    device.Answer("I\r", std::vector<std::string>{">\r\n"});
    EXPECT_EQ(laser.Connect(), -20);
    EXPECT_EQ(laser.GetErrorCause(), kText);
    EXPECT_EQ(device.ReceivedAsMuchAs(kHandshake), kHandshake);
}

TEST_F(Hp5518aTest, ConnectRefusesOtherInterfacesAndPortsThatDoNotOpen) {
    // The recorder notes each set of port settings the driver asks for; a single request with 9600
    // baud, 'N', 8 and 1 is expected.
    instr_test::SettingsRecorder<CLaserHp5518A> recorder;
    recorder.SetHWInterface("RS232:COM=5");
    device.Answer("I\r", std::vector<std::string>{"Micro488 ready\r\n"});
    ASSERT_EQ(recorder.Connect(), 1);
    ASSERT_EQ(recorder.asked.size(), 1u);
    EXPECT_EQ(recorder.asked[0], (Settings{9600, 'N', 8, 1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(recorder.GetSystemStatus(), "Connected");

    // SetHWInterface accepts the USB string, but Connect refuses it with -12. A COM name mapped to
    // a missing path fails with -20 and the port error text.
    EXPECT_EQ(laser.SetHWInterface("USB:COM=5"), 1);
    EXPECT_EQ(laser.Connect(), -12);
    settings.SetText("Ports", "COM7", "/nonexistent/ttyS99");
    ASSERT_EQ(laser.SetHWInterface("RS232:COM=7"), 1);
    EXPECT_EQ(laser.Connect(), -20);
    EXPECT_EQ(laser.GetErrorCause(), "COM Error: Port not found");
    EXPECT_EQ(laser.GetSystemStatus(), "COM Error: Port not found");
}

TEST_F(Hp5518aTest, InitializeSetsUpTheConverterAndTheLaser) {
    device.Answer("I\r", std::vector<std::string>{"Micro488 ready\r\n"});
    ASSERT_EQ(laser.Connect(), 1);
    // After the handshake, Initialize sets up the converter and selects metric units, the linear
    // display and direction sense D1. It then reads AH to check that the laser answers.
    EXPECT_EQ(laser.Initialize(), 1);
    const std::string initialized = kHandshake + "EC;0\rH;0\rX;1\rTC;4\rTB;4\r\n" + "OA;03;UM\r\n" +
                                    kLinearDisplay + "OA;03;D1\r\n" + Register("AH");
    EXPECT_EQ(device.ReceivedAsMuchAs(initialized), initialized);
    EXPECT_TRUE(laser.IsAlive());
    EXPECT_EQ(laser.GetSystemStatus(), "Ready");
}

TEST_F(Hp5518aTest, InitializeFailsWhenTheLaserDoesNotAnswer) {
    // An empty AH reply silences the laser: Initialize returns -22, and Capture later returns -11
    // because the laser was never initialized.
    SetRegister("AH", "");
    device.Answer("I\r", std::vector<std::string>{"Micro488 ready\r\n"});
    ASSERT_EQ(laser.Connect(), 1);
    EXPECT_EQ(laser.Initialize(), -22);
    EXPECT_EQ(laser.GetErrorCause(), "Failed to Initialize");
    EXPECT_FALSE(laser.IsAlive());
    EXPECT_EQ(laser.Capture(CAPTURE_VALUE), -11);
}

TEST_F(Hp5518aTest, OperationsBeforeInitializeAreRefused) {
    double d = 0;
    int i = 0;
    const std::pair<const char*, std::function<int()>> operations[] = {
        {"Initialize", [&] { return laser.Initialize(); }},
        {"Capture", [&] { return laser.Capture(CAPTURE_ALL); }},
        {"SetUnits", [&] { return laser.SetUnits(UNITS_INCH); }},
        {"SetEnvMode", [&] { return laser.SetEnvMode(ENV_MODE_MANUAL); }},
        {"SetDirSense", [&] { return laser.SetDirSense(DIR_SENSE_NEGATIVE); }},
        {"Reset", [&] { return laser.Reset(RESET_ZERO); }},
        {"GetEnvData", [&] { return laser.GetEnvData(i, d, d, d, d, d); }},
        {"GetExpCoeff", [&] { return laser.GetExpCoeff(d); }},
    };
    // Before Connect, Initialize is refused with -10 and every other operation with -11.
    for (const auto& [name, operation] : operations)
        EXPECT_EQ(operation(), std::string(name) == "Initialize" ? -10 : -11) << name;
}

TEST_F(Hp5518aTest, SettersSendTheirCommands) {
    ConnectAndInitialize();
    struct Case {
        const char* what;
        std::function<int()> call;
        int result;
        std::string sent;
    };
    // The cases run in order on one driver. The first toggle starts from the negative sense set
    // two cases earlier, so it sends D1 and the next toggle sends D2. A NaN coefficient, an
    // unknown sense or an unknown mode sends nothing. The filter returns 1 without sending
    // anything, and dead path returns -3.
    const Case cases[] = {
        {"inch units", [&] { return laser.SetUnits(UNITS_INCH); }, 1, "OA;03;UE\r\n"},
        {"metric units", [&] { return laser.SetUnits(UNITS_METRIC); }, 1, "OA;03;UM\r\n"},
        {"manual environment", [&] { return laser.SetEnvMode(ENV_MODE_MANUAL); }, 1,
         "OA;03;C0\r\nOA;03;0.0EC\r\n"},
        {"automatic environment", [&] { return laser.SetEnvMode(ENV_MODE_AUTOMATIC); }, 1, "OA;03;C1\r\n"},
        {"expansion coefficient", [&] { return laser.SetExpCoeff(11.5); }, 1, "OA;03;11.5EC\r\n"},
        {"coefficient not a number", [&] { return laser.SetExpCoeff(std::nan("")); }, instr::kErrExpCoeff,
         ""},
        {"negative sense", [&] { return laser.SetDirSense(DIR_SENSE_NEGATIVE); }, 1, "OA;03;D2\r\n"},
        {"toggle to positive", [&] { return laser.SetDirSense(DIR_SENSE_TOGGLE); }, 1, "OA;03;D1\r\n"},
        {"toggle to negative", [&] { return laser.SetDirSense(DIR_SENSE_TOGGLE); }, 1, "OA;03;D2\r\n"},
        {"unknown sense", [&] { return laser.SetDirSense(enDirSense(7)); }, -1, ""},
        {"zero", [&] { return laser.Reset(RESET_ZERO); }, 1, "OA;03;RS\r\n"},
        {"velocity", [&] { return laser.SetMeasurementMode(MEAS_MODE_VELOCITY); }, 1,
         "OA;03;M2\r\nOA;03;2R2\r\nOA;03;RS\r\n"},
        {"straightness long", [&] { return laser.SetMeasurementMode(MEAS_MODE_STRAIGHTNESS_LONG); }, 1,
         "OA;03;M4\r\nOA;03;5R4\r\nOA;03;RS\r\n"},
        {"straightness short", [&] { return laser.SetMeasurementMode(MEAS_MODE_STRAIGHTNESS_SHORT); }, 1,
         "OA;03;M5\r\nOA;03;6R5\r\nOA;03;RS\r\n"},
        {"unknown mode", [&] { return laser.SetMeasurementMode(enMeasMode(9)); }, -1, ""},
        {"filter", [&] { return laser.SetFilter(FILTER_LONG); }, 1, ""},
        {"dead path", [&] { return laser.SetDeadPathIFM(1.0); }, -3, ""},
    };
    // The port's output thread writes the bytes after the setter returned: the check waits for
    // them. A setter that sends nothing is caught by the next case, which would see its bytes.
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), c.result) << c.what;
        // The check waits until as many bytes as expected have arrived; for an empty expectation
        // it returns at once.
        EXPECT_EQ(device.ReceivedAtLeast(c.sent.size()), c.sent) << c.what;
        device.ClearReceived();
    }
    // The last toggle case left the sense negative.
    enDirSense sense = DIR_SENSE_POSITIVE;
    EXPECT_EQ(laser.GetDirSense(sense), 1);
    EXPECT_EQ(sense, DIR_SENSE_NEGATIVE);

    // The angular display keeps the units; every other mode shows millimetres.
    enUnits units = UNITS_METRIC;
    // Inch units survive a switch to angular mode, but switching to linear resets them to metric.
    laser.SetUnits(UNITS_INCH);
    laser.SetMeasurementMode(MEAS_MODE_ANGULAR);
    laser.GetUnits(units);
    EXPECT_EQ(units, UNITS_INCH);
    laser.SetMeasurementMode(MEAS_MODE_LINEAR);
    laser.GetUnits(units);
    EXPECT_EQ(units, UNITS_METRIC);
}

TEST_F(Hp5518aTest, ValueCaptureTakesOnlyNumbersAsReadings) {
    ConnectAndInitialize();
    ASSERT_EQ(laser.SetMeasurementMode(MEAS_MODE_ANGULAR), 1);

    struct Case {
        enMeasMode mode;
        const char* reply; // null: the laser stays silent
        int result;
        double value;
        int status;
        const char* statusText;
    };
    // Angular readings are scaled, so 206264.80624709636 is expected to read as 1.0. Spaces inside
    // a number are dropped (" 1 2.5" reads as 12.5). Any other text gives -113 with status 2.
    // Silence gives -113 with status -120 ("No Response").
    const Case cases[] = {
        {MEAS_MODE_ANGULAR, "206264.80624709636\r", 1, 1.0, 0, "Ready"},
        {MEAS_MODE_ANGULAR, " ERROR\r", -113, 0.0, 2, "Laser Error"},
        {MEAS_MODE_ANGULAR, "ERROR\r", -113, 0.0, 2, "Laser Error"},
        {MEAS_MODE_LINEAR, " 1 2.5\r", 1, 12.5, 0, "Ready"},
        {MEAS_MODE_LINEAR, "12.5 ERROR\r", -113, 0.0, 2, "Laser Error"},
        {MEAS_MODE_LINEAR, "12.5?\r", -113, 0.0, 2, "Laser Error"},
        {MEAS_MODE_LINEAR, nullptr, -113, 0.0, -120, "No Response"},
        {MEAS_MODE_LINEAR, "-0.0042\r", 1, -0.0042, 0, "Ready"},
    };
    // The driver's port writes from a thread of its own: the test waits for the bytes it expects,
    // not for a quiet line, which a busy machine can fake.
    const std::string modeCommands[] = {"OA;03;M1\r\nOA;03;6R1\r\nOA;03;RS\r\n",
                                        "OA;03;M3\r\nOA;03;1R3\r\nOA;03;RS\r\n"};
    const std::string capture = "TR;03\r\nEN;03\r\n";
    // Consumes the angular mode commands sent before the loop, so each case's Take starts on its
    // own bytes.
    EXPECT_EQ(device.Take(modeCommands[1].size()), modeCommands[1]);
    for (const Case& c : cases) {
        laser.SetMeasurementMode(c.mode);
        // SetMeasurementMode resends its commands even when the mode is unchanged, as the
        // consecutive angular and linear cases expect.
        const std::string& sent = modeCommands[c.mode == MEAS_MODE_ANGULAR ? 1 : 0];
        EXPECT_EQ(device.Take(sent.size()), sent);
        if (c.reply)
            QueueReading(c.reply);
        const char* what = c.reply ? c.reply : "no reply";
        EXPECT_EQ(laser.Capture(CAPTURE_VALUE), c.result) << what;
        EXPECT_EQ(device.Take(capture.size()), capture) << what;
        // Starting from -1 shows that GetValueIFM wrote the value: every failed case reads as 0.0.
        double value = -1.0;
        laser.GetValueIFM(value);
        EXPECT_DOUBLE_EQ(value, c.value) << what;
        std::string text;
        enStatusIFM status = STATUS_IFM_NORMAL;
        laser.GetStatusIFM(text, status);
        EXPECT_EQ(int(status), c.status) << what;
        EXPECT_EQ(laser.GetSystemStatus(), c.statusText) << what;
    }
}

TEST_F(Hp5518aTest, EnvironmentRegistersAreReadAtMostEvery15Seconds) {
    ConnectAndInitialize();
    // The first environment capture sends the full register burst and then the linear display
    // commands.
    ASSERT_EQ(laser.Capture(CAPTURE_ENVIRONMENT), 1) << laser.GetErrorCause();
    EXPECT_EQ(device.ReceivedAsMuchAs(EnvironmentBurst() + kLinearDisplay), EnvironmentBurst() + kLinearDisplay);
    int humidity = 0;
    double air = 0, material[3] = {-1, -1, -1}, pressure = 0, coefficient = 0;
    ASSERT_EQ(laser.GetEnvData(humidity, air, material[0], material[1], material[2], pressure), 1);
    EXPECT_EQ(humidity, 45);
    EXPECT_DOUBLE_EQ(air, 20.5);
    EXPECT_DOUBLE_EQ(material[0], 20.1);
    EXPECT_DOUBLE_EQ(material[1], 0.0) << "no sensor";
    EXPECT_DOUBLE_EQ(material[2], 19.9);
    EXPECT_DOUBLE_EQ(pressure, 1013.2);
    laser.GetExpCoeff(coefficient);
    EXPECT_DOUBLE_EQ(coefficient, 11.5);

    device.ClearReceived();
    // Within 15 s, a second environment capture returns 1 without sending anything and keeps the
    // values read before.
    EXPECT_EQ(laser.Capture(CAPTURE_ENVIRONMENT), 1);
    EXPECT_EQ(device.Received(), "");

    // Once 15 s have passed, the burst is sent again; CAPTURE_ALL follows it with a capture
    // request, which takes the queued reading.
    clock.Skip(15000);
    SetRegister("AT", "21.0\r");
    QueueReading("0.5\r");
    EXPECT_EQ(laser.Capture(CAPTURE_ALL), 1);
    const std::string withCapture = EnvironmentBurst() + kLinearDisplay + "TR;03\r\nEN;03\r\n";
    EXPECT_EQ(device.ReceivedAsMuchAs(withCapture), withCapture);
    laser.GetEnvData(humidity, air, material[0], material[1], material[2], pressure);
    EXPECT_DOUBLE_EQ(air, 21.0);
}

TEST_F(Hp5518aTest, FailedEnvironmentReadingsKeepTheLastValuesAndAreTakenAgain) {
    ConnectAndInitialize();
    int humidity = -1;
    double air = -1, t1 = -1, t2 = -1, t3 = -1, pressure = -1;

    SetRegister("T1", "ERROR\r");
    // An error reply from T1 stops the burst after T1 and still restores the linear display. It
    // returns -101, and none of the values read so far are kept, so humidity stays 0.
    EXPECT_EQ(laser.Capture(CAPTURE_ENVIRONMENT), -101);
    EXPECT_EQ(laser.GetErrorCause(), "Laser Error");
    const std::string failedReads = Register("AH") + Register("AT") + Register("T1") + kLinearDisplay;
    EXPECT_EQ(device.ReceivedAsMuchAs(failedReads), failedReads);
    laser.GetEnvData(humidity, air, t1, t2, t3, pressure);
    EXPECT_EQ(humidity, 0) << "nothing of a failed burst is kept";
    EXPECT_DOUBLE_EQ(air, 0.0);

    SetRegister("T1", "20.1\r");
    // The failed burst did not start the 15-second interval, so this capture reads again without
    // skipping time.
    EXPECT_EQ(laser.Capture(CAPTURE_ENVIRONMENT), 1) << "a failed burst is not taken as the last reading";
    laser.GetEnvData(humidity, air, t1, t2, t3, pressure);
    EXPECT_EQ(humidity, 45);

    clock.Skip(15000);
    SetRegister("AT", "22.0\r");
    SetRegister("AP", "");
    // A silent AP fails the whole capture with -120. The earlier values stay: air is still 20.5
    // although AT now answers 22.0.
    EXPECT_EQ(laser.Capture(CAPTURE_ALL), -120);
    EXPECT_EQ(laser.GetErrorCause(), "No Response");
    laser.GetEnvData(humidity, air, t1, t2, t3, pressure);
    EXPECT_DOUBLE_EQ(air, 20.5);
    EXPECT_DOUBLE_EQ(pressure, 1013.2);

    // A humidity outside 0 to 100 per cent is no reading.
    for (const char* reply : {"1e10\r", "-1\r", "100.5\r"}) {
        SCOPED_TRACE(reply);
        clock.Skip(15000);
        SetRegister("AP", "1013.2\r");
        SetRegister("AH", reply);
        EXPECT_EQ(laser.Capture(CAPTURE_ENVIRONMENT), -101);
        EXPECT_EQ(laser.GetErrorCause(), "Laser Error");
        laser.GetEnvData(humidity, air, t1, t2, t3, pressure);
        EXPECT_EQ(humidity, 45);
    }
}

TEST_F(Hp5518aTest, RepliesThatAreNoFiniteNumberAreFailedCaptures) {
    ConnectAndInitialize();
    // Non-finite or overflowing readings are refused with kErrCapture, and the value reads as 0.0.
    for (const char* reply : {"nan\r", "-inf\r", "INF\r", "1e999\r"}) {
        SCOPED_TRACE(reply);
        QueueReading(reply);
        EXPECT_EQ(laser.Capture(CAPTURE_VALUE), instr::kErrCapture);
        EXPECT_EQ(laser.GetErrorCause(), "Laser Error");
        double value = -1.0;
        laser.GetValueIFM(value);
        EXPECT_EQ(value, 0.0);
    }
    const std::pair<const char*, const char*> registers[] = {
        {"AH", "nan\r"}, {"AT", "inf\r"}, {"T2", "-nan\r"}, {"AP", "1e999\r"}, {"EC", "-INFINITY\r"},
    };
    // Each register in turn gets a non-finite reply, which fails the burst with kErrEnvMode.
    // Afterwards it is reset to a finite reply (45 for AH, 20.0 for the rest), so the next pass
    // fails only on its own register.
    for (const auto& [code, reply] : registers) {
        SCOPED_TRACE(code);
        clock.Skip(15000);
        SetRegister(code, reply);
        EXPECT_EQ(laser.Capture(CAPTURE_ENVIRONMENT), instr::kErrEnvMode);
        EXPECT_EQ(laser.GetErrorCause(), "Laser Error");
        int humidity = -1;
        double air = -1, t1 = -1, t2 = -1, t3 = -1, pressure = -1;
        laser.GetEnvData(humidity, air, t1, t2, t3, pressure);
        EXPECT_TRUE(std::isfinite(air) && std::isfinite(t2) && std::isfinite(pressure));
        SetRegister(code, std::string(code) == "AH" ? "45\r" : "20.0\r");
    }
}
