// The 6-D laser driver against the stand-in of the laser's own library: what reaches the library,
// in which order, and what the driver makes of the readings.
#include "instruments/api6d/LaserApi6D.h"
#include "app/AppData.h"
#include "equipment/EquipmentMgr.h"
#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/MemorySettingsStore.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/ScriptedPrompt.h"
#include "framework/core/StandinMark.h"
#include "instruments/ResultCodes.h"
#include "tests/common/ScopedEnvVar.h"
#include "tests/instruments/api6d/StandinLaser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <vector>

using ::testing::ElementsAre;

namespace {

// The string Connect falls back on: every case in the interface-string test whose SetHWInterface
// fails still connects with strap("COM1", 115200, 8, 0, 0).
constexpr const char* kDefaultInterface = "RS232:COM=1:BPS=115200:DATABIT=8:STOPBIT=1:PARITY=N";
// The environment call Initialize sends with the driver's starting settings; each accepted setting
// in the options test sends this call with one field or the first word changed.
constexpr const char* kEnvironmentAtStart = "taskEnvironment(0x14AD4A99, 0, 20, 20, 0, 0, 760, 50, 10, 350)";

// Midday of the date, some days later; Noon(2020/1/1, 731) is 2 January 2022 at 12:00, since 2020
// has 366 days and 2021 has 365.
std::chrono::system_clock::time_point Noon(std::chrono::year_month_day date, int daysLater = 0) {
    return std::chrono::sys_days(date) + std::chrono::days(daysLater) + std::chrono::hours(12);
}

class Api6D : public ::testing::Test {
protected:
    // m_scope is declared after every other member, so the clock, prompt, settings, appData and
    // standin registry it points at already exist when the context is installed.
    Api6D() : m_scope(MakeContext()) {}

    // Connected on the default string and initialised on a configuration calibrated in January 2020.
    void BringUp(CLaserApi6D& laser, const std::string& date = "01/15/2020") {
        // The driver is given the path without ".cnf"; Initialize then sends config() with that
        // stripped path, as the initialisation test shows.
        laser.SetConfigFile(StripCnf(standin.WriteConfig("Laser Config Files/Lab.cnf", date)));
        ASSERT_EQ(laser.Connect(), instr::kSuccess) << laser.GetErrorCause();
        ASSERT_EQ(laser.Initialize(), instr::kSuccess) << laser.GetErrorCause();
    }
    // Drops the last four characters, so "Lab.cnf" becomes "Lab"; callers pass only paths ending
    // in ".cnf".
    static std::string StripCnf(const std::string& path) { return path.substr(0, path.size() - 4); }

    // A reading at rest with the given places changed.
    static CWinnerStandin::Reading Reading(std::initializer_list<std::pair<int, double>> values) {
        // Starts from the default reading and overwrites only the listed places, so {{1, 12.5}}
        // changes place 1 alone.
        CWinnerStandin::Reading r = WinnerDefaultReading();
        for (const auto& [index, value] : values)
            r[size_t(index)] = value;
        return r;
    }

