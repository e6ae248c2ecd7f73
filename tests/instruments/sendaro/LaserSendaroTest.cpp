/*
 * Tests the 5530 laser driver against two simulated device libraries, one for the E1735A laser
 * module and one for the E1736A environment hub. Each test scripts what the libraries return and
 * drives the driver through Connect, Initialize, Capture and its getters and setters. It then
 * compares the call log each library keeps with the calls expected. TakeLog both reads and clears
 * a log, so a test takes the log just before the step it checks, leaving only that step's calls.
 * The driver must be connected and then initialized before it captures, and tests that need both
 * start from Ready.
 */
#include "instruments/sendaro/LaserSendaro.h"

#include "tests/common/DeviceStandinLibrary.h"
#include "tests/instruments/TestDevices.h"

#include "framework/core/StandinMark.h"
#include "instruments/ResultCodes.h"
#include "tests/common/BuildTree.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The 5530 laser on the simulated E1735A module and E1736A hub libraries.
class SendaroTest : public ::testing::Test {
protected:
    // Built from the same library paths as the laser, so the scripts set here and the logs read
    // here belong to the libraries the laser calls.
    testing_support::DeviceStandinLibrary module{E1735A_LIBRARY};
    testing_support::DeviceStandinLibrary hub{E1736A_LIBRARY};
    CLaserSendaro laser{E1735A_LIBRARY, E1736A_LIBRARY};

    // Brings the laser to the initialized state and empties both logs, so a test's first TakeLog
    // shows only the calls made after this.
    void Ready() {
        ASSERT_EQ(laser.Connect(), 1) << laser.GetErrorCause();
        ASSERT_EQ(laser.Initialize(), 1);
        module.TakeLog();
        hub.TakeLog();
    }
    // Returns the status code as a number, a space and the status text, e.g. "9 Laser beam not
    // returned" for a fault or "0 " with no text.
    std::string StatusText() {
        std::string text;
        enStatusIFM status = STATUS_IFM_NORMAL;
        EXPECT_EQ(laser.GetStatusIFM(text, status), 1);
        return std::to_string(int(status)) + " " + text;
    }
};

} // namespace

TEST_F(SendaroTest, ConnectLoadsBothLibrariesAndNamesTheFirmware) {
    // Firmware 4660 is 1234 in hexadecimal, which is how the revision is shown once connected;
    // before connecting, the description carries another maker name and no revision.
    module.Script("firmware 4660");
    EXPECT_EQ(laser.GetSystemInfo(), "Description:\tAgilent 5530 Laser\n");
    ASSERT_EQ(laser.Connect(), 1) << laser.GetErrorCause();
    EXPECT_EQ(laser.GetSystemStatus(), std::string("Ready") + fw::kStandinMark);
    EXPECT_EQ(laser.GetSystemInfo(), "Description:\tHP 5530 Laser\nFirmware Revision:\t1234h");
    // Connect counts the cards, reads the revisions, blinks the module's LED and selects card 0,
    // then blinks the hub's LED.
    EXPECT_EQ(module.TakeLog(), "E1735A_ReadDeviceCount\nE1735A_GetAllRevisions\nE1735A_BlinkLED\n"
                                "E1735A_SelectDevice 0\n");
    EXPECT_EQ(hub.TakeLog(), "E1736A_BlinkLED\n");
    // A second Connect on a connected laser returns 1 without calling the module again.
    EXPECT_EQ(laser.Connect(), 1);
    EXPECT_EQ(module.TakeLog(), "");
    // Connected but not yet initialized, a capture is refused.
    EXPECT_EQ(laser.Capture(CAPTURE_VALUE), instr::kErrNotInitialized);
    ASSERT_EQ(laser.Initialize(), 1);
    EXPECT_TRUE(laser.IsAlive());
}

