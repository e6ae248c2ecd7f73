/*
 * Tests CLaserHpUSB against a scripted simulation of its box library. Each test scripts library
 * answers and sensor values through the box object, drives the laser, and checks its return codes
 * and error causes. It also checks the exact log of library calls, which TakeLog hands back and
 * then empties. The fixture puts a fake clock and a scripted prompt into the application context,
 * so sleeps and dialogs are recorded instead of carried out. Ready brings the laser to initialized
 * and drops the log, so later checks see only the calls under test. Case tables reset the box
 * between cases, so one case's script never leaks into the next.
 */
#include "instruments/hpusb/LaserHpUSB.h"

#include "tests/common/DeviceStandinLibrary.h"
#include "tests/instruments/TestDevices.h"

#include "cmm/offline/ProtocolOffline.h"
#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/ScriptedPrompt.h"
#include "framework/core/StandinMark.h"
#include "instruments/ResultCodes.h"
#include "tests/common/BuildTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The HP laser on the simulated 55292A box library: one box (handle 4097) with the compensation
// board in slot 0 and the PCAL board in slot 1 unless a test scripts otherwise.
class HpUsbTest : public ::testing::Test {
protected:
    // Records each requested sleep instead of waiting, so the settle wait of Connect can be
    // checked through Sleeps.
    fw::FakeClock clock;
    fw::ScriptedPrompt prompt;
    // Built by an immediately invoked lambda from the addresses of clock and prompt. It is
    // declared after them and before box and laser, so both members exist when it takes their
    // addresses, and the context is in place when box and laser are built.
    fw::ScopedContext context{[this] {
        fw::AppContext c;
        c.clock = &clock;
        c.prompt = &prompt;
        return c;
    }()};
    // Loads the same library path as the laser. Its script decides what each entry point returns,
    // and its log records every call the laser makes.
    testing_support::DeviceStandinLibrary box{PMC55292API_LIBRARY};
    CLaserHpUSB laser{PMC55292API_LIBRARY};

    // An ASSERT inside a void helper only returns from the helper, so a failed connect or
    // initialize stops Ready but not the calling test; the streamed error cause explains the
    // failure. TakeLog discards the connect and initialize calls.
    void Ready() {
        ASSERT_EQ(laser.Connect(), 1) << laser.GetErrorCause();
        ASSERT_EQ(laser.Initialize(), 1) << laser.GetErrorCause();
        box.TakeLog();
    }
};

} // namespace

// Connect finds the boxes, waits once, and opens the PCAL board in slot 1 of box 4097. A second
// Connect while connected makes no library call and still returns 1. Initialize then sends its
// fixed setup sequence.
TEST_F(HpUsbTest, ConnectOpensThePcalBoardAfterTheBoxSettledAndInitializeSetsItUp) {
    EXPECT_EQ(laser.GetInstrumentName(), "HP Laser");
    EXPECT_EQ(laser.GetSystemStatus(), "Not Connected");
    ASSERT_EQ(laser.Connect(), 1) << laser.GetErrorCause();
    EXPECT_EQ(laser.GetSystemStatus(), std::string("Connected") + fw::kStandinMark);
    // The only sleep Connect requests is one of 8000, taken before the board is opened.
    EXPECT_EQ(clock.Sleeps(), std::vector<unsigned>{8000});
    EXPECT_EQ(box.TakeLog(), "A55292Find 3\nA55292PcalOpen 4097 1\n");
    EXPECT_EQ(laser.Connect(), 1);
    EXPECT_EQ(box.TakeLog(), "");

    ASSERT_EQ(laser.Initialize(), 1) << laser.GetErrorCause();
    EXPECT_TRUE(laser.IsAlive());
    EXPECT_EQ(laser.GetSystemStatus(), std::string("Ready") + fw::kStandinMark);
    // The whole log is compared as one string, so any reordering, extra call or changed argument
    // in the Initialize sequence fails the test.
    EXPECT_EQ(box.TakeLog(), "A55292PcalInit 4097 1\n"
                             "A55292PcalSetTimeout 4097 1 60000\n"
                             "A55292PcalSetSampleMode 4097 1 0 0 0 4\n"
                             "A55292CompSelfCal 4097 0\n"
                             "A55292PcalSetUnits 4097 1 0\n"
                             "A55292PcalSetOptics 4097 1 0\n"
                             "A55292PcalSetLambda 4097 1 632.991372\n"
                             "A55292PcalSetUnits 4097 1 4\n"
                             "A55292PcalResetLaser 4097 1 0\n");
    // Starts at TOGGLE so the check proves that GetDirSense wrote the value. It reads POSITIVE
    // because Initialize sent a positive wavelength.
    enDirSense sense = DIR_SENSE_TOGGLE;
    EXPECT_EQ(laser.GetDirSense(sense), 1);
    EXPECT_EQ(sense, DIR_SENSE_POSITIVE);
}

