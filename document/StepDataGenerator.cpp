/*
 * Fills a step from one reading of the 6-D laser. Generate checks which laser it was given, zeroes
 * the nominal and the errors, and asks the laser to capture. Populate then fetches the
 * environment, the interferometer value and the five sensors. It writes the environment, collects
 * each status or range problem into m_error and a result code, and picks a table of sources by
 * axis, alignment and sense. Through SetData, that table puts each signed reading and its range
 * flag into the step. The nominal stays 0.0.
 */
#include "document/StepDataGenerator.h"

#include "instruments/Laser6D.h"
#include "instruments/ResultCodes.h"

#include <string>

namespace {

// One reading of the 6-D laser: a value and whether its sensor was in range.
struct Reading {
    double value = 0.0;
    // A reading counts as in range until a check clears it, and this value becomes the step's
    // range flag through SetData.
    int inRange = 1;
};

// What Generate gives when the laser gave no usable reading.
constexpr int kReadFailed = -10;
// The laser's own cause is appended after this heading.
const std::string kReadFailedText = "Problem reading 6-D LASER.\n\n";

// Where each error kind of a step comes from: the reading and its sign.
struct Source {
    const Reading* reading;
    double sign;
};

} // namespace

// m_axis belongs to the base class, so it cannot sit in this initialiser list. Built this way,
// m_laser6D stays null, and Generate answers -20.
CStepDataGenerator::CStepDataGenerator(enAxisOfMeasurement axis, enAxisOfAlignment alignment,
                                       enAxisDirectionSense sense, CLaser1D* laser, unsigned captureFlags)
    : m_captureFlags(captureFlags), m_alignment(alignment), m_sense(sense), m_laser1D(laser) {
    m_axis = axis;
}

CStepDataGenerator::CStepDataGenerator(enAxisOfMeasurement axis, enAxisOfAlignment alignment,
                                       enAxisDirectionSense sense, CLaser6D* laser, unsigned captureFlags)
    : m_captureFlags(captureFlags), m_alignment(alignment), m_sense(sense), m_laser6D(laser) {
    m_axis = axis;
}

int CStepDataGenerator::Generate() {
    // The error text is cleared first, so a success leaves it empty.
    m_error.clear();
    if (m_laser1D) {
        m_error = "1D Lasers not implemented.";
        return -20;
    }
    if (!m_laser6D) {
        m_error = "No LASER object defined.";
        return -12;
    }
    // Zeroing before the capture means a failed reading leaves zero nominal and errors. Axis,
    // environment and range flags stay as they were.
    SetNominal(0.0, 0.0, 0.0);
    for (int c = 0; c < kNoOfStepComponents; ++c)
        SetError(c, 0.0);

    if (m_laser6D->Capture(m_captureFlags) != instr::kSuccess) {
        m_error = kReadFailedText + m_laser6D->GetErrorCause();
        return kReadFailed;
    }
    const int code = Populate();
    // The heading goes only before range and status texts (-1 to -7). A read failure already
    // starts with its own heading.
    if (code != 0 && code != kReadFailed)
        m_error.insert(0, "Sensor Error Conditions reportet:\n\n");
    return code;
}