TEST_F(SendaroTest, ConnectFailuresNameWhatIsMissingAndKeepNoLibrary) {
    struct Case {
        std::string axis, environment, script, cause;
    } cases[] = {
        {"/nonexistent/libE1735A.so", E1736A_LIBRARY, "", "Failed to connect to E1735A.dll"},
        {E1735A_LIBRARY, "/nonexistent/libE1736A.so", "", "Failed to connect to E1736A.dll"},
        {INCOMPLETEDEVICELIB_LIBRARY, E1736A_LIBRARY, "", "Failed to get process address E1735A_BlinkLED"},
        {E1735A_LIBRARY, INCOMPLETEDEVICELIB_LIBRARY, "",
         "Failed to get process address E1736A_ReadEnvironment"},
        {E1735A_LIBRARY, E1736A_LIBRARY, "count 2", "Invalid Card Value"},
        {E1735A_LIBRARY, E1736A_LIBRARY, "count 0", "Invalid Card Value"},
    };
    // Each case builds its own laser from two library paths. A missing file names that library,
    // and a library lacking a function names the function the driver could not find. A card count
    // other than one, 2 or 0 here, fails as Invalid Card Value.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        // Reset drops the previous case's script, so a card count scripted for one case does not
        // carry into the next.
        module.Reset();
        module.Script(c.script.empty() ? "#" : c.script);
        CLaserSendaro failing(c.axis, c.environment);
        EXPECT_EQ(failing.Connect(), instr::kErrNotConnected);
        EXPECT_EQ(failing.GetErrorCause(), c.cause);
        EXPECT_FALSE(failing.IsConnected());
        module.TakeLog();
        // A laser that did not connect calls nothing.
        int intensity = 0;
        EXPECT_EQ(failing.Initialize(), instr::kErrNotConnected);
        EXPECT_EQ(failing.Reset(RESET_ZERO), instr::kErrNotConnected);
        EXPECT_EQ(failing.GetIntensityIFM(intensity), instr::kErrNotConnected);
        EXPECT_EQ(failing.SetExpCoeff(1.0), instr::kErrNotConnected);
        EXPECT_EQ(failing.SetMeasurementMode(MEAS_MODE_LINEAR), instr::kErrNotConnected);
        EXPECT_EQ(module.TakeLog(), "");
    }
}

TEST_F(SendaroTest, LastErrorOfAReadingIsTheStatusAndAFaultResetsTheModuleTwice) {
    Ready();
    module.Script("sample 0.5\nerror 2");
    ASSERT_EQ(laser.Capture(CAPTURE_VALUE), 1);
    // Capture reads the sample and then the last error, and that error becomes the status read
    // later.
    EXPECT_EQ(module.TakeLog(), "E1735A_ReadSample\nE1735A_ReadLastError\n");
    EXPECT_EQ(StatusText(), "9 Laser beam not returned");
    // The two ResetDevice calls come from reading the status, not from the capture: the log taken
    // right after Capture holds only ReadSample and ReadLastError.
    EXPECT_EQ(module.TakeLog(), "E1735A_ResetDevice\nE1735A_ResetDevice\n");

    // Of the errors listed, 1, 2, 7 and 14 are faults reported as status 9 with a text; 0, 8, 15
    // and -1 leave status 0 with no text.
    struct Case {
        int error;
        const char* status;
    } cases[] = {{0, "0 "},
                 {1, "9 Laser head has no power"},
                 {7, "9 Buffer overflow"},
                 {8, "0 "},
                 {14, "9 Cannot setup timer while it is on"},
                 {15, "0 "},
                 {-1, "0 "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        module.Script("error " + std::to_string(c.error));
        ASSERT_EQ(laser.Capture(CAPTURE_VALUE), 1);
        module.TakeLog();
        EXPECT_EQ(StatusText(), c.status);
        // Only a fault resets the module: a reset zeroes the reading of a run going on.
        EXPECT_EQ(module.TakeLog(), c.status[0] == '9' ? "E1735A_ResetDevice\nE1735A_ResetDevice\n" : "");
    }
}

TEST_F(SendaroTest, SampleIsScaledByTheMode) {
    Ready();
    struct Case {
        enMeasMode mode;
        const char* optics;
        const char* sample;
        double value;
    } cases[] = {
        {MEAS_MODE_ANGULAR, "E1735A_SetOptics 3\n", "1000.0", 1.0},
        {MEAS_MODE_LINEAR, "E1735A_SetOptics 0\n", "12.25", 12.25},
        {MEAS_MODE_VELOCITY, "E1735A_SetOptics 0\n", "3.5", 3.5},
        {MEAS_MODE_STRAIGHTNESS_LONG, "E1735A_SetOptics 4\n", "0.125", 1.25},
        {MEAS_MODE_STRAIGHTNESS_SHORT, "E1735A_SetOptics 4\n", "0.125", 0.125},
    };
    // Each mode sets the module's optics and scales the sample. In these cases angular turns
    // 1000.0 into 1.0 and long straightness turns 0.125 into 1.25, while linear, velocity and
    // short straightness keep the sample as it is.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sample);
        ASSERT_EQ(laser.SetMeasurementMode(c.mode), 1);
        EXPECT_EQ(module.TakeLog(), c.optics);
        module.Script(std::string("sample ") + c.sample);
        ASSERT_EQ(laser.Capture(CAPTURE_VALUE), 1);
        double value = -1;
        laser.GetValueIFM(value);
        EXPECT_DOUBLE_EQ(value, c.value);
        // A capture without an error sets the system status to OK.
        EXPECT_EQ(laser.GetSystemStatus(), std::string("OK") + fw::kStandinMark);
        module.TakeLog();
    }
    // A mode value outside the enum is refused before any call reaches the module.
    EXPECT_EQ(laser.SetMeasurementMode(enMeasMode(7)), instr::kErrArgument);
    EXPECT_EQ(module.TakeLog(), "");

    // The module gives beam strength as a fraction, and the intensity is that in percent with the
    // fraction dropped, so 0.876 gives 87 rather than 88.
    module.Script("beam 0.876");
    int intensity = 0;
    EXPECT_EQ(laser.GetIntensityIFM(intensity), 1);
    EXPECT_EQ(intensity, 87);
}

