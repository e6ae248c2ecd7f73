#include "instruments/renishaw/LaserRenPCM10.h"

#include "tests/instruments/TestDevices.h"
#include "tests/instruments/renishaw/ReniDevControl.h"

#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/ScriptedPrompt.h"
#include "framework/core/StandinMark.h"
#include "instruments/ResultCodes.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct RenPCM10 : ::testing::Test {
    fw::FakeClock clock;
    fw::ScriptedPrompt prompt;
    fw::ScopedContext context{[this] {
        fw::AppContext c;
        c.clock = &clock;
        c.prompt = &prompt;
        return c;
    }()};
    ReniDevControl device;
    CLaserRenPCM10 laser;

    // A fatal failure in SetUp stops the test body from running.
    void SetUp() override { ASSERT_TRUE(device.Loaded()) << dlerror(); }
    void Ready() {
        ASSERT_EQ(laser.Connect(), instr::kSuccess) << laser.GetErrorCause();
        ASSERT_EQ(laser.Initialize(), instr::kSuccess) << laser.GetErrorCause();
        device.NewCalls();
    }
};

TEST_F(RenPCM10, InitializeLoadsTheDeviceAndSetsItUp) {
    device.Set("humidity", 47.8);
    device.Set("pressure", 1002.5);
    device.Set("mattemp2", 19.75);
    ASSERT_EQ(laser.Connect(), instr::kSuccess);
    ASSERT_EQ(laser.Initialize(), instr::kSuccess);
    // Initialize loads and initialises the device, switches compensation on, sets linear mode 0,
    // reads every environment value and takes one reading. Humidity 47.8 is truncated to 47.
    EXPECT_EQ(device.NewCalls(),
              "rdvLoadDevice(user@example.com)\nrdvInitialise()\nrdvSetEc10On()\n"
              "rdvSetLinearMode(0)\nrdvGetHumidity()\nrdvGetAirTemp()\nrdvGetAirPressure()\n"
              "rdvGetMaterialTemp(1)\nrdvGetMaterialTemp(2)\nrdvGetMaterialTemp(3)\n"
              "rdvGetReading()\n");
    EXPECT_EQ(laser.GetSystemStatus(), std::string("Ready") + fw::kStandinMark);
    int humidity = 0;
    double air = 0, m1 = 0, m2 = 0, m3 = 0, pressure = 0;
    laser.GetEnvData(humidity, air, m1, m2, m3, pressure);
    EXPECT_EQ(humidity, 47);
    EXPECT_DOUBLE_EQ(pressure, 1002.5);
    EXPECT_DOUBLE_EQ(m2, 19.75);

    // A second Connect on a connected laser makes no device calls, and neither does Disconnect.
    EXPECT_EQ(laser.Connect(), instr::kSuccess);
    EXPECT_EQ(device.NewCalls(), "");
    EXPECT_EQ(laser.Disconnect(), instr::kSuccess);
    EXPECT_EQ(laser.GetSystemStatus(), "Disconnected");
    EXPECT_EQ(device.NewCalls(), "");
}

TEST_F(RenPCM10, DeviceThatDoesNotLoadFailsTheConnect) {
    device.Fail("rdvLoadDevice");
    // The load failure's cause also becomes the status text, and the driver stays unconnected, so
    // Initialize reports not connected.
    EXPECT_EQ(laser.Connect(), instr::kErrConnect);
    EXPECT_EQ(laser.GetErrorCause(), "Unable to load device user@example.com");
    EXPECT_EQ(laser.GetSystemStatus(), "Unable to load device user@example.com");
    EXPECT_FALSE(laser.IsConnected());
    EXPECT_EQ(laser.Initialize(), instr::kErrNotConnected);
}