// Each script makes one step of Connect fail. Every step must map to its own cause and leave the
// laser disconnected.
TEST_F(HpUsbTest, ConnectFailuresLeaveTheLaserDisconnectedWithTheirCause) {
    struct Case {
        const char* script;
        const char* cause;
    } cases[] = {
        {"count 0", "No USB Box found."},
        {"A55292Find 7", "A55292Find failed, no USB Box found."},
        {"box1.slot1 0", "Invalid Slot Value"}, // both slots hold a compensation board
        {"count 2\nbox1.slot1 0\nbox2.slot0 0\nbox2.slot1 0", "Invalid Slot Value"},
        {"A55292PcalOpen 3", "Error when opening 10887 Board"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Clears the previous case's script and log, so only this case's fault applies.
        box.Reset();
        box.Script(c.script);
        EXPECT_EQ(laser.Connect(), instr::kErrConnect);
        EXPECT_EQ(laser.GetErrorCause(), c.cause);
        EXPECT_FALSE(laser.IsConnected());
        // Nothing reaches the library of a laser that did not connect.
        box.TakeLog();
        // A laser that failed to connect reports "not connected" from Initialize and
        // SetMeasurementMode, but "not initialized" from Reset and Capture. Disconnect still
        // succeeds.
        EXPECT_EQ(laser.Initialize(), instr::kErrNotConnected);
        EXPECT_EQ(laser.Reset(RESET_ZERO), instr::kErrNotInitialized);
        EXPECT_EQ(laser.SetMeasurementMode(MEAS_MODE_ANGULAR), instr::kErrNotConnected);
        EXPECT_EQ(laser.Capture(CAPTURE_ALL), instr::kErrNotInitialized);
        EXPECT_EQ(laser.Disconnect(), 1);
        EXPECT_EQ(box.TakeLog(), "");
    }
}

// Handles count up from 4097, one per box. The compensation board therefore stays on 4097, while
// the PCAL board in the second box is opened and driven as 4098.
TEST_F(HpUsbTest, EachBoardIsAddressedThroughTheBoxThatHoldsIt) {
    // The compensation board sits alone in the first box, the PCAL board in the second.
    box.Script("count 3\nbox1.slot1 65535\nbox2.slot0 65535\nbox2.slot1 1\nbox3.slot0 1");
    ASSERT_EQ(laser.Connect(), 1) << laser.GetErrorCause();
    EXPECT_EQ(box.TakeLog(), "A55292Find 3\nA55292PcalOpen 4098 1\n");
    ASSERT_EQ(laser.Initialize(), 1);
    EXPECT_NE(box.TakeLog().find("A55292CompSelfCal 4097 0\nA55292PcalSetUnits 4098 1 0\n"),
              std::string::npos);
    // A full capture reads the environment from the compensation board first: humidity, air
    // temperature, the three material sensors and then pressure. Only after that does it query the
    // PCAL state.
    ASSERT_EQ(laser.Capture(CAPTURE_ALL), 1);
    EXPECT_EQ(box.TakeLog(), "A55292CompAirHumid_r 4097 0\nA55292CompAirTempC_r 4097 0\n"
                             "A55292CompMatTempC_r 4097 0 1\nA55292CompMatTempC_r 4097 0 2\n"
                             "A55292CompMatTempC_r 4097 0 3\nA55292CompAirPresMM_r 4097 0\n"
                             "A55292PcalGetCurState 4098 1\n");
    // The coefficient goes to the compensation board multiplied by 1e-6 (11.5 becomes 1.15e-05).
    // The PCAL board receives the TCN the compensation board handed back, which is 0 here because
    // no tcn is scripted.
    ASSERT_EQ(laser.SetExpCoeff(11.5), 1);
    EXPECT_EQ(box.TakeLog(), "A55292CompTCN 4097 0 1.15e-05 1\nA55292PcalSetTCN 4098 1 0\n");
}

// The incomplete library lacks A55292PcalOpen, so Connect fails and names that entry point. A path
// that does not exist fails at load time, and rfind at position 0 checks that the cause starts
// with the load message. Neither laser touches the simulated box library.
TEST_F(HpUsbTest, MissingLibraryOrEntryPointFailsTheConnectByName) {
    CLaserHpUSB incomplete(INCOMPLETEDEVICELIB_LIBRARY);
    EXPECT_EQ(incomplete.Connect(), instr::kErrConnect);
    EXPECT_EQ(incomplete.GetErrorCause(), "Failed to get process address A55292PcalOpen");
    EXPECT_FALSE(incomplete.IsConnected());

    CLaserHpUSB missing("/nonexistent/libpmc55292api.so");
    EXPECT_EQ(missing.Connect(), instr::kErrConnect);
    EXPECT_EQ(missing.GetErrorCause().rfind("Failed to load pmc55292api", 0), 0u) << missing.GetErrorCause();
    EXPECT_EQ(box.Log(), "");
}

// Only the exact, case-sensitive string "USB" is accepted; lower case fails like any other
// interface. An empty string has its own code.
TEST_F(HpUsbTest, InterfaceStringIsExactlyUsb) {
    struct Case {
        const char* hw;
        int result;
    } cases[] = {{"", instr::kErrHWEmpty},
                 {"RS232:COM=1", instr::kErrHWInterface},
                 {"usb", instr::kErrHWInterface},
                 {"USB", 1}};
    for (const Case& c : cases) {
        std::string kind;
        EXPECT_EQ(laser.ParseHWInterfaceString(c.hw, kind), c.result) << c.hw;
    }
    // A rejected interface string leaves the earlier one in place, so Connect still succeeds.
    EXPECT_EQ(laser.SetHWInterface("RS232:COM=1"), instr::kErrHWInterface);
    EXPECT_EQ(laser.Connect(), 1); // the string "USB" is kept
}

// Each script fails one step of Initialize after a good Connect. Disconnecting between cases makes
// the next Connect start from scratch.
TEST_F(HpUsbTest, InitializeFailuresGiveTheirCause) {
    struct Case {
        const char* script;
        const char* cause;
    } cases[] = {
        {"A55292PcalInit 1", "Error Initializing 10887 Board"},
        {"A55292PcalSetTimeout 1", "Error when setting the timeout"},
        {"A55292PcalSetSampleMode 1", "Error when setting the sample mode"},
        {"box1.slot0 65535", "Unable to detect the Compensation Board"},
        {"A55292CompSelfCal 1", "Error when Calibrating Compensation Board\n - Sensors Ignored.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        box.Reset();
        box.Script(c.script);
        ASSERT_EQ(laser.Connect(), 1);
        EXPECT_EQ(laser.Initialize(), instr::kErrConnect);
        EXPECT_EQ(laser.GetErrorCause(), c.cause);
        EXPECT_FALSE(laser.IsInitialized());
        ASSERT_EQ(laser.Disconnect(), 1);
    }
    // A compensation board that failed its self-calibration is given up until the next connect.
    box.Reset();
    // The first self-calibration fails and a second would succeed. The second Initialize still
    // fails with a different cause, which shows the board is not tried again while the connection
    // lasts.
    box.Script("A55292CompSelfCal 1 0");
    ASSERT_EQ(laser.Connect(), 1);
    EXPECT_EQ(laser.Initialize(), instr::kErrConnect);
    EXPECT_EQ(laser.Initialize(), instr::kErrConnect);
    EXPECT_EQ(laser.GetErrorCause(), "Unable to detect the Compensation Board");
}

TEST_F(HpUsbTest, MissingMaterialSensorsReadAsTheFirstAndSensorFailuresGiveTheirCause) {
    // The ".2 4" entry makes the second material-temperature call return 4. That sensor then reads
    // as material 1 (21.5), while material 3 keeps its own value. Humidity 47.8 comes back
    // truncated to the int 47.
    box.Script("A55292CompMatTempC_r.2 4\nmattemp1 21.5\nhumidity 47.8\nairtemp 19.75\npressure 755.5\n"
               "mattemp3 22.5");
    Ready();
    ASSERT_EQ(laser.Capture(CAPTURE_ENVIRONMENT), 1);
    int humidity = 0;
    double air = 0, m1 = 0, m2 = 0, m3 = 0, pressure = 0;
    ASSERT_EQ(laser.GetEnvData(humidity, air, m1, m2, m3, pressure), 1);
    EXPECT_EQ(humidity, 47);
    EXPECT_EQ(air, 19.75);
    EXPECT_EQ(m1, 21.5);
    EXPECT_EQ(m2, 21.5);
    EXPECT_EQ(m3, 22.5);
    EXPECT_EQ(pressure, 755.5);

    struct Case {
        const char* script;
        const char* cause;
    } cases[] = {
        {"A55292CompAirHumid_r 2", "Error when Getting Air Humidity"},
        {"A55292CompAirTempC_r 2", "Error when Getting Air Temperature"},
        {"A55292CompMatTempC_r.1 4", "Error when Getting Material Temperature"},
        {"A55292CompMatTempC_r.2 5", "Error when Getting Material Temperature 2"},
        {"A55292CompMatTempC_r.3 2", "Error when Getting Material Temperature 3"},
        {"A55292CompAirPresMM_r 2", "Error when Getting Air Pressure"},
    };
    // Each case fails one environment reading with its own cause. A following full capture fails
    // the same way and never reaches the PCAL state query.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        box.Reset();
        box.Script(c.script);
        EXPECT_EQ(laser.Capture(CAPTURE_ENVIRONMENT), instr::kErrEnvMode);
        EXPECT_EQ(laser.GetErrorCause(), c.cause);
        EXPECT_EQ(laser.Capture(CAPTURE_ALL), instr::kErrEnvMode); // no reading after a failed environment
        EXPECT_EQ(box.Log().find("A55292PcalGetCurState"), std::string::npos);
    }
}

// A fault code from the PCAL state does not fail Capture. It zeroes the value and intensity, sets
// the range to no signal, reports the fault as status text and system status, and resets the laser
// once.
TEST_F(HpUsbTest, LaserFaultIsNoFailedCaptureButAStatusWithTheLaserReset) {
    Ready();
    struct Case {
        int result;
        int status;
        const char* text;
    } cases[] = {{29, 1, "Laser Cold"}, {5, 9, "No laser signal"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        // The two scripted results make the first capture read normally and the second report the
        // fault. Each case therefore needs two captures to reach its fault.
        box.Script("A55292PcalGetCurState 0 " + std::to_string(c.result) + "\nposition 3.5\nintensity 80");
        ASSERT_EQ(laser.Capture(CAPTURE_VALUE), 1);
        ASSERT_EQ(laser.Capture(CAPTURE_VALUE), 1);
        double value = -1;
        int intensity = -1;
        enSensorRange range = SENSOR_IN_RANGE;
        std::string text;
        enStatusIFM status = STATUS_IFM_NORMAL;
        laser.GetValueIFM(value);
        laser.GetIntensityIFM(intensity);
        laser.GetRangeIFM(range);
        laser.GetStatusIFM(text, status);
        EXPECT_EQ(value, 0.0);
        EXPECT_EQ(intensity, 0);
        EXPECT_EQ(range, SENSOR_NO_SIGNAL);
        EXPECT_EQ(int(status), c.status);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(laser.GetSystemStatus(), std::string(c.text) + fw::kStandinMark);
        EXPECT_EQ(box.TakeLog(), "A55292PcalGetCurState 4097 1\nA55292PcalGetCurState 4097 1\n"
                                 "A55292PcalResetLaser 4097 1 0\n");
    }
}

// A step capture with the offline CMM reads the position without any dialog. After a capture
// leaves Laser Cold behind, the next step capture shows one error prompt and returns 0 before
// reading anything.
TEST_F(HpUsbTest, StepCaptureStopsOnTheFaultThatTheLastReadingLeft) {
    Ready();
    CProtocolOffline cmm;
    double x = 0, y = 0, z = 0, value = 0;
    box.Script("position 0.25");
    ASSERT_EQ(laser.Capture1Ddata(1, &cmm, 0.5, 3, x, y, z, value), 1);
    EXPECT_DOUBLE_EQ(value, 0.25);
    EXPECT_TRUE(prompt.Calls().empty());

    box.Script("A55292PcalGetCurState 29");
    ASSERT_EQ(laser.Capture(CAPTURE_VALUE), 1);
    box.TakeLog();
    EXPECT_EQ(laser.Capture1Ddata(1, &cmm, 0.5, 3, x, y, z, value), 0);
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_EQ(prompt.Calls()[0].text,
              "The following error occured while reading the interferrometer: Laser Cold\n"
              "Data collection will be aborted.");
    EXPECT_EQ(prompt.Calls()[0].title, "1-D LASER error");
    EXPECT_EQ(box.TakeLog(), ""); // stopped before the first reading
}

// Each mode sends its optics setting and scales the 2.5 reading: angular divides by 1e6 and also
// sends units again, straightness long multiplies by 10, and the others pass it unchanged.
// Intensity 87.9 is truncated to 87.
TEST_F(HpUsbTest, ReadingIsScaledByTheMeasurementMode) {
    Ready();
    struct Case {
        enMeasMode mode;
        const char* sent;
        double value;
    } cases[] = {
        {MEAS_MODE_LINEAR, "A55292PcalSetOptics 4097 1 0\n", 2.5},
        {MEAS_MODE_ANGULAR, "A55292PcalSetOptics 4097 1 3\nA55292PcalSetUnits 4097 1 4\n", 2.5e-06},
        {MEAS_MODE_VELOCITY, "A55292PcalSetOptics 4097 1 1\n", 2.5},
        {MEAS_MODE_STRAIGHTNESS_LONG, "A55292PcalSetOptics 4097 1 4\n", 25.0},
        {MEAS_MODE_STRAIGHTNESS_SHORT, "A55292PcalSetOptics 4097 1 4\n", 2.5},
    };
    box.Script("position 2.5\nintensity 87.9");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_EQ(laser.SetMeasurementMode(c.mode), 1);
        EXPECT_EQ(box.TakeLog(), c.sent);
        ASSERT_EQ(laser.Capture(CAPTURE_VALUE), 1);
        double value = 0;
        int intensity = 0;
        std::string text = "x";
        enStatusIFM status = STATUS_IFM_UNKNOWN;
        laser.GetValueIFM(value);
        laser.GetIntensityIFM(intensity);
        laser.GetStatusIFM(text, status);
        EXPECT_DOUBLE_EQ(value, c.value);
        EXPECT_EQ(intensity, 87);
        EXPECT_EQ(status, STATUS_IFM_NORMAL);
        EXPECT_EQ(text, "");
        EXPECT_EQ(laser.GetSystemStatus(), std::string("OK") + fw::kStandinMark);
        box.TakeLog();
    }
    enMeasMode mode = MEAS_MODE_LINEAR;
    // A mode value outside the enum is rejected before reaching the board. A failed SetOptics also
    // returns an error. In both cases the stored mode stays at the last successful one.
    EXPECT_EQ(laser.SetMeasurementMode(enMeasMode(5)), instr::kErrArgument);
    EXPECT_EQ(laser.GetMeasurementMode(mode), 1);
    EXPECT_EQ(mode, MEAS_MODE_STRAIGHTNESS_SHORT);
    box.Script("A55292PcalSetOptics 1");
    EXPECT_EQ(laser.SetMeasurementMode(MEAS_MODE_LINEAR), instr::kErrMeasMode);
    EXPECT_EQ(laser.GetErrorCause(), "Error when setting the Measurement Mode");
    EXPECT_EQ(laser.GetMeasurementMode(mode), 1);
    EXPECT_EQ(mode, MEAS_MODE_STRAIGHTNESS_SHORT);
}

// The sign of the wavelength follows the direction sense. TOGGLE flips the current sense, so two
// toggles in a row alternate the sign.
TEST_F(HpUsbTest, DirectionSenseSelectsTheSignOfTheWavelength) {
    Ready();
    struct Case {
        enDirSense set;
        const char* sent;
        enDirSense reads;
    } cases[] = {
        {DIR_SENSE_NEGATIVE, "A55292PcalSetLambda 4097 1 -632.991372\n", DIR_SENSE_NEGATIVE},
        {DIR_SENSE_TOGGLE, "A55292PcalSetLambda 4097 1 632.991372\n", DIR_SENSE_POSITIVE},
        {DIR_SENSE_TOGGLE, "A55292PcalSetLambda 4097 1 -632.991372\n", DIR_SENSE_NEGATIVE},
        {DIR_SENSE_POSITIVE, "A55292PcalSetLambda 4097 1 632.991372\n", DIR_SENSE_POSITIVE},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(laser.SetDirSense(c.set), 1);
        EXPECT_EQ(box.TakeLog(), c.sent);
        enDirSense sense = DIR_SENSE_TOGGLE;
        EXPECT_EQ(laser.GetDirSense(sense), 1);
        EXPECT_EQ(sense, c.reads);
    }
    // An out-of-range sense and a failed SetLambda both leave the sense unchanged, and it still
    // reads positive.
    EXPECT_EQ(laser.SetDirSense(enDirSense(3)), instr::kErrArgument);
    box.Script("A55292PcalSetLambda 1");
    EXPECT_EQ(laser.SetDirSense(DIR_SENSE_NEGATIVE), instr::kErrConnect);
    EXPECT_EQ(laser.GetErrorCause(), "Error Setting the Lambda value");
    enDirSense sense = DIR_SENSE_TOGGLE;
    laser.GetDirSense(sense);
    EXPECT_EQ(sense, DIR_SENSE_POSITIVE);
}

// The compensation board's TCN (4242 here) is passed on to the PCAL board. A failed CompTCN call
// stops before the PCAL call, as the log shows, while a failed PCAL call gives its own cause.
TEST_F(HpUsbTest, ExpansionCoefficientGoesToTheCompensationBoardAndItsNumberToThePcalBoard) {
    Ready();
    box.Script("tcn 4242");
    ASSERT_EQ(laser.SetExpCoeff(11.5), 1);
    EXPECT_EQ(box.TakeLog(), "A55292CompTCN 4097 0 1.15e-05 1\nA55292PcalSetTCN 4097 1 4242\n");
    double coefficient = 0;
    EXPECT_EQ(laser.GetExpCoeff(coefficient), 1);
    EXPECT_EQ(coefficient, 11.5);

    box.Script("A55292CompTCN 1");
    EXPECT_EQ(laser.SetExpCoeff(9.0), instr::kErrExpCoeff);
    EXPECT_EQ(laser.GetErrorCause(), "Error when setting the Laser Exp Coeff");
    EXPECT_EQ(box.TakeLog(), "A55292CompTCN 4097 0 9e-06 1\n");
    box.Script("A55292CompTCN 0\nA55292PcalSetTCN 1");
    EXPECT_EQ(laser.SetExpCoeff(9.0), instr::kErrExpCoeff);
    EXPECT_EQ(laser.GetErrorCause(), "Error when Sending TCN to Pcal Board");

    // A coefficient that is not a number never reaches the boards and leaves the stored one.
    box.TakeLog();
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(laser.SetExpCoeff(bad), instr::kErrExpCoeff);
        EXPECT_EQ(laser.GetErrorCause(), "The expansion coefficient is not a number.");
        EXPECT_EQ(box.TakeLog(), "");
        EXPECT_EQ(laser.GetExpCoeff(coefficient), 1);
        // 9.0 is the value last passed to SetExpCoeff before the loop, and the not-a-number inputs
        // leave it unchanged.
        EXPECT_EQ(coefficient, 9.0);
    }
}