TEST_F(SendaroTest, EnvironmentFeedsTheModuleAndAMissingMaterialSensorReadsAsTheFirst) {
    Ready();
    // Humidity 48.9 reads as 48. Material sensor 2 gives no number, so its reading is taken from
    // sensor 1 (20.75).
    hub.Script("pressure 1009.5\nairtemp 21.25\nhumidity 48.9\nmattemp1 20.75\nmattemp2 nan\nmattemp3 22.5");
    ASSERT_EQ(laser.Capture(CAPTURE_ENVIRONMENT), 1);
    int humidity = 0;
    double air = 0, m1 = 0, m2 = 0, m3 = 0, pressure = 0;
    ASSERT_EQ(laser.GetEnvData(humidity, air, m1, m2, m3, pressure), 1);
    EXPECT_EQ(humidity, 48);
    EXPECT_EQ(air, 21.25);
    EXPECT_EQ(m1, 20.75);
    EXPECT_EQ(m2, 20.75);
    EXPECT_EQ(m3, 22.5);
    EXPECT_EQ(pressure, 1009.5);
    EXPECT_EQ(hub.TakeLog(), "E1736A_ReadEnvironment\n");
    // The module receives the air temperature, pressure, humidity as a whole number and the first
    // material temperature, as parameters 1, 2, 3 and 5; sensors 2 and 3 are not sent.
    EXPECT_EQ(module.TakeLog(), "E1735A_SetParameter 1 21.25\nE1735A_SetParameter 2 1009.5\n"
                                "E1735A_SetParameter 3 48\nE1735A_SetParameter 5 20.75\n");

    // ReadEnvironment scripted to return 0 counts as a failed hub read, and Capture returns
    // kErrRead.
    hub.Script("E1736A_ReadEnvironment 0");
    module.TakeLog();
    EXPECT_EQ(laser.Capture(CAPTURE_ALL), instr::kErrRead);
    EXPECT_EQ(laser.GetErrorCause(), "Error when reading environment data");
    EXPECT_EQ(module.TakeLog(), ""); // neither fed nor read after a failed environment
}

TEST_F(SendaroTest, SenseReadsNegativeUntilSetAndTravelsAsAParameter) {
    ASSERT_EQ(laser.Connect(), 1);
    enDirSense sense = DIR_SENSE_TOGGLE;
    // Getting and setting the sense need Initialize, not only Connect; once initialized, the sense
    // reads negative until it is set.
    EXPECT_EQ(laser.GetDirSense(sense), instr::kErrNotInitialized);
    EXPECT_EQ(laser.SetDirSense(DIR_SENSE_POSITIVE), instr::kErrNotInitialized);
    ASSERT_EQ(laser.Initialize(), 1);
    module.TakeLog();
    EXPECT_EQ(laser.GetDirSense(sense), 1);
    EXPECT_EQ(sense, DIR_SENSE_NEGATIVE);

    struct Case {
        enDirSense set;
        const char* sent;
        enDirSense reads;
    } cases[] = {
        {DIR_SENSE_TOGGLE, "E1735A_SetParameter 9 1\n", DIR_SENSE_POSITIVE},
        {DIR_SENSE_NEGATIVE, "E1735A_SetParameter 9 -1\n", DIR_SENSE_NEGATIVE},
        {DIR_SENSE_POSITIVE, "E1735A_SetParameter 9 1\n", DIR_SENSE_POSITIVE},
        {DIR_SENSE_TOGGLE, "E1735A_SetParameter 9 -1\n", DIR_SENSE_NEGATIVE},
    };
    // Toggle flips the current sense: from negative it sends 1 and reads positive, and from
    // positive it sends -1 and reads negative. Every set sends parameter 9, even when the sense
    // stays the same (positive after positive still sends 1).
    for (const Case& c : cases) {
        ASSERT_EQ(laser.SetDirSense(c.set), 1);
        EXPECT_EQ(module.TakeLog(), c.sent);
        laser.GetDirSense(sense);
        EXPECT_EQ(sense, c.reads);
    }
    // A value outside the enum is refused and nothing is sent.
    EXPECT_EQ(laser.SetDirSense(enDirSense(4)), instr::kErrArgument);
    EXPECT_EQ(module.TakeLog(), "");
}

