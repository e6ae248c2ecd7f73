/*
 * Tests how the step data generator turns one 6-D laser reading into step errors. The scripted
 * laser lets each test set the distance, the sensor values and ranges, the status, the capture
 * result and a getter that fails. Generate captures with the given flags, maps the sensors onto
 * linear, straightness, roll, pitch and yaw by axis, alignment and direction sense, flags sensors
 * out of range, and returns a negative code with an error text when a check or a reading fails.
 */
#include "document/StepDataGenerator.h"
#include "instruments/Laser6D.h"
#include "instruments/ResultCodes.h"
#include "tests/instruments/TestDevices.h"

#include <gtest/gtest.h>

namespace {

// A 6-D laser whose one reading is set by the test.
class ScriptedLaser6D : public testdev::StubLaser<CLaser6D> {
public:
    double distance = 0.5;
    // Indexed by sensor type; the values are distinct powers of two, exact in both float and
    // double, so each expected error can be compared exactly and a wrong sensor or sign shows.
    tagSENSOR sensors[7] = {{0.0625f, 100, 0}, {0.03125f, 100, 0}, {0.015625f, 100, 0}, {0.25f, 100, 0},
                            {0.125f, 100, 0},  {0.0f, 100, 0},     {0.0f, 100, 0}};
    enStatusIFM status = STATUS_IFM_NORMAL;
    enSensorRange range = SENSOR_IN_RANGE;
    int captureResult = instr::kSuccess;
    unsigned lastFlags = 0;

    // Records the flags it was called with so tests can check they were passed on; a failing
    // result leaves the cause that the generator quotes.
    int Capture(unsigned flags) override {
        lastFlags = flags;
        if (captureResult != instr::kSuccess)
            m_errorCause = "Beam interrupted";
        return captureResult;
    }
    // A getter that gives no value: 0 none, 1 the environment, 2 the distance, 3 a sensor.
    int failingGetter = 0;

    int GetEnvData(int& humidity, double& air, double& m1, double& m2, double& m3,
                   double& pressure) override {
        if (failingGetter == 1)
            return Refuse("Humidity outside 0 to 100 %");
        humidity = 45;
        air = 20.5;
        m1 = 19.5;
        m2 = 19.75;
        m3 = 0.0;
        pressure = 1013.25;
        return instr::kSuccess;
    }
    int GetValueIFM(double& value) override {
        if (failingGetter == 2)
            return Refuse("Distance is no number");
        value = distance;
        return instr::kSuccess;
    }
    int GetSensor(enSensorType type, tagSENSOR& reading) override {
        // Types outside 0 to 6 are refused before the array is indexed.
        if (type < 0 || type > 6)
            return instr::kErrArgument;
        if (failingGetter == 3 && type == SENSOR_B)
            return Refuse("Signal below 0 %");
        reading = sensors[type];
        return instr::kSuccess;
    }
    int GetStatusIFM(std::string& text, enStatusIFM& s) override {
        text = "LASER path error";
        s = status;
        return instr::kSuccess;
    }
    int GetRangeIFM(enSensorRange& r) override {
        r = range;
        return instr::kSuccess;
    }

    int StartRecTask(unsigned, unsigned) override { return instr::kSuccess; }
    enTaskStatus RecTaskStatus() override { return TASK_STATUS_COMPLETE; }
    int SetSlidWndSize(unsigned) override { return instr::kSuccess; }

private:
    // Sets the cause text the generator shows, and returns the read error code.
    int Refuse(const char* cause) {
        m_errorCause = cause;
        return instr::kErrRead;
    }
};

// The errors of a step by data type: linear, horizontal and vertical straightness, roll, pitch, yaw.
std::array<double, 6> Errors(const CStepData& step) {
    // Uses the six data types in order 0 to 5, matching the table rows.
    std::array<double, 6> e{};
    for (int t = 0; t < 6; ++t)
        e[size_t(t)] = step.GetData(t);
    return e;
}

// Readings: L 0.5, XX 0.25, YY 0.125, A 0.0625, B 0.03125, C 0.015625.
constexpr double L = 0.5, XX = 0.25, YY = 0.125, A = 0.0625, B = 0.03125, C = 0.015625;

} // namespace

