#pragma once

#include "framework/core/Serializable.h"

// The environment at one measuring step: air temperature (degrees Celsius), relative humidity
// (percent), air pressure (as the instrument delivers it) and up to three material temperatures.
class CWeatherData : public fw::Serializable {
public:
    static constexpr int kNoOfMatSensors = 3;

    CWeatherData() = default;
    CWeatherData(const CWeatherData&) = default;
    CWeatherData& operator=(const CWeatherData&) = default;

    const char* ClassName() const override { return "CWeatherData"; }
    unsigned Schema() const override { return 1; }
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

    double m_values[kNoOfValues] = {};
};