TEST_F(SendaroTest, ExpansionCoefficientIsTheModulesParameter) {
    Ready();
    ASSERT_EQ(laser.SetExpCoeff(11.5), 1);
    double coefficient = 0;
    EXPECT_EQ(laser.GetExpCoeff(coefficient), 1);
    EXPECT_EQ(coefficient, 11.5);
    // GetExpCoeff reads parameter 6 back from the module instead of returning the value last set,
    // as the GetParameter 6 in the log shows.
    EXPECT_EQ(module.TakeLog(), "E1735A_SetParameter 6 11.5\nE1735A_GetParameter 6\n");
    // SetParameter scripted to return 0 makes the set fail with kErrRead.
    module.Script("E1735A_SetParameter 0");
    EXPECT_EQ(laser.SetExpCoeff(2.0), instr::kErrRead);
    EXPECT_EQ(laser.GetErrorCause(), "Error when setting expansion coefficient");
}

TEST_F(SendaroTest, DisconnectUnloadsBothLibrariesAndNothingIsCalledAfterwards) {
    Ready();
    // An error is left in the status before disconnecting, yet after Disconnect the status reads 0
    // with no text.
    module.Script("error 3");
    ASSERT_EQ(laser.Capture(CAPTURE_VALUE), 1);
    ASSERT_EQ(laser.Disconnect(), 1);
    EXPECT_EQ(laser.GetSystemStatus(), "Disconnected");
    EXPECT_FALSE(laser.IsConnected());
    EXPECT_FALSE(laser.IsInitialized());
    module.TakeLog();

    double d = 0;
    int i = 0;
    // Once disconnected, calls that need initialization report kErrNotInitialized and the rest
    // report kErrNotConnected; none of them reach either library.
    EXPECT_EQ(laser.Capture(CAPTURE_ALL), instr::kErrNotInitialized);
    EXPECT_EQ(StatusText(), "0 ");
    EXPECT_EQ(laser.GetExpCoeff(d), instr::kErrNotInitialized);
    EXPECT_EQ(laser.GetIntensityIFM(i), instr::kErrNotConnected);
    EXPECT_EQ(laser.Reset(RESET_FULL), instr::kErrNotConnected);
    EXPECT_EQ(laser.SetDirSense(DIR_SENSE_POSITIVE), instr::kErrNotInitialized);
    EXPECT_EQ(module.TakeLog(), "");
    EXPECT_EQ(hub.TakeLog(), "");

    // Unlike a second Connect on a connected laser, connecting after Disconnect runs the full
    // connect again, starting with the card count.
    ASSERT_EQ(laser.Connect(), 1);
    EXPECT_EQ(module.TakeLog().rfind("E1735A_ReadDeviceCount\n", 0), 0u);
}

TEST_F(SendaroTest, InterfaceStringIsExactlyUsbAndManualEnvironmentIsRefused) {
    struct Case {
        const char* hw;
        int result;
    } cases[] = {{"", instr::kErrHWEmpty}, {"USB:1", instr::kErrHWInterface}, {"USB", 1}};
    // Only the exact string "USB" is accepted; an empty string gives kErrHWEmpty and anything
    // else, such as "USB:1", gives kErrHWInterface.
    for (const Case& c : cases) {
        std::string kind;
        EXPECT_EQ(laser.ParseHWInterfaceString(c.hw, kind), c.result) << c.hw;
    }
    // SetEnvMode accepts manual mode, yet manual data is refused, and GetEnvMode returns
    // kErrNotSupported while reporting automatic.
    EXPECT_EQ(laser.SetEnvMode(ENV_MODE_MANUAL), 1);
    EXPECT_EQ(laser.SetEnvDataManual(50, 20, 20, 760), instr::kErrNotSupported);
    enEnvMode mode = ENV_MODE_MANUAL;
    EXPECT_EQ(laser.GetEnvMode(mode), instr::kErrNotSupported);
    EXPECT_EQ(mode, ENV_MODE_AUTOMATIC);
    EXPECT_EQ(laser.SetPresetIFM(3.0), 1);
}