    api6dtest::StandinLaser standin;
    // 1 June 2020 is within two years of the 01/15/2020 calibration that BringUp writes, so
    // BringUp raises no calibration prompt.
    fw::FakeClock clock{Noon(std::chrono::year(2020) / 6 / 1)};
    fw::ScriptedPrompt prompt;
    fw::MemorySettingsStore settings;
    CAppData appData;

private:
    fw::AppContext MakeContext() {
        fw::AppContext c;
        c.clock = &clock;
        c.prompt = &prompt;
        c.settings = &settings;
        c.appData = &appData;
        // The driver finds its library through this registry; the WithoutItsLibrary test swaps in
        // an empty one to make Connect fail.
        c.components = &standin.Registry();
        return c;
    }
    fw::ScopedContext m_scope;
};

TEST_F(Api6D, TheInterfaceStringGivesTheSerialSettingsOfTheStrap) {
    struct Case {
        std::string hw;
        int result;
        std::string strap; // what Connect sends afterwards
    };
    const std::string defaultStrap = "strap(\"COM1\", 115200, 8, 0, 0)";
    // STOPBIT=1.5 and PARITY=E reach the strap as 1 and 2, and PARITY=S as 4. -31 covers reordered
    // keys, missing keys and a two-letter parity; COM=0 gives -32, BPS=115201 -33, DATABIT=0 -34,
    // STOPBIT=3 -35, lowercase parity -36, a non-RS232 kind -12 and an empty string -30.
    const Case cases[] = {
        {"RS232:COM=3:BPS=115200:DATABIT=8:STOPBIT=1.5:PARITY=E", 1, "strap(\"COM3\", 115200, 8, 1, 2)"},
        {"RS232:COM=12:BPS=9600:DATABIT=7:STOPBIT=2:PARITY=S", 1, "strap(\"COM12\", 9600, 7, 2, 4)"},
        {"RS232:DATABIT=8:PARITY=O:COM=4:STOPBIT=1:BPS=300", -31, defaultStrap},
        {"RS232:COM=3:BPS=115200:DATABIT=8:STOPBIT=1.5:PARITY=n", -36, defaultStrap},
        {"RS232:COM=3:BPS=115200:DATABIT=8:STOPBIT=1.5:PARITY=NN", -31, defaultStrap},
        {"RS232:COM=3:BPS=115201:DATABIT=8:STOPBIT=1:PARITY=N", -33, defaultStrap},
        {"RS232:COM=3:BPS=115200:PARITY=N:DATABIT=8:STOPBIT=1", -31, defaultStrap},
        {"RS232:COM=3:DATABIT=8:STOPBIT=1:PARITY=N", -31, defaultStrap},
        {"RS232:COM=0:BPS=115200:DATABIT=8:STOPBIT=1:PARITY=N", -32, defaultStrap},
        {"RS232:COM=3:BPS=115200:DATABIT=0:STOPBIT=1:PARITY=N", -34, defaultStrap},
        {"RS232:COM=3:BPS=115200:DATABIT=8:STOPBIT=3:PARITY=N", -35, defaultStrap},
        {"RS232:COM=3", -31, defaultStrap},
        {"USB:COM=3:BPS=115200:DATABIT=8:STOPBIT=1:PARITY=N", -12, defaultStrap},
        {"RS232", -12, defaultStrap},
        {"", -30, defaultStrap},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so Commands holds only this laser's calls.
        standin->ClearCalls();
        CLaserApi6D laser;
        EXPECT_EQ(laser.SetHWInterface(c.hw), c.result) << c.hw;
        // Connect succeeds even after a refused string, sending setLaserMode(1) and then the strap
        // built from the accepted string or the defaults.
        ASSERT_EQ(laser.Connect(), instr::kSuccess) << c.hw;
        EXPECT_THAT(standin.Commands(), ElementsAre("setLaserMode(1)", c.strap)) << c.hw;
    }
}

TEST_F(Api6D, InitializeLoadsTheConfigurationResetsSendsTheEnvironmentAndMakesTheTask) {
    standin->SetIdentity("ModelNumber", "6D-900");
    standin->SetIdentity("SerialNumber", "SN-77");
    CLaserApi6D laser;
    // Before initialisation the name is the driver's generic one; afterwards the library's
    // ModelNumber replaces it. Initialize before Connect gives kErrNotConnected.
    EXPECT_EQ(laser.GetInstrumentName(), "6-D Laser System (simulated)");
    EXPECT_EQ(laser.GetSystemStatus(), "Disconnected");
    EXPECT_EQ(laser.Initialize(), instr::kErrNotConnected);
    ASSERT_EQ(laser.Connect(), instr::kSuccess);

    // The path keeps its case; only the final ending goes.
    const std::string file = standin.WriteConfig("Cfg.cnf.d/Laser A.cnf", "03/01/2020", "SN-77");
    laser.SetConfigFile(file);
    ASSERT_EQ(laser.Initialize(), instr::kSuccess) << laser.GetErrorCause();
    // Initialize loads the configuration, sends reset(1), sends the environment, then creates the
    // task, in that order.
    EXPECT_THAT(standin.Commands(), ElementsAre("setLaserMode(1)", "strap(\"COM1\", 115200, 8, 0, 0)",
                                                "config(\"" + StripCnf(file) + "\")", "reset(1)",
                                                kEnvironmentAtStart, "createSimTask()"));
    EXPECT_TRUE(laser.IsAlive());
    EXPECT_EQ(laser.GetSystemStatus(), std::string("Ready") + fw::kStandinMark);
    EXPECT_EQ(laser.GetInstrumentName(), "6D-900");
    EXPECT_EQ(laser.GetSerialNumber(), "SN-77");
    EXPECT_EQ(laser.GetSystemInfo(), "Description:\t6-D Laser System (simulated)\nSensor Type:\t6D-S\n"
                                     "Serial Number:\tSN-77\nModel Number:\t6D-900\nLicense Owner:\tOrvane\n"
                                     "Manufacturer:\tSimulation\nManufactured:\tJanuary, 2020");
    std::string date;
    laser.GetCalDate(date);
    EXPECT_EQ(date, "03/01/2020");
    // The 03/01/2020 calibration is three months old on the fixture clock, so no warning prompt
    // appears.
    EXPECT_TRUE(prompt.Calls().empty());

    standin->ClearCalls();
    ASSERT_EQ(laser.Disconnect(), instr::kSuccess);
    // Disconnect unstraps before deleting the task and clears both initialised and alive; the
    // disconnected status carries no kStandinMark.
    EXPECT_THAT(standin.Commands(), ElementsAre("unstrap()", "deleteSimTask()"));
    EXPECT_FALSE(laser.IsInitialized());
    EXPECT_FALSE(laser.IsAlive());
    EXPECT_EQ(laser.GetSystemStatus(), "Not connected");
}

TEST_F(Api6D, AFailedStepLeavesTheLaserUninitialized) {
    struct Case {
        const char* call;
        int result;
        const char* cause;
    };
    const Case cases[] = {
        {"config", instr::kErrConfigFile, "The configuration file could not be read."},
        {"reset", instr::kErrReset, "Winner error 41."},
        {"taskEnvironment", instr::kErrEnvMode, "Winner error 41."},
        {"createSimTask", instr::kErrTaskCreate, "Winner error 41."},
    };
    for (const Case& c : cases) {
        standin->Reset();
        // The configuration step fails with library code 3, read as an unreadable file; the other
        // steps fail with 41, whose cause text only quotes the code.
        standin->FailCall(c.call, std::string(c.call) == "config" ? 3 : 41);
        CLaserApi6D laser;
        laser.SetConfigFile(StripCnf(standin.WriteConfig("Lab.cnf", "01/15/2020")));
        ASSERT_EQ(laser.Connect(), instr::kSuccess);
        EXPECT_EQ(laser.Initialize(), c.result) << c.call;
        EXPECT_EQ(laser.GetErrorCause(), c.cause) << c.call;
        EXPECT_FALSE(laser.IsInitialized()) << c.call;
        EXPECT_FALSE(laser.IsAlive()) << c.call;
        EXPECT_EQ(laser.GetSystemStatus(), std::string("Not initialized.") + fw::kStandinMark) << c.call;
        standin->ClearCalls();
        // Without a task, captures and StartRecTask are refused with kErrNotInitialized,
        // RecTaskStatus reports TASK_STATUS_FAILED_5, and none of them calls a MON function.
        EXPECT_EQ(laser.Capture(CAPTURE_VALUE), instr::kErrNotInitialized) << c.call;
        EXPECT_EQ(laser.Capture(CAPTURE_RECORD), instr::kErrNotInitialized) << c.call;
        EXPECT_EQ(laser.StartRecTask(10, 500), instr::kErrNotInitialized) << c.call;
        EXPECT_EQ(laser.RecTaskStatus(), TASK_STATUS_FAILED_5) << c.call;
        EXPECT_THAT(standin.Calls("MON"), ElementsAre()) << "no call through a missing task";

        // Once the library answers again the laser initialises in full.
        standin->FailCall(c.call, 0);
        EXPECT_EQ(laser.Initialize(), instr::kSuccess) << c.call;
        EXPECT_THAT(standin.Calls("createSimTask"), ElementsAre("createSimTask()")) << c.call;
    }
}

TEST_F(Api6D, ConfigurationOfAnotherLaserAndAFailedStrapAreRefused) {
    CLaserApi6D laser;
    standin->FailCall("strap", 1);
    EXPECT_EQ(laser.Connect(), instr::kErrConnect);
    EXPECT_FALSE(laser.IsConnected());
    EXPECT_EQ(laser.GetErrorCause(), "The serial port could not be opened.");
    // A failed strap is followed by unstrap(), leaving the laser unconnected.
    EXPECT_EQ(standin.Commands().back(), "unstrap()");

    standin->FailCall("strap", 0);
    ASSERT_EQ(laser.Connect(), instr::kSuccess);
    // A configuration written for serial SIM6D-0002 is refused at Initialize with kErrConfigFile.
    laser.SetConfigFile(StripCnf(standin.WriteConfig("Other.cnf", "01/15/2020", "SIM6D-0002")));
    EXPECT_EQ(laser.Initialize(), instr::kErrConfigFile);
    EXPECT_EQ(laser.GetErrorCause(), "The configuration belongs to another laser.");
}

TEST_F(Api6D, AnExpiredOrUnreadableCalibrationDateWarnsAndInitializationGoesOn) {
    struct Case {
        std::string date;
        int daysAfterNewYear2020;
        bool warns;
    };
    // With 01/01/2020, 730 days later (1 January 2022) passes and 731 days (2 January 2022) warns.
    // 02/29/2020 is read as a real date; 02/30, month 13 and "1/1/2020" without leading zeros are
    // unreadable and warn too. Initialize succeeds in every case.
    const Case cases[] = {
        {"01/01/2020", 730, false}, {"01/01/2020", 731, true},  {"13/45/20x0", 0, true},
        {"02/30/2020", 0, true},    {"02/29/2020", 700, false}, {"1/1/2020", 0, true},
    };
    for (const Case& c : cases) {
        prompt.Clear();
        // Only the clock is replaced, in a copy of the current context, so this case's laser sees
        // its own date while the prompt and registry stay the fixture's.
        fw::FakeClock today(Noon(std::chrono::year(2020) / 1 / 1, c.daysAfterNewYear2020));
        fw::AppContext context = fw::Context();
        context.clock = &today;
        fw::ScopedContext scope(context);
        CLaserApi6D laser;
        BringUp(laser, c.date);
        ASSERT_EQ(prompt.Calls().size(), c.warns ? 1u : 0u) << c.date;
        if (c.warns) {
            EXPECT_EQ(prompt.Calls()[0].text,
                      "The calibration of the API LASER is expired!\nThe system was last calibrated " +
                          c.date);
            EXPECT_EQ(prompt.Calls()[0].title, "Laser Calibration Warning");
            EXPECT_EQ(prompt.Calls()[0].style, unsigned(fw::MB_OK | fw::MB_ICONWARNING));
        }
        EXPECT_TRUE(laser.IsInitialized()) << c.date;
    }
}

TEST_F(Api6D, SettingsChangeTheOptionsWordTheDeviceIsGiven) {
    struct Case {
        const char* what;
        std::function<int(CLaserApi6D&)> set;
        int result;
        std::string sent; // the taskEnvironment call; empty: none
        std::function<bool(CLaserApi6D&)> reads;
    };
    // Each setting goes to a freshly brought-up laser, so the call shows only its own change.
    // FILTER_SHORT and MEAS_MODE_ANGULAR give -2, a window of 1001 gives -107 while 1000 is taken,
    // and enUnits(2) gives -1; none of these sends anything. DIR_SENSE_TOGGLE sends nothing
    // either, yet flips the default positive sense to negative. SetEnvDataManual(40, 21.5, 19.5,
    // 750) appears as 21.5, then 19.5 three times, then 750 and 40.
    const Case cases[] = {
        {"inch", [](CLaserApi6D& l) { return l.SetUnits(UNITS_INCH); }, 1,
         "taskEnvironment(0x14AAB199, 0, 20, 20, 0, 0, 760, 50, 10, 350)",
         [](CLaserApi6D& l) {
             enUnits u = UNITS_METRIC;
             return l.GetUnits(u) == 1 && u == UNITS_INCH;
         }},
        {"manual environment", [](CLaserApi6D& l) { return l.SetEnvMode(ENV_MODE_MANUAL); }, 1,
         "taskEnvironment(0x1F2D4A9A, 0, 20, 20, 0, 0, 760, 50, 10, 350)",
         [](CLaserApi6D& l) {
             enEnvMode m = ENV_MODE_AUTOMATIC;
             return l.GetEnvMode(m) == 1 && m == ENV_MODE_MANUAL;
         }},
        {"velocity", [](CLaserApi6D& l) { return l.SetMeasurementMode(MEAS_MODE_VELOCITY); }, 1,
         "taskEnvironment(0x14AD4A59, 0, 20, 20, 0, 0, 760, 50, 10, 350)",
         [](CLaserApi6D& l) {
             enMeasMode m = MEAS_MODE_LINEAR;
             return l.GetMeasurementMode(m) == 1 && m == MEAS_MODE_VELOCITY;
         }},
        {"no filter", [](CLaserApi6D& l) { return l.SetFilter(FILTER_NONE); }, 1,
         "taskEnvironment(0x14B54A99, 0, 20, 20, 0, 0, 760, 50, 10, 350)",
         [](CLaserApi6D& l) {
             enFilterIFM f = FILTER_SHORT;
             return l.GetFilter(f) == 1 && f == FILTER_NONE;
         }},
        {"manual values", [](CLaserApi6D& l) { return l.SetEnvDataManual(40, 21.5, 19.5, 750.0); }, 1,
         "taskEnvironment(0x14AD4A99, 0, 21.5, 19.5, 19.5, 19.5, 750, 40, 10, 350)",
         [](CLaserApi6D& l) {
             int humidity = 0;
             double air, m1, m2, m3, pressure;
             return l.GetEnvData(humidity, air, m1, m2, m3, pressure) == 1 && humidity == 40;
         }},
        {"window 1000", [](CLaserApi6D& l) { return l.SetSlidWndSize(1000); }, 1,
         "taskEnvironment(0x14AD4A99, 0, 20, 20, 0, 0, 760, 50, 10, 1000)", nullptr},
        {"dead path", [](CLaserApi6D& l) { return l.SetDeadPathIFM(12.5); }, 1,
         "taskEnvironment(0x14AD4A99, 12.5, 20, 20, 0, 0, 760, 50, 10, 350)",
         [](CLaserApi6D& l) {
             double d = 0.0;
             return l.GetDeadPathIFM(d) == 1 && d == 12.5;
         }},
        {"short averaging", [](CLaserApi6D& l) { return l.SetFilter(FILTER_SHORT); }, -2, "", nullptr},
        {"angular", [](CLaserApi6D& l) { return l.SetMeasurementMode(MEAS_MODE_ANGULAR); }, -2, "", nullptr},
        {"window 1001", [](CLaserApi6D& l) { return l.SetSlidWndSize(1001); }, -107, "", nullptr},
        {"units 2", [](CLaserApi6D& l) { return l.SetUnits(enUnits(2)); }, -1, "", nullptr},
        {"sense", [](CLaserApi6D& l) { return l.SetDirSense(DIR_SENSE_TOGGLE); }, 1, "",
         [](CLaserApi6D& l) {
             enDirSense s = DIR_SENSE_POSITIVE;
             return l.GetDirSense(s) == 1 && s == DIR_SENSE_NEGATIVE;
         }},
    };
    CLaserApi6D laser;
    // Settings are refused until Initialize, and a brought-up laser starts in automatic
    // environment mode.
    EXPECT_EQ(laser.SetUnits(UNITS_INCH), instr::kErrNotInitialized);
    BringUp(laser);
    enEnvMode mode = ENV_MODE_MANUAL;
    EXPECT_EQ(laser.GetEnvMode(mode), 1);
    EXPECT_EQ(mode, ENV_MODE_AUTOMATIC);
    for (const Case& c : cases) {
        CLaserApi6D fresh;
        BringUp(fresh);
        standin->ClearCalls();
        EXPECT_EQ(c.set(fresh), c.result) << c.what;
        const std::vector<std::string> sent = standin.Calls("taskEnvironment");
        // An empty sent string means the setting must not produce any taskEnvironment call.
        EXPECT_EQ(sent, c.sent.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.sent})
            << c.what;
        if (c.reads) {
            EXPECT_TRUE(c.reads(fresh)) << c.what;
        }
    }
}