TEST_F(HpUsbTest, PresetResetAndUnitsReachThePcalBoard) {
    Ready();
    // A preset is sent as a laser reset carrying the preset value. RESET_RUN_START sends a reset
    // with 0, and inch units are sent as 1.
    EXPECT_EQ(laser.SetPresetIFM(12.5), 1);
    EXPECT_EQ(laser.Reset(RESET_RUN_START), 1);
    EXPECT_EQ(laser.SetUnits(UNITS_INCH), 1);
    EXPECT_EQ(box.TakeLog(), "A55292PcalResetLaser 4097 1 12.5\nA55292PcalResetLaser 4097 1 0\n"
                             "A55292PcalSetUnits 4097 1 1\n");
    enUnits units = UNITS_METRIC;
    laser.GetUnits(units);
    EXPECT_EQ(units, UNITS_INCH);

    // Both scripted failures persist for the calls below. Each call returns its own code, and the
    // failed SetUnits keeps inch units.
    box.Script("A55292PcalResetLaser 1\nA55292PcalSetUnits 1");
    EXPECT_EQ(laser.SetPresetIFM(1.0), instr::kErrPreset);
    EXPECT_EQ(laser.GetErrorCause(), "Error when Presetting the laser");
    EXPECT_EQ(laser.Reset(RESET_ZERO), instr::kErrReset);
    EXPECT_EQ(laser.GetErrorCause(), "Error when Resetting the laser");
    EXPECT_EQ(laser.SetUnits(UNITS_METRIC), instr::kErrUnits);
    laser.GetUnits(units);
    EXPECT_EQ(units, UNITS_INCH);

    EXPECT_EQ(laser.SetEnvMode(ENV_MODE_AUTOMATIC), 1);
    EXPECT_EQ(laser.SetEnvMode(ENV_MODE_MANUAL), instr::kErrNotSupported);
    EXPECT_EQ(laser.SetEnvDataManual(50, 20, 20, 760), instr::kErrNotSupported);
    // Starts at 1 to show that the unsupported dead-path call still writes 0.
    double deadPath = 1;
    EXPECT_EQ(laser.GetDeadPathIFM(deadPath), instr::kErrNotSupported);
    EXPECT_EQ(deadPath, 0.0);
}