TEST(StepDataGenerator, SensorsMapOntoTheStepByAxisAlignmentAndSense) {
    struct Case {
        enAxisOfMeasurement axis;
        enAxisOfAlignment alignment;
        enAxisDirectionSense sense;
        std::array<double, 6> errors;
    };
    // A negative sense flips the signs of linear, horizontal straightness, roll and pitch on X and
    // Y; on Z aligned with X both senses give the same step; an unset sense, or an axis aligned
    // with itself, leaves every error at 0.
    const Case cases[] = {
        {AOM_X, AOA_Y, ADS_POSITIVE, {L, -XX, YY, -C, B, -A}},
        {AOM_X, AOA_Y, ADS_NEGATIVE, {-L, XX, YY, C, -B, -A}},
        {AOM_Y, AOA_X, ADS_POSITIVE, {L, XX, YY, -C, -B, -A}},
        {AOM_Y, AOA_X, ADS_NEGATIVE, {-L, -XX, YY, C, B, -A}},
        {AOM_Z, AOA_X, ADS_POSITIVE, {L, YY, XX, C, -A, -B}},
        {AOM_Z, AOA_X, ADS_NEGATIVE, {L, YY, XX, C, -A, -B}},
        {AOM_Z, AOA_Y, ADS_POSITIVE, {L, XX, -YY, -C, -B, A}},
        {AOM_Z, AOA_Y, ADS_NEGATIVE, {L, -XX, YY, -C, B, -A}},
        {AOM_X, AOA_Y, ADS_UNSET, {0, 0, 0, 0, 0, 0}},
        {AOM_Z, AOA_Z, ADS_POSITIVE, {0, 0, 0, 0, 0, 0}},
        {AOM_Z, AOA_Y, ADS_UNSET, {0, 0, 0, 0, 0, 0}},
    };
    // One laser serves every case, since the generators only read from it.
    ScriptedLaser6D laser;
    for (const Case& c : cases) {
        CStepDataGenerator generator(c.axis, c.alignment, c.sense, &laser, CAPTURE_ALL);
        ASSERT_EQ(generator.Generate(), 0);
        EXPECT_EQ(laser.lastFlags, unsigned(CAPTURE_ALL));
        EXPECT_EQ(generator.GetError(), "");
        const CStepData step = generator.GetData();
        EXPECT_EQ(Errors(step), c.errors)
            << "axis " << c.axis << " alignment " << c.alignment << " sense " << c.sense;
    }

    // The axis none stores nothing either.
    CStepDataGenerator none(AOM_NONE, AOA_NONE, ADS_UNSET, &laser, CAPTURE_ALL);
    EXPECT_EQ(none.Generate(), 0);
    for (int t = 0; t < kNoOfStepComponents; ++t)
        EXPECT_EQ(none.GetError(t), 0.0);
}

TEST(StepDataGenerator, StepTakesTheEnvironmentAndRangeFlags) {
    ScriptedLaser6D laser;
    CStepDataGenerator generator(AOM_X, AOA_Y, ADS_POSITIVE, &laser, CAPTURE_RECORD);
    ASSERT_EQ(generator.Generate(), 0);
    // The capture flags reach the laser unchanged, and a clean reading marks every data type in
    // range.
    EXPECT_EQ(laser.lastFlags, unsigned(CAPTURE_RECORD));
    const CStepData step = generator.GetData();
    EXPECT_TRUE(step.IsRangeValid(DTB_ALL));
    EXPECT_EQ(step.GetWeatherData().GetAirHumidity(), 45.0);
    EXPECT_EQ(step.GetWeatherData().GetAirTemperature(), 20.5);
    EXPECT_EQ(step.GetWeatherData().GetMatTemperature(1), 19.75);
    // The average material temperature uses only the first two temperatures, 19.5 and 19.75, not
    // the third, which is 0.
    EXPECT_EQ(step.GetWeatherData().GetAvgMatTemperature(), (19.5 + 19.75) / 2);
    EXPECT_EQ(step.GetWeatherData().GetAirPressure(), 1013.25);
}

TEST(StepDataGenerator, SensorsOutOfRangeAreListedAndFlagged) {
    ScriptedLaser6D laser;
    laser.sensors[SENSOR_XX].range = SENSOR_OUT_OF_RANGE;
    laser.sensors[SENSOR_C].range = SENSOR_NO_SIGNAL;
    CStepDataGenerator generator(AOM_X, AOA_Y, ADS_POSITIVE, &laser, CAPTURE_ALL);
    // Both failing sensors are listed as out of calibrated range even though C reports no signal,
    // and each clears the range flag of the data type it feeds.
    EXPECT_EQ(generator.Generate(), -6);
    EXPECT_EQ(generator.GetError(),
              "Sensor Error Conditions reportet:\n\n   -> XX sensor out of calibrated range\n"
              "   -> C sensor out of calibrated range\n");
    const CStepData step = generator.GetData();
    // On axis X the horizontal straightness comes from XX and roll from C.
    EXPECT_EQ(step.GetRangeFlag(DT_HOR_STRAIGHTNESS), 0);
    EXPECT_EQ(step.GetRangeFlag(DT_ROLL), 0);
    EXPECT_EQ(step.GetRangeFlag(DT_LINEAR), 1);
    EXPECT_FALSE(step.IsRangeValid(DTB_ALL));
    EXPECT_TRUE(step.IsRangeValid(DTB_LINEAR | DTB_VER_STRAIGHTNESS | DTB_PITCH | DTB_YAW));
    // The step keeps every value even though Generate returned -6.
    EXPECT_EQ(Errors(step), (std::array<double, 6>{L, -XX, YY, -C, B, -A}))
        << "the step is filled all the same";

    // The flags follow the sensor that gave the value: on Z aligned with X, XX is the vertical straightness.
    CStepDataGenerator z(AOM_Z, AOA_X, ADS_POSITIVE, &laser, CAPTURE_ALL);
    EXPECT_EQ(z.Generate(), -6);
    EXPECT_EQ(z.GetData().GetRangeFlag(DT_VER_STRAIGHTNESS), 0);
    EXPECT_EQ(z.GetData().GetRangeFlag(DT_HOR_STRAIGHTNESS), 1);
}

