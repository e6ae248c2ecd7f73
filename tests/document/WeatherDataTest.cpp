/*
 * Checks CWeatherData's range rules in its setters, its average over the three material sensors,
 * its value-by-value operators and its archive round trip. Weather builds a record from six values
 * in setter order, and ExpectValues compares all six getters exactly, so every test states a whole
 * record. The archive tests compare the written bytes with a Builder and read them back through
 * DocumentClasses.
 */
#include "document/WeatherData.h"
#include "document/DocumentClasses.h"
#include "framework/core/ArchiveReader.h"
#include "framework/core/ArchiveWriter.h"
#include "tests/document/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cmath>

using archive_bytes::Builder;
using archive_bytes::ReadFailure;

namespace {

CWeatherData Weather(double air, double hum, double press, double m0, double m1, double m2) {
    CWeatherData w;
    w.SetAirTemperature(air);
    w.SetAirHumidity(hum);
    w.SetAirPressure(press);
    w.SetMatTemperature(0, m0);
    w.SetMatTemperature(1, m1);
    w.SetMatTemperature(2, m2);
    return w;
}

void ExpectValues(const CWeatherData& w, double air, double hum, double press, double m0, double m1,
                  double m2) {
    EXPECT_EQ(w.GetAirTemperature(), air);
    EXPECT_EQ(w.GetAirHumidity(), hum);
    EXPECT_EQ(w.GetAirPressure(), press);
    EXPECT_EQ(w.GetMatTemperature(0), m0);
    EXPECT_EQ(w.GetMatTemperature(1), m1);
    EXPECT_EQ(w.GetMatTemperature(2), m2);
}

} // namespace

// Each case stores 45 first, so a refused value shows as an unchanged 45: the bounds 0 and 100 are
// kept, while 100.5, -1 and NaN leave 45 in place.
TEST(WeatherData, HumidityOutsideZeroToHundredIsRefused) {
    const struct {
        double value;
        double stored;
    } cases[] = {
        {0.0, 0.0}, {100.0, 100.0}, {100.5, 45.0}, {-1.0, 45.0}, {std::nan(""), 45.0},
    };
    for (const auto& c : cases) {
        CWeatherData w;
        w.SetAirHumidity(45.0);
        w.SetAirHumidity(c.value);
        EXPECT_EQ(w.GetAirHumidity(), c.stored) << c.value;
    }
}

// Index 3 lies past the three sensors: setting it changes none of the six values, and reading it
// gives 0.
TEST(WeatherData, MaterialSensorIndexBeyondTwoIsIgnored) {
    CWeatherData w = Weather(20, 50, 1013, 1, 2, 3);
    w.SetMatTemperature(3, 99.0);
    ExpectValues(w, 20, 50, 1013, 1, 2, 3);
    EXPECT_EQ(w.GetMatTemperature(3), 0.0);
}

// A zero reading counts as no reading. 20 and 22 with a zero between them average to 21, not 14; a
// lone 19.5 gives 19.5; all zeros give 0.
TEST(WeatherData, AverageMaterialTemperatureCountsOnlySensorsWithReadings) {
    EXPECT_EQ(Weather(0, 0, 0, 20.0, 0.0, 22.0).GetAvgMatTemperature(), 21.0);
    EXPECT_EQ(Weather(0, 0, 0, 0.0, 19.5, 0.0).GetAvgMatTemperature(), 19.5);
    EXPECT_EQ(Weather(0, 0, 0, 0.0, 0.0, 0.0).GetAvgMatTemperature(), 0.0);
}

TEST(WeatherData, ArithmeticWorksValueByValueAndLeavesOperandsAlone) {
    const CWeatherData a = Weather(20, 50, 1000, 1, 2, 3);
    const CWeatherData b = Weather(2, 10, 10, 0.5, 0.25, 4);
    ExpectValues(a + b, 22, 60, 1010, 1.5, 2.25, 7);
    ExpectValues(a - b, 18, 40, 990, 0.5, 1.75, -1);
    // The humidity leaves 0..100 through arithmetic; it is not clipped by the setter's rule.
    ExpectValues(-a, -20, -50, -1000, -1, -2, -3);
    ExpectValues(a * 3.0, 60, 150, 3000, 3, 6, 9);
    ExpectValues(a / 4.0, 5, 12.5, 250, 0.25, 0.5, 0.75);
    // Division by zero returns the left operand's values unchanged.
    ExpectValues(a / 0.0, 20, 50, 1000, 1, 2, 3);
    // After all the operators, a still holds the values it was built with.
    ExpectValues(a, 20, 50, 1000, 1, 2, 3);
}

TEST(WeatherData, TaggedRecordBytesAndReadBack) {
    const CWeatherData w = Weather(20.5, 45, 1013.25, 19.0, 0.0, 21.0);
    fw::ArchiveWriter ar;
    ar.WriteObject(&w);
    // The expected bytes are a new-class record naming CWeatherData with schema 1, followed by the
    // six doubles in setter order.
    const Builder expected = Builder().NewClass("CWeatherData", 1).F64s({20.5, 45, 1013.25, 19.0, 0.0, 21.0});
    EXPECT_EQ(ar.Bytes(), expected.bytes());

    fw::ArchiveReader in(ar.Bytes(), DocumentClasses());
    auto back = in.ReadObjectAs<CWeatherData>();
    ASSERT_TRUE(back);
    ExpectValues(*back, 20.5, 45, 1013.25, 19.0, 0.0, 21.0);
    // AtEnd confirms that the reader used every byte, so nothing follows the six doubles.
    EXPECT_TRUE(in.AtEnd());
}

TEST(WeatherData, UntaggedRecordReadsInlineAndOtherSchemasFail) {
    const Builder inline6 = Builder().F64s({1, 2, 3, 4, 5, 6});
    fw::ArchiveReader in(inline6.bytes(), DocumentClasses());
    CWeatherData w;
    // With kUntaggedSchema the six doubles are read inline, with no class header before them.
    w.Read(in, fw::kUntaggedSchema);
    ExpectValues(w, 1, 2, 3, 4, 5, 6);

    const Builder schema2 = Builder().NewClass("CWeatherData", 2).F64s({1, 2, 3, 4, 5, 6});
    // A stream that declares schema 2 is refused with BadSchema as soon as the reader meets the
    // class record.
    EXPECT_EQ(ReadFailure([&] {
                  fw::ArchiveReader r(schema2.bytes(), DocumentClasses());
                  r.ReadObject();
              }),
              fw::ArchiveException::BadSchema);
    fw::ArchiveReader direct(inline6.bytes(), DocumentClasses());
    // Passing schema 0 to Read directly is refused too, even over the same inline bytes that read
    // under kUntaggedSchema.
    EXPECT_EQ(ReadFailure([&] { w.Read(direct, 0); }), fw::ArchiveException::BadSchema);
}