// The scripted close fails once and then succeeds. After the failed close the laser stays alive,
// and the second Disconnect completes the close.
TEST_F(HpUsbTest, DisconnectClosesTheBoardAndNothingCallsTheLibraryAfterwards) {
    Ready();
    box.Script("A55292PcalClose 2 0");
    EXPECT_EQ(laser.Disconnect(), instr::kErrDisconnect);
    EXPECT_EQ(laser.GetErrorCause(), "Error Disconnecting 10887 Board");
    EXPECT_TRUE(laser.IsAlive());
    ASSERT_EQ(laser.Disconnect(), 1);
    EXPECT_EQ(laser.GetSystemStatus(), "Disconnected");
    EXPECT_FALSE(laser.IsConnected());
    EXPECT_FALSE(laser.IsInitialized());
    EXPECT_EQ(box.TakeLog(), "A55292PcalClose 4097 1\nA55292PcalClose 4097 1\n");

    // Once disconnected, every call below returns before reaching the library. Disconnect stays at
    // 1 even when repeated.
    double d = 0;
    enDirSense sense;
    EXPECT_EQ(laser.Capture(CAPTURE_ALL), instr::kErrNotInitialized);
    EXPECT_EQ(laser.SetDirSense(DIR_SENSE_POSITIVE), instr::kErrNotInitialized);
    EXPECT_EQ(laser.GetDirSense(sense), instr::kErrNotInitialized);
    EXPECT_EQ(laser.SetExpCoeff(1.0), instr::kErrNotInitialized);
    EXPECT_EQ(laser.GetExpCoeff(d), instr::kErrNotInitialized);
    EXPECT_EQ(laser.SetPresetIFM(1.0), instr::kErrNotInitialized);
    EXPECT_EQ(laser.SetUnits(UNITS_METRIC), instr::kErrNotInitialized);
    EXPECT_EQ(laser.SetMeasurementMode(MEAS_MODE_LINEAR), instr::kErrNotConnected);
    EXPECT_EQ(laser.Initialize(), instr::kErrNotConnected);
    EXPECT_EQ(laser.Disconnect(), 1);
    EXPECT_EQ(box.TakeLog(), "");

    // A new connect searches the box again.
    ASSERT_EQ(laser.Connect(), 1);
    EXPECT_EQ(box.TakeLog(), "A55292Find 3\nA55292PcalOpen 4097 1\n");
}