TEST_F(Api6D, ARefusedSettingKeepsWhatTheDeviceHad) {
    CLaserApi6D laser;
    BringUp(laser);
    // Library code 2 reads as "The laser does not answer."; the refused units and coefficient keep
    // their earlier values, metric and 10.0.
    standin->FailCall("taskEnvironment", 2);
    EXPECT_EQ(laser.SetUnits(UNITS_INCH), instr::kErrUnits);
    EXPECT_EQ(laser.GetErrorCause(), "The laser does not answer.");
    EXPECT_EQ(laser.SetExpCoeff(11.5), instr::kErrExpCoeff);
    // A coefficient that is not a number never reaches the device.
    EXPECT_EQ(laser.SetExpCoeff(std::nan("")), instr::kErrExpCoeff);
    EXPECT_EQ(laser.GetErrorCause(), "The expansion coefficient is not a number.");
    enUnits units = UNITS_INCH;
    EXPECT_EQ(laser.GetUnits(units), 1);
    EXPECT_EQ(units, UNITS_METRIC);
    double coefficient = 0.0;
    EXPECT_EQ(laser.GetExpCoeff(coefficient), 1);
    EXPECT_EQ(coefficient, 10.0);
}

TEST_F(Api6D, AReadingGivesSensorsIntensityAndTheSignedDistance) {
    CLaserApi6D laser;
    BringUp(laser);
    // The default reading is changed at thirteen places, and the sensor table traces them; the
    // 0.75 at place 8 is SENSOR_A's signal, read as 75.
    standin->SetReadings({Reading({{1, 12.5},
                                   {2, 1500.0},
                                   {8, 0.75},
                                   {15, 0.0},
                                   {7, 0.3},
                                   {4, -250.0},
                                   {19, 1.0},
                                   {5, 0.004},
                                   {9, 1.5},
                                   {17, 2.0},
                                   {18, 7.0},
                                   {0, 2.0},
                                   {14, 1.0}})});
    ASSERT_EQ(laser.Capture(CAPTURE_VALUE), instr::kSuccess);
    // Each polled capture makes one MONgetData call.
    EXPECT_THAT(standin.Calls("MONgetData"), ElementsAre("MONgetData(0, 0xFFFFFF, 24)"));

    struct Expected {
        enSensorType sensor;
        float value;
        int signal;
        int range;
    };
    const Expected expected[] = {
        {SENSOR_A, 1.5f, 75, 0},
        {SENSOR_C, -0.25f, 100, 1},
        {SENSOR_XX, 0.004f, 0, 2}, // no signal when the range says so, whatever the signal value
        {SENSOR_YY, 0.0f, 100, 9}, // a signal above 1 is capped; an unknown range leaves the field
    };
    for (const Expected& e : expected) {
        tagSENSOR s;
        // Range is preset to 9, a value no lookup gives, so SENSOR_YY's expected 9 shows the field
        // left untouched.
        s.range = 9;
        ASSERT_EQ(laser.GetSensor(e.sensor, s), 1) << e.sensor;
        EXPECT_FLOAT_EQ(s.value, e.value) << e.sensor;
        EXPECT_EQ(s.signal, e.signal) << e.sensor;
        EXPECT_EQ(s.range, e.range) << e.sensor;
    }
    tagSENSOR unknown;
    // An enSensorType the driver does not serve gives kErrArgument.
    EXPECT_EQ(laser.GetSensor(enSensorType(7), unknown), instr::kErrArgument);

    int intensity = 0;
    EXPECT_EQ(laser.GetIntensityIFM(intensity), 1);
    EXPECT_EQ(intensity, 80);
    double value = 0.0;
    // Negative sense flips the sign of the distance, so the 12.5 at place 1 comes back as -12.5.
    ASSERT_EQ(laser.SetDirSense(DIR_SENSE_NEGATIVE), 1);
    EXPECT_EQ(laser.GetValueIFM(value), 1);
    EXPECT_EQ(value, -12.5);
    std::string text;
    enStatusIFM status = STATUS_IFM_NORMAL;
    EXPECT_EQ(laser.GetStatusIFM(text, status), 1);
    EXPECT_EQ(status, STATUS_IFM_BEAM_PATH);
    EXPECT_EQ(text, "LASER path error");
    enSensorRange range = SENSOR_IN_RANGE;
    EXPECT_EQ(laser.GetRangeIFM(range), 1);
    EXPECT_EQ(range, SENSOR_OUT_OF_RANGE);

    // Polled readings keep 3 ms apart; a laser that stops answering is not alive.
    ASSERT_EQ(laser.Capture(CAPTURE_VALUE), instr::kSuccess);
    // The fake clock never moved, so each of the two captures waited the full 3 ms; once the
    // library is no longer alive, capture reports kErrNotInitialized.
    EXPECT_EQ(clock.Sleeps(), (std::vector<unsigned>{3, 3}));
    standin->SetAlive(0);
    EXPECT_EQ(laser.Capture(CAPTURE_VALUE), instr::kErrNotInitialized);
    EXPECT_EQ(laser.GetSystemStatus(), std::string("Not connected") + fw::kStandinMark);
}