int CStepDataGenerator::Populate() {
    CLaser6D& laser = *m_laser6D;

    int humidity = 0;
    double air = 0.0, mat1 = 0.0, mat2 = 0.0, mat3 = 0.0, pressure = 0.0;
    Reading linear;
    struct Sensor {
        enSensorType type;
        const char* name;
        int code;
        Reading reading;
        int range = SENSOR_IN_RANGE;
    };
    // The codes -2 to -6 follow the sensor order XX, YY, A, B, C.
    Sensor sensors[] = {
        {SENSOR_XX, "XX", -2, {}}, {SENSOR_YY, "YY", -3, {}}, {SENSOR_A, "A", -4, {}},
        {SENSOR_B, "B", -5, {}},   {SENSOR_C, "C", -6, {}},
    };
    // A value the laser cannot hand out (one that is no number, a signal or humidity outside its
    // range) makes the reading a failed one: nothing of it goes into the step.
    bool read = laser.GetEnvData(humidity, air, mat1, mat2, mat3, pressure) == instr::kSuccess &&
                laser.GetValueIFM(linear.value) == instr::kSuccess;
    // Through "read &&", the laser is asked for no more sensors after the first failed call.
    for (Sensor& s : sensors) {
        tagSENSOR reading;
        read = read && laser.GetSensor(s.type, reading) == instr::kSuccess;
        s.reading.value = double(reading.value);
        s.range = reading.range;
    }
    if (!read) {
        m_error = kReadFailedText + laser.GetErrorCause();
        return kReadFailed;
    }

    m_weather.SetAirHumidity(double(humidity));
    m_weather.SetAirTemperature(air);
    m_weather.SetMatTemperature(0, mat1);
    m_weather.SetMatTemperature(1, mat2);
    m_weather.SetMatTemperature(2, mat3);
    m_weather.SetAirPressure(pressure);

    int code = 0;
    std::string text;
    enStatusIFM status = STATUS_IFM_NORMAL;
    laser.GetStatusIFM(text, status);
    // An invalid interferometer status makes the whole reading unusable; no range check after it
    // may turn the result into one the callers accept.
    const bool invalidStatus = status != STATUS_IFM_NORMAL;
    if (invalidStatus) {
        m_error += "   -> " + text + "\n";
        linear.inRange = 0;
    }
    enSensorRange range = SENSOR_IN_RANGE;
    laser.GetRangeIFM(range);
    if (range != SENSOR_IN_RANGE) {
        m_error += "   -> LASER out of calibrated range\n";
        linear.inRange = 0;
        code = -1;
    }
    // Every sensor out of range adds a line, but the code ends as that of the last one in order.
    // Example: XX and B out of range gives -5, which also replaces a -1 from the laser.
    for (Sensor& s : sensors) {
        if (s.range != SENSOR_IN_RANGE) {
            m_error += std::string("   -> ") + s.name + " sensor out of calibrated range\n";
            s.reading.inRange = 0;
            code = s.code;
        }
    }
    // Set after the range loop, so -7 wins over every range code.
    if (invalidStatus)
        code = -7;

    const Reading& xx = sensors[0].reading;
    const Reading& yy = sensors[1].reading;
    const Reading& a = sensors[2].reading;
    const Reading& b = sensors[3].reading;
    const Reading& c = sensors[4].reading;

    // Linear, horizontal and vertical straightness, roll, pitch, yaw.
    const Source* sources = nullptr;
    // Entry t of each table gives the reading and sign for data type t. Example: in the negative X
    // sense, a linear reading of 0.012 gives a linear error of -0.012, while xx enters with a plus
    // sign.
    const Source xPositive[] = {{&linear, 1}, {&xx, -1}, {&yy, 1}, {&c, -1}, {&b, 1}, {&a, -1}};
    const Source xNegative[] = {{&linear, -1}, {&xx, 1}, {&yy, 1}, {&c, 1}, {&b, -1}, {&a, -1}};
    const Source yPositive[] = {{&linear, 1}, {&xx, 1}, {&yy, 1}, {&c, -1}, {&b, -1}, {&a, -1}};
    const Source yNegative[] = {{&linear, -1}, {&xx, -1}, {&yy, 1}, {&c, 1}, {&b, 1}, {&a, -1}};
    const Source zAlignedX[] = {{&linear, 1}, {&yy, 1}, {&xx, 1}, {&c, 1}, {&a, -1}, {&b, -1}};
    const Source zAlignedYPositive[] = {{&linear, 1}, {&xx, 1}, {&yy, -1}, {&c, -1}, {&b, -1}, {&a, 1}};
    const Source zAlignedYNegative[] = {{&linear, 1}, {&xx, -1}, {&yy, 1}, {&c, -1}, {&b, 1}, {&a, -1}};
    switch (m_axis) {
    case AOM_X:
        // A sense other than positive or negative leaves sources null. For Z aligned on X, the
        // sense is not looked at.
        sources = m_sense == ADS_POSITIVE ? xPositive : m_sense == ADS_NEGATIVE ? xNegative : nullptr;
        break;
    case AOM_Y:
        sources = m_sense == ADS_POSITIVE ? yPositive : m_sense == ADS_NEGATIVE ? yNegative : nullptr;
        break;
    case AOM_Z:
        if (m_alignment == AOA_X)
            sources = zAlignedX;
        else if (m_alignment == AOA_Y)
            sources = m_sense == ADS_POSITIVE   ? zAlignedYPositive
                      : m_sense == ADS_NEGATIVE ? zAlignedYNegative
                                                : nullptr;
        break;
    default:
        break;
    }
    // With no table, no SetData runs: the errors stay 0.0, the range flags keep their old values,
    // and the code is still returned.
    if (sources)
        for (int t = 0; t < kNoOfDataTypes; ++t)
            SetData(t, sources[t].sign * sources[t].reading->value, sources[t].reading->inRange);
    return code;
}