// Non-finite positions, intensities outside 0 to 100, humidity outside 0 to 100, and non-finite
// temperatures or pressure each fail the capture with their cause.
TEST_F(HpUsbTest, ReadingsThatCannotBeRightAreFailedCapturesWithTheirCause) {
    const char* const kReading = "The laser gave a reading that is not a number.";
    const char* const kIntensity = "The laser gave a beam intensity outside 0 to 100 %.";
    const char* const kHumidity = "The humidity sensor gave no humidity between 0 and 100 %.";
    const char* const kSensor = "A temperature or pressure sensor gave a value that is not a number.";
    struct Case {
        const char* script;
        unsigned flags;
        int result;
        const char* cause;
    } cases[] = {
        {"position nan", CAPTURE_VALUE, instr::kErrCapture, kReading},
        {"position inf", CAPTURE_VALUE, instr::kErrCapture, kReading},
        {"position -inf", CAPTURE_VALUE, instr::kErrCapture, kReading},
        {"intensity nan", CAPTURE_VALUE, instr::kErrCapture, kIntensity},
        {"intensity 1e10", CAPTURE_VALUE, instr::kErrCapture, kIntensity},
        {"intensity -3", CAPTURE_VALUE, instr::kErrCapture, kIntensity},
        {"humidity nan", CAPTURE_ENVIRONMENT, instr::kErrEnvMode, kHumidity},
        {"humidity 1e10", CAPTURE_ENVIRONMENT, instr::kErrEnvMode, kHumidity},
        {"humidity -1", CAPTURE_ENVIRONMENT, instr::kErrEnvMode, kHumidity},
        {"airtemp nan", CAPTURE_ENVIRONMENT, instr::kErrEnvMode, kSensor},
        {"pressure inf", CAPTURE_ENVIRONMENT, instr::kErrEnvMode, kSensor},
        {"mattemp1 nan", CAPTURE_ALL, instr::kErrEnvMode, kSensor},
        {"mattemp3 -inf", CAPTURE_ENVIRONMENT, instr::kErrEnvMode, kSensor},
    };
    Ready();
    box.Script("position 1.5\nintensity 80\nhumidity 40");
    // Sets the good readings (1.5, 80, 40) that every failed capture below must leave untouched.
    ASSERT_EQ(laser.Capture(CAPTURE_ALL), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        box.Reset();
        box.Script(c.script);
        EXPECT_EQ(laser.Capture(c.flags), c.result);
        EXPECT_EQ(laser.GetErrorCause(), c.cause);
        // What the last good capture gave stays.
        const testdev::LaserReadBack last = testdev::ReadBack(laser);
        int intensity = 0;
        laser.GetIntensityIFM(intensity);
        EXPECT_EQ(last.value, 1.5);
        EXPECT_EQ(intensity, 80);
        EXPECT_EQ(last.humidity, 40);
        EXPECT_TRUE(std::isfinite(last.air) && std::isfinite(last.m1) && std::isfinite(last.m3) &&
                    std::isfinite(last.pressure));
    }
}