TEST(StepDataGenerator, InvalidStatusIsNeverHiddenByARangeCheck) {
    ScriptedLaser6D laser;
    laser.status = STATUS_IFM_BEAM_PATH;
    laser.range = SENSOR_OUT_OF_RANGE;
    laser.sensors[SENSOR_B].range = SENSOR_OUT_OF_RANGE;
    CStepDataGenerator generator(AOM_Y, AOA_X, ADS_POSITIVE, &laser, CAPTURE_ALL);
    // A bad status is listed first, ahead of the laser range and sensor problems, and gives its
    // own code instead of the range code.
    EXPECT_EQ(generator.Generate(), -7);
    EXPECT_EQ(generator.GetError(),
              "Sensor Error Conditions reportet:\n\n   -> LASER path error\n"
              "   -> LASER out of calibrated range\n   -> B sensor out of calibrated range\n");
    EXPECT_EQ(generator.GetData().GetRangeFlag(DT_LINEAR), 0);

    laser.status = STATUS_IFM_NORMAL;
    laser.sensors[SENSOR_B].range = SENSOR_IN_RANGE;
    // The same generator can run again; with only the laser range out, the code is -1 and only
    // that line is listed.
    EXPECT_EQ(generator.Generate(), -1);
    EXPECT_EQ(generator.GetError(),
              "Sensor Error Conditions reportet:\n\n   -> LASER out of calibrated range\n");
}

TEST(StepDataGenerator, FailuresBeforeTheStepIsFilled) {
    ScriptedLaser6D laser;
    CStepDataGenerator filled(AOM_X, AOA_Y, ADS_POSITIVE, &laser, CAPTURE_ALL);
    ASSERT_EQ(filled.Generate(), 0);
    laser.captureResult = instr::kErrCapture;
    // When a capture fails, the step is cleared rather than left with the previous reading, and
    // the laser's cause follows the fixed text.
    EXPECT_EQ(filled.Generate(), -10);
    EXPECT_EQ(filled.GetError(), "Problem reading 6-D LASER.\n\nBeam interrupted");
    EXPECT_EQ(Errors(filled.GetData()), (std::array<double, 6>{})) << "the old reading is not kept";

    CStepDataGenerator empty;
    // A generator built without a laser refuses with its own code and text.
    EXPECT_EQ(empty.Generate(), -12);
    EXPECT_EQ(empty.GetError(), "No LASER object defined.");

    testdev::ScriptedLaser1D laser1d;
    CStepDataGenerator oneD(AOM_X, AOA_Y, ADS_POSITIVE, &laser1d, CAPTURE_ALL);
    // A 1-D laser is refused before any capture.
    EXPECT_EQ(oneD.Generate(), -20);
    EXPECT_EQ(oneD.GetError(), "1D Lasers not implemented.");
}

TEST(StepDataGenerator, AReadingWithAValueTheLaserCannotGiveIsAFailedReading) {
    const std::pair<int, const char*> cases[] = {
        {1, "Humidity outside 0 to 100 %"}, {2, "Distance is no number"}, {3, "Signal below 0 %"}};
    for (const auto& [getter, cause] : cases) {
        SCOPED_TRACE(cause);
        ScriptedLaser6D laser;
        CStepDataGenerator generator(AOM_X, AOA_Y, ADS_POSITIVE, &laser, CAPTURE_ALL);
        // The first Generate fills the step, so the cleared data below shows that a failed getter
        // discards the earlier values.
        ASSERT_EQ(generator.Generate(), 0);
        laser.failingGetter = getter;
        EXPECT_EQ(generator.Generate(), -10);
        EXPECT_EQ(generator.GetError(), std::string("Problem reading 6-D LASER.\n\n") + cause);
        EXPECT_EQ(Errors(generator.GetData()), (std::array<double, 6>{}));
    }
}
