/*
 * Drives the DX10 laser driver against the simulated box. Answers are written as Name=value lines,
 * and each test compares the commands the box logged since the previous NewCommands call. The
 * fixture's Ready connects and initializes, then drains the log, so later comparisons see only the
 * step under test. Value captures a reading and reads it back. The tests cover mode commands, unit
 * and sense scaling, environment reads, status bits, resets and readings that cannot be right,
 * where the reading from before the failure stays.
 */
#include "instruments/renishaw/LaserRenDX10.h"

#include "tests/instruments/TestDevices.h"
#include "tests/instruments/renishaw/DX10Fixture.h"

#include "framework/core/StandinMark.h"
#include "instruments/ResultCodes.h"

#include <cmath>
#include <thread>

namespace {

struct RenDX10 : DX10Test {
    // The laser is held by pointer so a test can destroy it with reset and see the commands its
    // destructor sends.
    std::unique_ptr<CLaserRenDX10> laser = std::make_unique<CLaserRenDX10>();

    void Ready() {
        ASSERT_EQ(laser->Connect(), instr::kSuccess) << laser->GetErrorCause();
        ASSERT_EQ(laser->Initialize(), instr::kSuccess);
        box.NewCommands();
    }
    double Value(unsigned flags = CAPTURE_VALUE) {
        EXPECT_EQ(laser->Capture(flags), instr::kSuccess) << laser->GetErrorCause();
        // v starts as NaN, so if GetValueIFM writes nothing the comparison fails instead of
        // matching a zero.
        double v = NAN;
        laser->GetValueIFM(v);
        return v;
    }
};

TEST_F(RenDX10, ConnectAndInitializeSetLinearModeWithCompensation) {
    box.Answer("DX10SerialNumber=DX-42\nML10Version=ML10 X\nEC10Version=EC10 Y\nDX10Version=DX10 Z\n");
    ASSERT_EQ(laser->Connect(), instr::kSuccess);
    EXPECT_EQ(laser->GetSystemInfo(),
              "Description:\tDX10 LASER\nSerial Number:\tDX-42\nML10 Version:\tML10 X\nEC10 Version:\tEC10 "
              "Y\nDX10 Version:\tDX10 Z");
    ASSERT_EQ(laser->Initialize(), instr::kSuccess);
    // Connect sends Connect. Initialize sets MeasurementMode 2 and AutoCompensationMode 3 and then
    // resets compensation, in that order.
    EXPECT_EQ(box.NewCommands(), "Connect\nMeasurementMode=2\nAutoCompensationMode=3\nResetCompensation\n");
    EXPECT_EQ(laser->GetSystemStatus(), std::string("Ready") + fw::kStandinMark);
    // This driver reports itself as not thread safe, with 0.
    EXPECT_EQ(laser->ThreadSafe(), 0);

    EXPECT_EQ(laser->Disconnect(), instr::kSuccess);
    EXPECT_EQ(box.NewCommands(), "Disconnect\n");
    EXPECT_EQ(laser->GetSystemStatus(), "Disconnected");
    EXPECT_FALSE(laser->IsConnected());

    // Destroying a driver that is still connected disconnects it, so the log holds Connect
    // followed by Disconnect.
    ASSERT_EQ(laser->Connect(), instr::kSuccess);
    laser.reset();
    EXPECT_EQ(box.NewCommands(), "Connect\nDisconnect\n");
}

TEST_F(RenDX10, ARunsWorkerConnectsItOnAThreadOfItsOwnAndHandsItBack) {
    box.Answer("Reading=0.001\n");
    Ready();
    ASSERT_EQ(laser->Disconnect(), instr::kSuccess);
    // The worker thread of a run has no component layer of its own until the driver takes it.
    int connected = -1, initialized = -1;
    double value = 0.0;
    // The lambda captures by reference, and join happens before any check, so the worker's results
    // are visible here. The box's reading of 0.001 reads as 1.0 on both threads.
    std::thread worker([&] {
        connected = laser->Connect();
        initialized = laser->Initialize();
        value = Value();
        laser->Disconnect();
    });
    worker.join();
    EXPECT_EQ(connected, instr::kSuccess) << laser->GetErrorCause();
    EXPECT_EQ(initialized, instr::kSuccess);
    EXPECT_DOUBLE_EQ(value, 1.0);
    ASSERT_EQ(laser->Connect(), instr::kSuccess) << "the window thread takes it back";
    ASSERT_EQ(laser->Initialize(), instr::kSuccess);
    EXPECT_DOUBLE_EQ(Value(), 1.0);
}

TEST_F(RenDX10, ConnectFailuresLeaveTheDriverDisconnected) {
    // ConnectResult=0 makes Connect fail with a cause that starts "Failed to connect.". A scripted
    // failure with no member stops the adaptor from being created at all, which gives a different
    // cause.
    box.Answer("ConnectResult=0\n");
    EXPECT_EQ(laser->Connect(), instr::kErrConnect);
    EXPECT_EQ(laser->GetErrorCause().substr(0, 18), "Failed to connect.");
    EXPECT_FALSE(laser->IsConnected());

    box.ScriptFailure();
    EXPECT_EQ(laser->Connect(), instr::kErrConnect);
    EXPECT_EQ(laser->GetErrorCause(), "Unable to create an instance of the DX10ComLib dll");
}

TEST_F(RenDX10, MeasurementModesAndTheirCommands) {
    Ready();
    // The modes are set in turn starting from linear. Each supported mode ends with
    // ResetCompensation, and only linear also sends AutoCompensationMode=3. Velocity and the
    // out-of-range value 7 send nothing and return different codes.
    struct Case {
        enMeasMode mode;
        int result;
        const char* commands;
    } cases[] = {
        {MEAS_MODE_ANGULAR, instr::kSuccess, "MeasurementMode=3\nResetCompensation\n"},
        {MEAS_MODE_STRAIGHTNESS_LONG, instr::kSuccess, "MeasurementMode=5\nResetCompensation\n"},
        {MEAS_MODE_STRAIGHTNESS_SHORT, instr::kSuccess, "MeasurementMode=4\nResetCompensation\n"},
        {MEAS_MODE_LINEAR, instr::kSuccess, "MeasurementMode=2\nAutoCompensationMode=3\nResetCompensation\n"},
        {MEAS_MODE_VELOCITY, instr::kErrNotSupported, ""},
        {enMeasMode(7), instr::kErrArgument, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        EXPECT_EQ(laser->SetMeasurementMode(c.mode), c.result);
        EXPECT_EQ(box.NewCommands(), c.commands);
    }
    // Manual environment mode switches auto compensation off with 0.
    EXPECT_EQ(laser->SetEnvMode(ENV_MODE_MANUAL), instr::kSuccess);
    EXPECT_EQ(box.NewCommands(), "AutoCompensationMode=0\n");
}

TEST_F(RenDX10, ReadingIsScaledBySenseUnitsAndMode) {
    // The box's reading of 0.25 becomes 250 in metric linear mode, a factor of 1000. Negative
    // sense gives -250, and toggling the sense back makes it positive again. Inch units give 250 /
    // 25.4. Long straightness gives 2500. Angular mode passes 0.25 unscaled in metric and applies
    // 0.206265 in inch.
    box.Answer("Reading=0.25\n");
    Ready();
    EXPECT_DOUBLE_EQ(Value(), 250.0);
    EXPECT_EQ(laser->GetSystemStatus(), std::string("OK") + fw::kStandinMark);
    laser->SetDirSense(DIR_SENSE_NEGATIVE);
    EXPECT_DOUBLE_EQ(Value(), -250.0);
    laser->SetDirSense(DIR_SENSE_TOGGLE);
    laser->SetUnits(UNITS_INCH);
    EXPECT_DOUBLE_EQ(Value(), 250.0 / 25.4);
    laser->SetUnits(UNITS_METRIC);
    laser->SetMeasurementMode(MEAS_MODE_STRAIGHTNESS_LONG);
    EXPECT_DOUBLE_EQ(Value(), 2500.0);
    laser->SetMeasurementMode(MEAS_MODE_ANGULAR);
    EXPECT_DOUBLE_EQ(Value(), 0.25);
    laser->SetUnits(UNITS_INCH);
    EXPECT_DOUBLE_EQ(Value(), 0.25 * 0.206265);
    // None of the unit, sense or mode changes sends a Datum.
    EXPECT_EQ(box.NewCommands().find("Datum"), std::string::npos);
}

TEST_F(RenDX10, EnvironmentIsReadWhole) {
    // Humidity 45.7 is cut to 45 and pressure 101325 is divided by 100 to give 1013.25. The box is
    // asked for air temperature, humidity, the three material temperatures and then pressure.
    box.Answer("AirTemp=20.5\nHumidity=45.7\nPressure=101325\nMatTemp1=19.5\nMatTemp2=19.75\nMatTemp3=20\n");
    Ready();
    ASSERT_EQ(laser->Capture(CAPTURE_ENVIRONMENT), instr::kSuccess);
    int humidity = 0;
    double air = 0, m1 = 0, m2 = 0, m3 = 0, pressure = 0;
    laser->GetEnvData(humidity, air, m1, m2, m3, pressure);
    EXPECT_EQ(humidity, 45);
    EXPECT_DOUBLE_EQ(air, 20.5);
    EXPECT_DOUBLE_EQ(m2, 19.75);
    EXPECT_DOUBLE_EQ(pressure, 1013.25);
    EXPECT_EQ(box.NewCommands(),
              "GetAirTemp\nGetHumidity\nGetMatTemp(1)\nGetMatTemp(2)\nGetMatTemp(3)\nGetPressure\n");
}

TEST_F(RenDX10, FailedReadIsAFailedCaptureNotAReading) {
    box.Answer("Reading=0.25\nAirTemp=21\n");
    Ready();
    ASSERT_DOUBLE_EQ(Value(CAPTURE_ALL), 250.0);

    // The box error in GetHumidity fails the whole environment capture. Air temperature keeps the
    // 21 of the earlier capture even though the box now answers 30, so nothing from a failed read
    // is stored.
    box.Answer("GetHumidityError=3\nAirTemp=30\n");
    EXPECT_EQ(laser->Capture(CAPTURE_ENVIRONMENT), instr::kErrEnvMode);
    EXPECT_EQ(laser->GetErrorCause(), "The DX10 reported error 3 in GetHumidity.");
    int humidity = 0;
    double air = 0, m1 = 0, m2 = 0, m3 = 0, pressure = 0;
    laser->GetEnvData(humidity, air, m1, m2, m3, pressure);
    EXPECT_DOUBLE_EQ(air, 21.0);

    // A failed value read likewise keeps the earlier reading of 250, and its cause names the
    // failed member.
    box.ScriptFailure("GetLaserMeasurement");
    EXPECT_EQ(laser->Capture(CAPTURE_VALUE), instr::kErrCapture);
    EXPECT_NE(
        laser->GetErrorCause().find("Scripted failure of DX10SDKAdaptor.DX10Adaptor.GetLaserMeasurement"),
        std::string::npos);
    double value = 0;
    laser->GetValueIFM(value);
    EXPECT_DOUBLE_EQ(value, 250.0);
}

TEST_F(RenDX10, StatusBitsAndTheDatumOfABrokenBeam) {
    Ready();
    struct Case {
        const char* bits;
        enStatusIFM status;
        const char* text;
        const char* commands;
    } cases[] = {
        {"0x80", enStatusIFM(2), "LASER path error", "Datum\n"},
        {"0x10080", enStatusIFM(9), "LASER not responding", ""},
        {"0x8800", enStatusIFM(9), "LASER ML10 failed", ""},
        {"0x4800", enStatusIFM(1), "LASER Preheat", ""},
        {"0x4000", enStatusIFM(8), "LASER unstable", ""},
        {"0", STATUS_IFM_NORMAL, "LASER unstable", ""}, // the text stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        box.ClearAnswers();
        box.Answer(std::string("ML10Status=") + c.bits + "\n");
        std::string text;
        enStatusIFM status = STATUS_IFM_NORMAL;
        EXPECT_EQ(laser->GetStatusIFM(text, status), instr::kSuccess);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(box.NewCommands(), c.commands);
    }
    // A signal strength of 7 reads as 70, ten times the box's figure.
    box.Answer("SignalStrength=7\n");
    int intensity = 0;
    EXPECT_EQ(laser->GetIntensityIFM(intensity), instr::kSuccess);
    EXPECT_EQ(intensity, 70);
}

TEST_F(RenDX10, ResetsAndCoefficient) {
    Ready();
    // A full reset sends ResetDatalink, while zero and run start each send Datum. The last sleep
    // recorded on the fake clock across the three resets is 2000.
    EXPECT_EQ(laser->Reset(RESET_FULL), instr::kSuccess);
    EXPECT_EQ(laser->Reset(RESET_ZERO), instr::kSuccess);
    EXPECT_EQ(laser->Reset(RESET_RUN_START), instr::kSuccess);
    EXPECT_EQ(box.NewCommands(), "ResetDatalink\nDatum\nDatum\n");
    EXPECT_EQ(clock.Sleeps().back(), 2000u);
    EXPECT_EQ(laser->SetExpCoeff(9.5), instr::kSuccess);
    double coefficient = 0;
    EXPECT_EQ(laser->GetExpCoeff(coefficient), instr::kSuccess);
    EXPECT_DOUBLE_EQ(coefficient, 9.5);
    // SetPresetIFM sends no command, and a NaN coefficient is refused before anything is sent, so
    // the log holds only the 9.5.
    EXPECT_EQ(laser->SetPresetIFM(3.0), instr::kSuccess);
    EXPECT_EQ(laser->SetExpCoeff(std::nan("")), instr::kErrExpCoeff) << "not sent";
    EXPECT_EQ(box.NewCommands(), "ExpansionCoefficient=9.5\n");
}

TEST_F(RenDX10, ReadingsThatCannotBeRightAreFailedCaptures) {
    struct Case {
        const char* answer;
        unsigned flags;
        int result;
        const char* cause;
    } cases[] = {
        {"Reading=nan\n", CAPTURE_VALUE, instr::kErrCapture,
         "The DX10 gave a value that is not a number in GetLaserMeasurement."},
        {"Reading=-inf\n", CAPTURE_VALUE, instr::kErrCapture,
         "The DX10 gave a value that is not a number in GetLaserMeasurement."},
        {"Humidity=nan\n", CAPTURE_ENVIRONMENT, instr::kErrEnvMode,
         "The DX10 gave a value that is not a number in GetHumidity."},
        {"Humidity=1e10\n", CAPTURE_ENVIRONMENT, instr::kErrEnvMode,
         "The DX10 gave no humidity between 0 and 100 %."},
        {"Humidity=-1\n", CAPTURE_ALL, instr::kErrEnvMode, "The DX10 gave no humidity between 0 and 100 %."},
        {"AirTemp=inf\n", CAPTURE_ENVIRONMENT, instr::kErrEnvMode,
         "The DX10 gave a value that is not a number in GetAirTemp."},
        {"MatTemp2=nan\n", CAPTURE_ENVIRONMENT, instr::kErrEnvMode,
         "The DX10 gave a value that is not a number in GetMatTemp."},
        {"Pressure=nan\n", CAPTURE_ALL, instr::kErrEnvMode,
         "The DX10 gave a value that is not a number in GetPressure."},
    };
    // Every case begins from these good answers. A capture of them gives 250, humidity 40 and air
    // 21, which each failed capture must leave in place.
    const char* const kGood =
        "Reading=0.25\nAirTemp=21\nHumidity=40\nPressure=101325\nMatTemp1=20\nMatTemp2=20\n"
        "MatTemp3=20\n";
    box.Answer(kGood);
    Ready();
    ASSERT_DOUBLE_EQ(Value(CAPTURE_ALL), 250.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        box.ClearAnswers();
        box.Answer(kGood);
        box.Answer(c.answer); // the later line of a name counts
        // NaN or infinity fails with a cause naming the box member. A humidity outside 0 to 100,
        // such as 1e10 or -1, has its own cause. An environment failure returns the environment
        // error even under CAPTURE_ALL.
        EXPECT_EQ(laser->Capture(c.flags), c.result);
        EXPECT_EQ(laser->GetErrorCause(), c.cause);
        const testdev::LaserReadBack last = testdev::ReadBack(*laser);
        EXPECT_DOUBLE_EQ(last.value, 250.0);
        EXPECT_EQ(last.humidity, 40);
        EXPECT_DOUBLE_EQ(last.air, 21.0);
    }

    // Strength 11 would be 110 %, -1 is below none and 32767 is far beyond. Each is a read error
    // that leaves the caller's -7 untouched.
    for (const char* strength : {"SignalStrength=11\n", "SignalStrength=-1\n", "SignalStrength=32767\n"}) {
        SCOPED_TRACE(strength);
        box.ClearAnswers();
        box.Answer(strength);
        int intensity = -7;
        EXPECT_EQ(laser->GetIntensityIFM(intensity), instr::kErrRead);
        EXPECT_EQ(intensity, -7);
    }
}

TEST_F(RenDX10, AStatusThatCannotBeReadIsAFaultThatStopsTheStep) {
    Ready();
    // When the status cannot be read, GetStatusIFM returns its own code and sets a status other
    // than normal, a fixed text and a fixed cause.
    box.ScriptFailure("ML10Status");
    std::string text;
    enStatusIFM status = STATUS_IFM_NORMAL;
    EXPECT_EQ(laser->GetStatusIFM(text, status), instr::kErrNoStatusReply);
    EXPECT_NE(status, STATUS_IFM_NORMAL);
    EXPECT_EQ(text, "LASER status not available");
    EXPECT_EQ(laser->GetErrorCause(), "The DX10 did not report the state of the laser.");
}

// The range is held against the reading in the program's unit: 1e308 m of the box would be an
// infinity of millimetres, so it is a failed capture and the last reading stays.
TEST_F(RenDX10, AReadingOutOfRangeAfterItsConversionIsAFailedCapture) {
    box.Answer("Reading=0.25\n");
    Ready();
    ASSERT_DOUBLE_EQ(Value(), 250.0);
    for (enUnits units : {UNITS_METRIC, UNITS_INCH}) {
        SCOPED_TRACE(units);
        laser->SetUnits(units);
        box.ClearAnswers();
        // Times 1000 for millimetres, 1e308 overflows to infinity, and the inch case passes
        // through the same overflow. The cause prints the box's own value.
        box.Answer("Reading=1e308\n");
        EXPECT_EQ(laser->Capture(CAPTURE_VALUE), instr::kErrCapture);
        EXPECT_EQ(laser->GetErrorCause(), "The DX10 gave a reading of 1e+308 that is out of range.");
        double value = 0;
        laser->GetValueIFM(value);
        EXPECT_DOUBLE_EQ(value, 250.0);
    }
    // An angle of the same size needs no conversion that leaves the numbers.
    laser->SetUnits(UNITS_METRIC);
    // Angular readings are not scaled, so 1e308 stays finite and is accepted.
    laser->SetMeasurementMode(MEAS_MODE_ANGULAR);
    EXPECT_DOUBLE_EQ(Value(), 1e308);
}

} // namespace