TEST_F(RenPCM10, EnvironmentThatCannotBeReadFailsInitialize) {
    device.Fail("rdvGetHumidity");
    ASSERT_EQ(laser.Connect(), instr::kSuccess);
    // A failed environment read during Initialize returns the environment error and leaves the
    // laser not alive.
    EXPECT_EQ(laser.Initialize(), instr::kErrEnvMode);
    EXPECT_EQ(laser.GetErrorCause(), "Failed to get a valid AirHumidy value from the laser. Your PC may need "
                                     "to be shutdown and restarted!");
    EXPECT_FALSE(laser.IsAlive());
}

TEST_F(RenPCM10, StatusBitsGiveTheFirstFault) {
    Ready();
    struct Case {
        double bits;
        enStatusIFM status;
        const char* text;
    } cases[] = {
        {0x108000, STATUS_IFM_UNKNOWN, "Beam lost"},
        {0x4000 | 0x80000000u, STATUS_IFM_UNKNOWN, "Beam low"},
        {0x80000000u, STATUS_IFM_UNKNOWN, "Hi speed error on laser"},
        {0x4000000, STATUS_IFM_UNKNOWN, "EC10 Not responding"},
        {0x1, STATUS_IFM_NORMAL, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        device.Set("status", c.bits);
        std::string text = "old";
        enStatusIFM status = STATUS_IFM_NORMAL;
        EXPECT_EQ(laser.GetStatusIFM(text, status), instr::kSuccess);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(text, c.text);
    }
    // A beam of 15 out of 31 steps gives 15 * 100 / 31 = 48.4, truncated to 48.
    device.Set("beam", 15);
    int intensity = 0;
    EXPECT_EQ(laser.GetIntensityIFM(intensity), instr::kSuccess);
    EXPECT_EQ(intensity, 48);
}

TEST_F(RenPCM10, ReadingsAndTheDevicesMinusSign) {
    Ready();
    struct Case {
        std::string text;
        bool ok;
        double value;
    } cases[] = {
        {"\xAB"
         "0.12345",
         true, -0.12345},
        {"+0.250000", true, 0.25},
        {" 12.5", true, 12.5},
        {"\xAB", false, 0},
        {"ERR", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        double value = 99;
        EXPECT_EQ(CLaserRenPCM10::ParseReading(c.text, value), c.ok);
        if (c.ok) {
            EXPECT_DOUBLE_EQ(value, c.value);
        }
    }

    device.SetReadingText("\xAB"
                          "0.12345");
    ASSERT_EQ(laser.Capture(CAPTURE_VALUE), instr::kSuccess);
    double value = 0;
    laser.GetValueIFM(value);
    EXPECT_DOUBLE_EQ(value, -0.12345);
    device.SetReadingText("--");
    // Text that does not parse is a read error, and the earlier reading of -0.12345 stays.
    EXPECT_EQ(laser.Capture(CAPTURE_VALUE), instr::kErrRead);
    laser.GetValueIFM(value);
    EXPECT_DOUBLE_EQ(value, -0.12345);
}

TEST_F(RenPCM10, SettersMapOntoTheDeviceCalls) {
    Ready();
    struct Step {
        const char* name;
        int (*call)(CLaserRenPCM10&);
        const char* calls;
    } steps[] = {
        {"preset", [](CLaserRenPCM10& l) { return l.SetPresetIFM(12.7); }, "rdvSetCounterValues(12)\n"},
        {"negative preset", [](CLaserRenPCM10& l) { return l.SetPresetIFM(-12.7); },
         "rdvSetCounterValues(-12)\n"},
        {"sense already positive", [](CLaserRenPCM10& l) { return l.SetDirSense(DIR_SENSE_POSITIVE); }, ""},
        {"sense negative", [](CLaserRenPCM10& l) { return l.SetDirSense(DIR_SENSE_NEGATIVE); },
         "rdvToggleDirectionSense()\n"},
        {"sense negative again", [](CLaserRenPCM10& l) { return l.SetDirSense(DIR_SENSE_NEGATIVE); }, ""},
        {"sense toggled", [](CLaserRenPCM10& l) { return l.SetDirSense(DIR_SENSE_TOGGLE); },
         "rdvToggleDirectionSense()\n"},
        {"long averaging", [](CLaserRenPCM10& l) { return l.SetFilter(FILTER_LONG); },
         "rdvSetLongTermAveraging()\nrdvSetLinearMode(1)\n"},
        {"angle with averaging", [](CLaserRenPCM10& l) { return l.SetMeasurementMode(MEAS_MODE_ANGULAR); },
         "rdvSetAngleMode(1)\n"},
        {"averaging off", [](CLaserRenPCM10& l) { return l.SetFilter(FILTER_NONE); }, "rdvSetAngleMode(0)\n"},
        {"short straightness",
         [](CLaserRenPCM10& l) { return l.SetMeasurementMode(MEAS_MODE_STRAIGHTNESS_SHORT); },
         "rdvSetStraightMode(0)\n"},
        {"manual environment", [](CLaserRenPCM10& l) { return l.SetEnvMode(ENV_MODE_MANUAL); },
         "rdvSetEc10Off()\n"},
        {"zero", [](CLaserRenPCM10& l) { return l.Reset(RESET_ZERO); }, "rdvSetDatum()\n"},
        {"full reset", [](CLaserRenPCM10& l) { return l.Reset(RESET_FULL); }, "rdvResetBoard()\n"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(s.call(laser), instr::kSuccess);
        EXPECT_EQ(device.NewCalls(), s.calls);
    }
    // An out-of-range mode or sense is refused without any device call.
    EXPECT_EQ(laser.SetMeasurementMode(enMeasMode(7)), instr::kErrArgument);
    EXPECT_EQ(laser.SetDirSense(enDirSense(5)), instr::kErrArgument);
    EXPECT_EQ(device.NewCalls(), "");

    // Run start sets the datum and records a sleep of 1000 on the fake clock.
    EXPECT_EQ(laser.Reset(RESET_RUN_START), instr::kSuccess);
    EXPECT_EQ(device.NewCalls(), "rdvSetDatum()\n");
    EXPECT_EQ(clock.Sleeps().back(), 1000u);
}

TEST_F(RenPCM10, ChangedExpansionCoefficientTellsTheOperatorToWait) {
    Ready();
    // Setting 11.505 brings no prompt, while the change to 12.0 brings exactly one. Infinity is
    // refused without a second prompt and leaves 12.0 in place.
    EXPECT_EQ(laser.SetExpCoeff(11.505), instr::kSuccess);
    EXPECT_TRUE(prompt.Calls().empty());
    EXPECT_EQ(laser.SetExpCoeff(12.0), instr::kSuccess);
    EXPECT_EQ(laser.SetExpCoeff(std::numeric_limits<double>::infinity()), instr::kErrExpCoeff);
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_EQ(prompt.Calls()[0].text.substr(0, 58),
              "A change in the laser expansion coefficient has occurred.\n");
    double coefficient = 0;
    EXPECT_EQ(laser.GetExpCoeff(coefficient), instr::kSuccess);
    EXPECT_DOUBLE_EQ(coefficient, 12.0);
}

// Without Connect, every call returns not initialized except manual environment data, which is
// unsupported. No device calls are made.
TEST_F(RenPCM10, OperationsNeedInitialize) {
    double value = 0;
    int intensity = 0;
    EXPECT_EQ(laser.SetPresetIFM(1.0), instr::kErrNotInitialized);
    EXPECT_EQ(laser.GetExpCoeff(value), instr::kErrNotInitialized);
    EXPECT_EQ(laser.GetIntensityIFM(intensity), instr::kErrNotInitialized);
    EXPECT_EQ(laser.Capture(CAPTURE_ALL), instr::kErrNotInitialized);
    EXPECT_EQ(laser.SetEnvDataManual(50, 20, 20, 1013), instr::kErrNotSupported);
    EXPECT_EQ(device.NewCalls(), "");
}

TEST_F(RenPCM10, ReadingsThatCannotBeRightAreFailedCaptures) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const char* const kReading = "The laser gave no reading.";
    const char* const kHumidity = "The laser gave no humidity between 0 and 100 %.";
    const char* const kEnvironment = "The laser gave an environment value that is not a number.";
    struct Case {
        const char* what;
        const char* text; // the reading, when the case is one
        const char* name; // else the environment value
        double value;
        unsigned flags;
        int result;
        // Each case either sets a bad reading text or one bad environment value. The three cause
        // texts tell a missing reading, a humidity out of range and any other environment value
        // that is not a number apart.
        const char* cause;
    } cases[] = {
        {"nan text", "nan", nullptr, 0, CAPTURE_VALUE, instr::kErrRead, kReading},
        {"inf text", "+inf", nullptr, 0, CAPTURE_VALUE, instr::kErrRead, kReading},
        {"minus infinity",
         "\xAB"
         "infinity",
         nullptr, 0, CAPTURE_VALUE, instr::kErrRead, kReading},
        {"humidity nan", nullptr, "humidity", nan, CAPTURE_ENVIRONMENT, instr::kErrEnvMode, kHumidity},
        {"humidity 1e10", nullptr, "humidity", 1e10, CAPTURE_ENVIRONMENT, instr::kErrEnvMode, kHumidity},
        {"humidity -5", nullptr, "humidity", -5, CAPTURE_ALL, instr::kErrEnvMode, kHumidity},
        {"air temperature", nullptr, "airtemp", nan, CAPTURE_ENVIRONMENT, instr::kErrEnvMode, kEnvironment},
        {"pressure", nullptr, "pressure", inf, CAPTURE_ENVIRONMENT, instr::kErrEnvMode, kEnvironment},
        {"material 3", nullptr, "mattemp3", -inf, CAPTURE_ALL, instr::kErrEnvMode, kEnvironment},
    };
    device.Set("humidity", 40);
    Ready();
    device.SetReadingText("+1.500000");
    ASSERT_EQ(laser.Capture(CAPTURE_ALL), instr::kSuccess);
    // Each case first restores the good reading and environment values and then spoils one. The
    // last good reading of 1.5 and humidity of 40 must survive every failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        device.SetReadingText("+1.500000");
        device.Set("humidity", 40);
        for (const char* name : {"airtemp", "pressure", "mattemp1", "mattemp2", "mattemp3"})
            device.Set(name, 20.0);
        if (c.text)
            device.SetReadingText(c.text);
        else
            device.Set(c.name, c.value);
        EXPECT_EQ(laser.Capture(c.flags), c.result);
        EXPECT_EQ(laser.GetErrorCause(), c.cause);
        const testdev::LaserReadBack last = testdev::ReadBack(laser);
        EXPECT_EQ(last.value, 1.5);
        EXPECT_EQ(last.humidity, 40);
    }
}

// The card counts the beam in 31 steps: a count that turns into more than 100 % or less than none is
// no intensity (a beam of 40000 would read 129032 %), and the one the laser had stays.
TEST_F(RenPCM10, AnIntensityOutsideNoneToFullIsAFailedRead) {
    Ready();
    const struct Case {
        double beam;
        int result;
        int intensity;
    } cases[] = {{31, instr::kSuccess, 100},
                 {0, instr::kSuccess, 0},
                 {40000, instr::kErrRead, 7},
                 {-5, instr::kErrRead, 7},
                 {32, instr::kErrRead, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.beam);
        device.Set("beam", c.beam);
        int intensity = 7;
        EXPECT_EQ(laser.GetIntensityIFM(intensity), c.result);
        EXPECT_EQ(intensity, c.intensity);
        if (c.result != instr::kSuccess) {
            EXPECT_NE(laser.GetErrorCause().find("outside 0 to 100 %"), std::string::npos)
                << laser.GetErrorCause();
        }
    }
}

} // namespace
