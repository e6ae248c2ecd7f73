/*
 * Holds one measuring step's six environment values in a fixed array, archives them in that order,
 * and does arithmetic on them. Write and Read move the values as plain doubles in array order. The
 * setters check their input, but the arithmetic operators go through Map, which works on all six
 * fields directly.
 */
#include "document/WeatherData.h"

#include "framework/core/ArchiveException.h"
#include "framework/core/ArchiveReader.h"
#include "framework/core/ArchiveWriter.h"

#include <iterator>
#include <string>

void CWeatherData::Write(fw::ArchiveWriter& ar) const {
    for (double v : m_values)
        ar.WriteDouble(v);
}

void CWeatherData::Read(fw::ArchiveReader& ar, unsigned schema) {
    // Any other schema throws before anything is read, so m_values keeps what it held before.
    if (schema != 1 && schema != fw::kUntaggedSchema)
        throw fw::ArchiveException(fw::ArchiveException::BadSchema,
                                   "CWeatherData schema " + std::to_string(schema));
    // Reads exactly as many doubles as Write emits, in the same order.
    ar.ReadDoubles(m_values, std::size(m_values));
}

void CWeatherData::SetAirHumidity(double value) {
    // A value outside 0..100 is ignored and the old humidity stays. For example, 101.5 is dropped.
    // NaN is dropped too, because both comparisons are false for it.
    if (value >= 0.0 && value <= 100.0)
        m_values[kAirHumidity] = value;
}

void CWeatherData::SetMatTemperature(unsigned index, double value) {
    if (index < kNoOfMatSensors)
        m_values[kMatTemperature0 + index] = value;
}

double CWeatherData::GetMatTemperature(unsigned index) const {
    return index < kNoOfMatSensors ? m_values[kMatTemperature0 + index] : 0.0;
}

double CWeatherData::GetAvgMatTemperature() const {
    double sum = 0.0;
    int readings = 0;
    // A sensor reading of exactly 0.0 is added to the sum but not counted. For example, readings
    // 20, 0 and 22 give 42 / 2 = 21.
    for (unsigned i = 0; i < kNoOfMatSensors; ++i) {
        sum += GetMatTemperature(i);
        if (GetMatTemperature(i) != 0.0)
            ++readings;
    }
    // When the sum is zero the result is 0.0, and no division happens.
    return sum == 0.0 ? 0.0 : sum / readings;
}

// Arithmetic works on the fields directly: a negated or summed humidity lies outside the range that
// the setter accepts.
template <class Op> CWeatherData CWeatherData::Map(Op op) const {
    CWeatherData r;
    for (int i = 0; i < kNoOfValues; ++i)
        r.m_values[i] = op(i, m_values[i]);
    return r;
}

CWeatherData CWeatherData::operator-() const {
    return Map([](int, double v) { return -v; });
}

CWeatherData CWeatherData::operator+(const CWeatherData& other) const {
    return Map([&](int i, double v) { return v + other.m_values[i]; });
}

CWeatherData CWeatherData::operator-(const CWeatherData& other) const {
    return Map([&](int i, double v) { return v - other.m_values[i]; });
}

CWeatherData CWeatherData::operator*(double factor) const {
    return Map([=](int, double v) { return v * factor; });
}

CWeatherData CWeatherData::operator/(double factor) const {
    if (factor == 0.0)
        return *this;
    return Map([=](int, double v) { return v / factor; });
}