TEST_F(Api6D, AStateTheLaserDoesNotKnowReadsAsUnknownStatus) {
    CLaserApi6D laser;
    BringUp(laser);
    // A value of 7.0 at place 0 is not a state the driver names, so it maps to STATUS_IFM_UNKNOWN
    // with its own text.
    standin->SetReadings({Reading({{0, 7.0}})});
    ASSERT_EQ(laser.Capture(CAPTURE_VALUE), instr::kSuccess);
    std::string text;
    enStatusIFM status = STATUS_IFM_NORMAL;
    EXPECT_EQ(laser.GetStatusIFM(text, status), 1);
    EXPECT_EQ(status, STATUS_IFM_UNKNOWN);
    EXPECT_EQ(text, "LASER unknown status");
}

TEST_F(Api6D, TheRecordingTaskStartsOnlyWhenIdleAndGivesItsRecords) {
    CLaserApi6D laser;
    BringUp(laser);
    standin->SetTaskStates({3});
    standin->ClearCalls();
    // With task state 3 the task is busy, and StartRecTask refuses without sending anything.
    EXPECT_EQ(laser.StartRecTask(10, 500), instr::kErrTaskBusy);
    EXPECT_THAT(standin.Commands(), ElementsAre());

    standin->SetTaskStates({1});
    standin->SetRecordedReadings({Reading({{1, 1.0}}), Reading({{1, 2.0}})});
    // StartRecTask(10, 3) sends 10 to EVsetTimerStore and 3 to EXsetNumberExec, after DCsetup and
    // before startSimTask.
    ASSERT_EQ(laser.StartRecTask(10, 3), instr::kSuccess);
    EXPECT_THAT(standin.Commands(), ElementsAre("DCsetup(0, 0xFFFFFF)", "EXsetNumberExec(3)",
                                                "EVsetTimerStore(10)", "startSimTask()"));
    EXPECT_EQ(laser.RecTaskStatus(), TASK_STATUS_3);
    EXPECT_EQ(laser.RecTaskStatus(), TASK_STATUS_COMPLETE);
    double value = 0.0;
    // Three records come back: the two recorded readings, then the first again. A fourth capture
    // fails.
    for (double expected : {1.0, 2.0, 1.0}) {
        ASSERT_EQ(laser.Capture(CAPTURE_RECORD), instr::kSuccess);
        laser.GetValueIFM(value);
        EXPECT_EQ(value, expected);
    }
    EXPECT_EQ(laser.Capture(CAPTURE_RECORD), instr::kErrCapture);
    EXPECT_EQ(laser.GetErrorCause(), "No more recorded readings.");
    EXPECT_TRUE(clock.Sleeps().empty()) << "records are fetched without the capture interval";

    // Library code 9 reads as an argument out of range, and StartRecTask reports kErrCapture.
    standin->FailCall("EVsetTimerStore", 9);
    EXPECT_EQ(laser.StartRecTask(10, 500), instr::kErrCapture);
    EXPECT_EQ(laser.GetErrorCause(), "An argument is out of range.");
}