TEST_F(SendaroTest, ReadingsThatCannotBeRightFailAndNeverReachTheModulesCompensation) {
    const char* const kSample = "The laser gave a reading that is not a number.";
    const char* const kHumidity = "The humidity sensor gave no humidity between 0 and 100 %.";
    const char* const kSensor =
        "The air temperature, air pressure or material temperature sensor gave no value.";
    // Humidity must lie within 0 to 100, so 100.5 and -2 fail. An infinite material sensor 2 fails
    // here, unlike a NaN sensor 2, which falls back to sensor 1 in the environment test.
    struct Case {
        const char* script;
        unsigned flags;
        int result;
        const char* cause;
    } cases[] = {
        {"sample nan", CAPTURE_VALUE, instr::kErrCapture, kSample},
        {"sample inf", CAPTURE_VALUE, instr::kErrCapture, kSample},
        {"sample -inf", CAPTURE_VALUE, instr::kErrCapture, kSample},
        {"humidity nan", CAPTURE_ENVIRONMENT, instr::kErrRead, kHumidity},
        {"humidity 1e10", CAPTURE_ENVIRONMENT, instr::kErrRead, kHumidity},
        {"humidity 100.5", CAPTURE_ENVIRONMENT, instr::kErrRead, kHumidity},
        {"humidity -2", CAPTURE_ALL, instr::kErrRead, kHumidity},
        {"airtemp nan", CAPTURE_ENVIRONMENT, instr::kErrRead, kSensor},
        {"pressure nan", CAPTURE_ENVIRONMENT, instr::kErrRead, kSensor},
        {"pressure inf", CAPTURE_ENVIRONMENT, instr::kErrRead, kSensor},
        {"mattemp1 nan", CAPTURE_ENVIRONMENT, instr::kErrRead, kSensor},
        {"mattemp2 inf", CAPTURE_ALL, instr::kErrRead, kSensor},
    };
    // A good capture first stores value 2.5 and humidity 40. Each bad reading after it must fail,
    // must send no SetParameter to the module and must leave those stored readings as they were.
    Ready();
    module.Script("sample 2.5");
    hub.Script("humidity 40");
    ASSERT_EQ(laser.Capture(CAPTURE_ALL), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        module.Reset();
        hub.Reset();
        (std::string(c.script).rfind("sample", 0) == 0 ? module : hub).Script(c.script);
        module.TakeLog();
        EXPECT_EQ(laser.Capture(c.flags), c.result);
        EXPECT_EQ(laser.GetErrorCause(), c.cause);
        EXPECT_EQ(module.TakeLog().find("E1735A_SetParameter"), std::string::npos);
        const testdev::LaserReadBack last = testdev::ReadBack(laser);
        EXPECT_EQ(last.value, 2.5);
        EXPECT_EQ(last.humidity, 40);
    }

    module.TakeLog();
    // A coefficient that is not finite is refused before the module is called.
    EXPECT_EQ(laser.SetExpCoeff(std::numeric_limits<double>::quiet_NaN()), instr::kErrExpCoeff);
    EXPECT_EQ(laser.SetExpCoeff(-std::numeric_limits<double>::infinity()), instr::kErrExpCoeff);
    EXPECT_EQ(laser.GetErrorCause(), "The expansion coefficient is not a number.");
    EXPECT_EQ(module.TakeLog(), "");

    // Beam strength is taken as a fraction from 0 to 1, so 1.2 and -0.5 fail as well as non-finite
    // values. A refused reading leaves the caller's intensity at -7.
    for (const char* beam : {"beam nan", "beam 1e10", "beam -0.5", "beam 1.2"}) {
        SCOPED_TRACE(beam);
        module.Script(beam);
        int intensity = -7;
        EXPECT_EQ(laser.GetIntensityIFM(intensity), instr::kErrRead);
        EXPECT_EQ(laser.GetErrorCause(), "The laser gave a beam strength outside 0 to 100 %.");
        EXPECT_EQ(intensity, -7);
    }
}
