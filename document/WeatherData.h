#pragma once

#include "framework/core/ArchiveReader.h"
#include "framework/core/Serializable.h"

#include <bit>
#include <cstdint>
#include <cstring>

// The environment at one measuring step: air temperature (degrees Celsius), relative humidity
// (percent), air pressure (as the instrument delivers it) and up to three material temperatures.
class CWeatherData : public fw::Serializable {
public:
    static constexpr int kNoOfMatSensors = 3;

    CWeatherData() : m_values{} {}
    // The six values as an archive holds them in a record's short form (ArchiveReader::ShortForm).
    explicit CWeatherData(const uint8_t* archived) {
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(m_values, archived, sizeof m_values);
        } else {
            for (int i = 0; i < kNoOfValues; ++i)
                m_values[i] = fw::ArchiveReader::DoubleAt(archived + 8 * i);
        }
    }
    CWeatherData(const CWeatherData&) = default;
    CWeatherData& operator=(const CWeatherData&) = default;

    static constexpr const char* kClassName = "CWeatherData";
    static constexpr unsigned kSchema = 1;
    static constexpr size_t kArchivedBytes = 6 * 8;

    const char* ClassName() const override { return kClassName; }
    unsigned Schema() const override { return kSchema; }
    void Write(fw::ArchiveWriter& ar) const override;
    // Schema 1, or the untagged record of an old step.
    void Read(fw::ArchiveReader& ar, unsigned schema) override;

    void SetAirTemperature(double value) { m_values[kAirTemperature] = value; }
    void SetAirPressure(double value) { m_values[kAirPressure] = value; }
    // Only a value in 0..100 is taken.
    void SetAirHumidity(double value);
    // Sensor 0, 1 or 2; 0.0 means the sensor gave no reading.
    void SetMatTemperature(unsigned index, double value);

    double GetAirTemperature() const { return m_values[kAirTemperature]; }
    double GetAirHumidity() const { return m_values[kAirHumidity]; }
    double GetAirPressure() const { return m_values[kAirPressure]; }
    double GetMatTemperature(unsigned index) const;
    // The mean over the sensors that gave a reading.
    double GetAvgMatTemperature() const;

    CWeatherData operator-() const;
    CWeatherData operator+(const CWeatherData& other) const;
    CWeatherData operator-(const CWeatherData& other) const;
    CWeatherData operator*(double factor) const;
    // A factor of 0.0 gives an unchanged copy.
    CWeatherData operator/(double factor) const;

private:
    // The six values in file order.
    enum {
        kAirTemperature,
        kAirHumidity,
        kAirPressure,
        kMatTemperature0,
        kNoOfValues = kMatTemperature0 + kNoOfMatSensors
    };

    template <class Op> CWeatherData Map(Op op) const;

    // Set by every constructor: one made from an archive fills them without zeroing them first.
    double m_values[kNoOfValues];
};