TEST_F(Api6D, TheEquipmentManagerAnswersTheLaserQuestionsFromTheLaser) {
    // The equipment manager takes its configuration path from appData, so the stripped path is set
    // there.
    appData.SetCnfFilePathName(StripCnf(standin.WriteConfig("Laser Config Files/Lab.cnf", "01/15/2020")));
    CEquipmentMgr mgr;
    mgr.InstallInto(fw::Context());
    EXPECT_FALSE(fw::Context().is6dLaserConnected());
    // Port number 3 becomes "COM3" in the strap. The context answers its laser questions by asking
    // the laser, so SetAlive(0) shows at once, while the laser stays connected until Disconnect.
    ASSERT_EQ(mgr.InitializeEquipment(EQUIP_API6D_RS232, 3), 1) << mgr.GetLatestErrors();
    EXPECT_EQ(standin.Calls("strap"), std::vector<std::string>{"strap(\"COM3\", 115200, 8, 0, 0)"});
    EXPECT_TRUE(fw::Context().is6dLaserConnected());
    EXPECT_TRUE(fw::Context().is6dLaserAlive());
    standin->SetAlive(0);
    EXPECT_FALSE(fw::Context().is6dLaserAlive());
    ASSERT_EQ(mgr.Disconnect(EQUIP_API6D_RS232), 1);
    EXPECT_FALSE(fw::Context().is6dLaserConnected());
}

