// The simulated E1736A USB environment sensor hub library: air pressure, air temperature, humidity
// and three material temperatures, a sensor that is not attached reading as not a number.

#include "instruments/sendaro/E1735AFunctions.h"
#include "standins/devicelibcommon/DeviceStandin.h"

#define STANDIN_EXPORT extern "C" __attribute__((visibility("default")))

DeviceStandin& Standin() {
    static DeviceStandin standin;
    return standin;
}

DEVICE_STANDIN_CONTROL_ENTRY_POINTS

STANDIN_EXPORT int32_t E1736A_BlinkLED(void) {
    return Standin().Call("E1736A_BlinkLED", "", 1);
}

// Result default 1 (success); readings "pressure" (1013.25), "airtemp" (20.5), "humidity" (45.5),
// "mattemp1".."mattemp3" (20.25), each "nan" for a sensor that is not attached.
STANDIN_EXPORT int32_t E1736A_ReadEnvironment(double* pressure, double* airTemperature, double* humidity,
                                              double* materialTemperature1, double* materialTemperature2,
                                              double* materialTemperature3) {
    const int32_t rc = Standin().Call("E1736A_ReadEnvironment", "", 1);
    if (rc == 0)
        return rc;
    struct Out {
        double* target;
        const char* name;
        double fallback;
    } outs[] = {{pressure, "pressure", 1013.25},
                {airTemperature, "airtemp", 20.5},
                {humidity, "humidity", 45.5},
                {materialTemperature1, "mattemp1", 20.25},
                {materialTemperature2, "mattemp2", 20.25},
                {materialTemperature3, "mattemp3", 20.25}};
    for (const Out& o : outs)
        if (o.target)
            *o.target = Standin().Reading(o.name, o.fallback);
    return rc;
}
