#pragma once

#include "document/RecordTypes.h"
#include "document/WeatherData.h"
#include "framework/core/ArchiveReader.h"
#include "framework/core/Serializable.h"

#include <bit>
#include <cstdint>
#include <cstring>

// One measuring step of a run: the nominal CMM position, the six errors the instruments measured
// there in the machine frame, the environment at that moment, and per data type whether the sensor
// was in its calibrated range (that last part lives in memory only).
class CStepData : public fw::Serializable {
public:
    CStepData() : m_nominal{}, m_error{} {}
    CStepData(enAxisOfMeasurement axis, double nomX, double nomY, double nomZ, double tx, double ty,
              double tz, double rx, double ry, double rz, const CWeatherData& weather);
    // A new step of the data of its short form in an archive (kShortForm): the axis and the nine
    // doubles, then its environment's values.
    CStepData(const uint8_t* archived, const uint8_t* archivedWeather)
        : m_axis(enAxisOfMeasurement(fw::ArchiveReader::Int32At(archived))), m_weather(archivedWeather) {
        // The nine doubles lie in the archive as they do here: copied whole, not one by one.
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(m_nominal, archived + 4, sizeof m_nominal);
            std::memcpy(m_error, archived + 4 + sizeof m_nominal, sizeof m_error);
        } else {
            for (int i = 0; i < 3; ++i)
                m_nominal[i] = fw::ArchiveReader::DoubleAt(archived + 4 + 8 * i);
            for (int i = 0; i < kNoOfStepComponents; ++i)
                m_error[i] = fw::ArchiveReader::DoubleAt(archived + 28 + 8 * i);
        }
    }
    CStepData(const CStepData&) = default;
    CStepData& operator=(const CStepData&) = default;

    // A later step of an archive, tagged and with its tagged environment, as the writer puts down
    // all but the first of a run.
    static constexpr const char* kClassName = "CStepData";
    static constexpr unsigned kSchema = 2;
    static constexpr fw::ArchiveReader::ShortForm kShortForm{kClassName,
                                                             kSchema,
                                                             4 + 9 * 8,
                                                             CWeatherData::kClassName,
                                                             CWeatherData::kSchema,
                                                             CWeatherData::kArchivedBytes};

    const char* ClassName() const override { return kClassName; }
    unsigned Schema() const override { return kSchema; }
    void Write(fw::ArchiveWriter& ar) const override;
    // Schema 2 with a tagged environment, or the untagged step of an old axis record with the
    // environment inline. Range flags are not stored and stay as they were.
    void Read(fw::ArchiveReader& ar, unsigned schema) override;

    // Axis none, nominal and errors 0.0; environment and range flags stay.
    void Empty();

    // Data type 0..5 of the step's axis, mapped onto its machine-frame component; with axis none
    // only the range flag is stored, and GetData gives 0.0.
    void SetData(int type, double value, int rangeFlag);
    // Inline, as the graphs and the error map read them for every step.
    double GetData(int type) const {
        const int c = ComponentOf(m_axis, type);
        return c >= 0 ? m_error[c] : 0.0;
    }
    // The nominal coordinate along the step's own axis; 0.0 for axis none.
    double GetNominal() const { return m_axis >= AOM_X && m_axis <= AOM_Z ? m_nominal[m_axis] : 0.0; }
    // True when the mask selects at least one data type and every selected one is in range.
    bool IsRangeValid(unsigned mask) const;

    enAxisOfMeasurement GetAOM() const { return m_axis; }
    void SetAOM(enAxisOfMeasurement axis) { m_axis = axis; }
    double GetNominalX() const { return m_nominal[0]; }
    double GetNominalY() const { return m_nominal[1]; }
    double GetNominalZ() const { return m_nominal[2]; }
    void SetNominal(double x, double y, double z);
    // A machine-frame component (enStepComponent); 0.0 / ignored for another index.
    double GetError(int component) const;
    void SetError(int component, double value);
    const CWeatherData& GetWeatherData() const { return m_weather; }
    void SetWeatherData(const CWeatherData& weather) { m_weather = weather; }
    int GetRangeFlag(int type) const;

    // Axis, nominal and errors, exactly; environment and range flags take no part.
    bool operator==(const CStepData& other) const;
    bool operator!=(const CStepData& other) const { return !(*this == other); }

    // A step of axis none first takes the other's axis; the errors change only when the axes agree.
    CStepData& operator+=(const CStepData& other);
    CStepData& operator-=(const CStepData& other);
    CStepData& operator*=(double factor);
    // A factor of 0.0 leaves the step unchanged.
    CStepData& operator/=(double factor);

    // New steps with the left operand's nominal and environment and range flags 0; the axis is the
    // left operand's, or the right one's when the left has none.
    CStepData operator+(const CStepData& other) const;
    CStepData operator-(const CStepData& other) const;
    CStepData operator-() const;
    CStepData operator*(double factor) const;
    CStepData operator*(const CStepData& other) const;
    // A factor of 0.0 gives an unchanged copy, range flags included.
    CStepData operator/(double factor) const;

protected:
    // The machine-frame component that holds data type t of a step along X, Y or Z: the
    // straightnesses of Y and Z lie across the axis, and pitch and yaw turn about the axes that
    // cross it. -1 for axis none or a type outside 0..5.
    static int ComponentOf(enAxisOfMeasurement axis, int type) {
        static constexpr int kComponent[3][kNoOfDataTypes] = {
            {SC_TX, SC_TY, SC_TZ, SC_RX, SC_RY, SC_RZ}, // X
            {SC_TY, SC_TX, SC_TZ, SC_RY, SC_RX, SC_RZ}, // Y
            {SC_TZ, SC_TX, SC_TY, SC_RZ, SC_RX, SC_RY}, // Z
        };
        if (axis < AOM_X || axis > AOM_Z || type < 0 || type >= kNoOfDataTypes)
            return -1;
        return kComponent[axis][type];
    }

    CStepData& Accumulate(const CStepData& other, double sign);
    template <class Op> CStepData Derived(enAxisOfMeasurement axis, Op op) const;

    enAxisOfMeasurement m_axis = AOM_NONE;
    // Flags as the instruments give them (0 or 1), kept small beside the axis: a document holds
    // hundreds of thousands of steps.
    int16_t m_rangeFlag[kNoOfDataTypes] = {};
    // Set by every constructor: one made from an archive fills them without zeroing them first.
    double m_nominal[3];
    double m_error[kNoOfStepComponents];
    CWeatherData m_weather;
};