TEST_F(Api6D, WithoutItsLibraryTheLaserSaysSoWhenConnecting) {
    fw::ComponentRegistry empty(standin.Folder() + "/Empty.conf");
    fw::AppContext context = fw::Context();
    context.components = &empty;
    fw::ScopedContext scope(context);
    CLaserApi6D laser;
    // The name reads "Not Available", and Connect fails with a cause saying the library is not
    // installed.
    EXPECT_EQ(laser.GetInstrumentName(), "Not Available");
    EXPECT_EQ(laser.Connect(), instr::kErrConnect);
    EXPECT_EQ(laser.GetErrorCause(), "The 6-D laser's library (WinnerLMS) is not installed.");
    EXPECT_FALSE(laser.IsAlive());
}

} // namespace

// Each case spoils one place with NaN or an infinity. Capture then fails with kErrCapture and the
// reading cause, while GetValueIFM still gives the 12.5 of the last good capture.
TEST_F(Api6D, ReadingsThatCannotBeRightAreFailedReadsThatKeepTheLastOne) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const char* const kReading = "The laser gave a reading that is not a number.";
    struct Case {
        int place;
        double value;
        const char* cause;
    } cases[] = {
        {1, nan, kReading},  {2, inf, kReading},  {4, -inf, kReading},  {5, nan, kReading},
        {7, nan, kReading},  {8, nan, kReading},  {9, inf, kReading},   {10, nan, kReading},
        {11, inf, kReading}, {12, nan, kReading}, {13, -inf, kReading},
    };
    CLaserApi6D laser;
    BringUp(laser);
    standin->SetReadings({Reading({{1, 12.5}})});
    ASSERT_EQ(laser.Capture(CAPTURE_VALUE), instr::kSuccess);
    std::vector<CWinnerStandin::Reading> recorded;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        // Moves the fake clock 10 ms, past the 3 ms spacing between polled captures.
        clock.Advance(10);
        standin->SetReadings({Reading({{c.place, c.value}})});
        recorded.push_back(Reading({{c.place, c.value}}));
        EXPECT_EQ(laser.Capture(CAPTURE_VALUE), instr::kErrCapture);
        EXPECT_EQ(laser.GetErrorCause(), c.cause);
        double value = 0;
        EXPECT_EQ(laser.GetValueIFM(value), 1);
        EXPECT_EQ(value, 12.5);
    }
    // The same readings fetched from a recording.
    standin->SetTaskStates({1});
    standin->SetRecordedReadings(recorded);
    // The record count matches the cases, so each record fetched is one of the spoiled readings
    // and fails like its polled twin.
    ASSERT_EQ(laser.StartRecTask(10, unsigned(recorded.size())), instr::kSuccess);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        EXPECT_EQ(laser.Capture(CAPTURE_RECORD), instr::kErrCapture);
        EXPECT_EQ(laser.GetErrorCause(), c.cause);
        double value = 0;
        laser.GetValueIFM(value);
        EXPECT_EQ(value, 12.5);
    }
    standin->SetTaskStates({1});

    // Values within a good reading that a getter cannot hand out.
    struct Getter {
        int place;
        double value;
        std::function<int(CLaserApi6D&)> get;
        int result;
        const char* cause;
    };
    // Each factory returns a getter that reads one sensor into a scratch tagSENSOR and yields only
    // the result code.
    const auto sensor = [](enSensorType kind) {
        return [kind](CLaserApi6D& l) {
            tagSENSOR s;
            return l.GetSensor(kind, s);
        };
    };
    const auto environment = [](CLaserApi6D& l) {
        int humidity = 0;
        double a = 0, m1 = 0, m2 = 0, m3 = 0, p = 0;
        return l.GetEnvData(humidity, a, m1, m2, m3, p);
    };
    const auto intensity = [](CLaserApi6D& l) {
        int i = 0;
        return l.GetIntensityIFM(i);
    };
    // These values are finite, so capture succeeds, but the getter that hands them out refuses
    // them with kErrRead: signals below 0 (-0.5 at place 8 for SENSOR_A, -0.01 at place 9 for
    // SENSOR_YY), non-finite SENSOR_5 and SENSOR_6 values, and intensities of -0.6 or 1e10.
    const Getter getters[] = {
        {8, -0.5, sensor(SENSOR_A), instr::kErrRead, "The laser gave a signal strength below 0 %."},
        {9, -0.01, sensor(SENSOR_YY), instr::kErrRead, "The laser gave a signal strength below 0 %."},
        {20, nan, sensor(SENSOR_5), instr::kErrRead, "The laser gave a sensor value that is not a number."},
        {21, inf, sensor(SENSOR_6), instr::kErrRead, "The laser gave a sensor value that is not a number."},
        {7, -0.6, intensity, instr::kErrRead, "The laser gave a beam intensity outside its range."},
        {7, 1e10, intensity, instr::kErrRead, "The laser gave a beam intensity outside its range."},
    };
    // The humidity the laser works with, here one typed in, becomes a whole percentage.
    ASSERT_EQ(laser.SetEnvDataManual(250, 20.0, 20.0, 760.0), instr::kSuccess);
    // SetEnvDataManual accepts 250, but GetEnvData refuses it with kErrEnvMode.
    EXPECT_EQ(environment(laser), instr::kErrEnvMode);
    EXPECT_EQ(laser.GetErrorCause(), "The laser gave no humidity between 0 and 100 %.");
    for (const Getter& g : getters) {
        SCOPED_TRACE(g.place);
        clock.Advance(10);
        standin->SetReadings({Reading({{g.place, g.value}})});
        ASSERT_EQ(laser.Capture(CAPTURE_VALUE), instr::kSuccess);
        EXPECT_EQ(g.get(laser), g.result);
        EXPECT_EQ(laser.GetErrorCause(), g.cause);
    }
}

