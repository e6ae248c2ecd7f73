#pragma once

#include <cstdint>

// The entry points of the Agilent E1735A USB laser-axis module library ("E1735A.dll") and of the
// E1736A USB environment sensor hub library ("E1736A.dll") as this program calls them.
extern "C" {

// The number of modules attached.
int32_t E1735A_ReadDeviceCount(void);
int32_t E1735A_SelectDevice(int32_t index);
int32_t E1735A_BlinkLED(void);
int32_t E1735A_ResetDevice(void);
// Parameter ids: 1 air temperature, 2 air pressure, 3 humidity, 5 material temperature, 6 expansion
// coefficient, 9 direction sense (+1.0 or -1.0). Non-zero on success.
int32_t E1735A_SetParameter(int32_t id, double value);
double E1735A_GetParameter(int32_t id);
// The current reading; not a number when there is none.
double E1735A_ReadSample(void);
// 0 to 1.
double E1735A_ReadBeamStrength(void);
// The module's last error: 0 none, 1 to 14 a fault.
int32_t E1735A_ReadLastError(void);
int32_t E1735A_SetOptics(int32_t optics);
// Five revision numbers; the first is the firmware's.
int32_t E1735A_GetAllRevisions(uint32_t* firmware, uint32_t* hardware, uint32_t* driver, uint32_t* library,
                               uint32_t* reserved);

int32_t E1736A_BlinkLED(void);
// All values of the hub; a sensor that is not attached reads as not a number. Non-zero on success.
int32_t E1736A_ReadEnvironment(double* pressure, double* airTemperature, double* humidity,
                               double* materialTemperature1, double* materialTemperature2,
                               double* materialTemperature3);
}