// A new installation has no configuration file: the stand-in's laser brings its own, written on
// first use in the stand-ins' folder and found again afterwards.
TEST_F(Api6D, ALaserWithoutAConfigurationFileUsesTheStandinsOwn) {
    const std::string folder = standin.Folder() + "/own";
    // The variable points the library's own configuration at this folder for the scope of the
    // test.
    testing_support::ScopedEnvVar standinDir("ORVANE_STANDIN_DIR", folder);
    for (int start = 0; start < 2; ++start) {
        CLaserApi6D laser;
        laser.SetConfigFile(standin.Folder() + "/Laser Config Files/xxxx");
        ASSERT_EQ(laser.Connect(), instr::kSuccess) << laser.GetErrorCause();
        EXPECT_EQ(laser.Initialize(), instr::kSuccess) << laser.GetErrorCause();
        laser.Disconnect();
    }
    // The file is named after serial SIM6D-0001 and begins with its section header and that
    // serial, on CRLF line ends.
    std::ifstream in(folder + "/WinnerLMS/SIM6D-0001.cnf");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_THAT(text.str(),
                ::testing::StartsWith("[WinnerLMS configuration]\r\nSerialNumber=SIM6D-0001\r\n"));
}

// A signal a little above full strength reads as full; one far beyond what a sensor can give (a
// fraction of 1e12) is a failed read, not 100 %.
TEST_F(Api6D, ASignalFarAboveFullStrengthIsAFailedRead) {
    CLaserApi6D laser;
    BringUp(laser);
    const struct Case {
        double fraction;
        int result;
        int signal;
    } cases[] = {{0.5, instr::kSuccess, 50},  {1.2, instr::kSuccess, 100}, {1.5, instr::kSuccess, 100},
                 {1.51, instr::kErrRead, -1}, {1e12, instr::kErrRead, -1}, {-0.5, instr::kErrRead, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        clock.Advance(10);
        standin->SetReadings({Reading({{8, c.fraction}, {9, c.fraction}})});
        ASSERT_EQ(laser.Capture(CAPTURE_VALUE), instr::kSuccess);
        for (enSensorType kind : {SENSOR_A, SENSOR_XX}) {
            tagSENSOR s;
            s.signal = -1;
            EXPECT_EQ(laser.GetSensor(kind, s), c.result) << kind;
            EXPECT_EQ(s.signal, c.signal) << kind;
        }
        // Only fractions above 1.5 are checked for this cause; -0.5 fails with the below-0 % text
        // instead.
        if (c.fraction > 1.5) {
            EXPECT_NE(laser.GetErrorCause().find("which no sensor reaches"), std::string::npos)
                << laser.GetErrorCause();
        }
    }
}
