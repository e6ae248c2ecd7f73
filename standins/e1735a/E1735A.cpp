// The simulated E1735A USB laser-axis module library: one module (or as many as scripted) with its
// parameters, readings, beam strength and last error, every call logged.

#include "instruments/sendaro/E1735AFunctions.h"
#include "standins/devicelibcommon/DeviceStandin.h"

#include "framework/core/Format.h"

#define STANDIN_EXPORT extern "C" __attribute__((visibility("default")))

using S = DeviceStandin;

DeviceStandin& Standin() {
    static DeviceStandin standin;
    return standin;
}

DEVICE_STANDIN_CONTROL_ENTRY_POINTS

// Reading "count": the modules attached (default 1).
STANDIN_EXPORT int32_t E1735A_ReadDeviceCount(void) {
    Standin().Note("E1735A_ReadDeviceCount", "");
    return int32_t(Standin().Reading("count", 1));
}

STANDIN_EXPORT int32_t E1735A_SelectDevice(int32_t index) {
    return Standin().Call("E1735A_SelectDevice", S::Args(index), 1);
}

STANDIN_EXPORT int32_t E1735A_BlinkLED(void) {
    return Standin().Call("E1735A_BlinkLED", "", 1);
}

STANDIN_EXPORT int32_t E1735A_ResetDevice(void) {
    return Standin().Call("E1735A_ResetDevice", "", 1);
}

// Result default 1 (success); a parameter taken is kept as the reading "param<id>", which
// GetParameter gives back (default 0.0).
STANDIN_EXPORT int32_t E1735A_SetParameter(int32_t id, double value) {
    const int32_t rc = Standin().Call("E1735A_SetParameter", S::Args(id, value), 1);
    if (rc != 0)
        Standin().Script(fw::Format("param%d %.17g", int(id), value));
    return rc;
}

STANDIN_EXPORT double E1735A_GetParameter(int32_t id) {
    Standin().Note("E1735A_GetParameter", S::Args(id));
    return Standin().Reading(fw::Format("param%d", int(id)), 0.0);
}

// Reading "sample" (default 0.0; "nan" for no reading).
STANDIN_EXPORT double E1735A_ReadSample(void) {
    Standin().Note("E1735A_ReadSample", "");
    return Standin().Reading("sample", 0.0);
}

// Reading "beam" (default 0.85).
STANDIN_EXPORT double E1735A_ReadBeamStrength(void) {
    Standin().Note("E1735A_ReadBeamStrength", "");
    return Standin().Reading("beam", 0.85);
}

// Reading "error" (default 0).
STANDIN_EXPORT int32_t E1735A_ReadLastError(void) {
    Standin().Note("E1735A_ReadLastError", "");
    return int32_t(Standin().Reading("error", 0));
}

STANDIN_EXPORT int32_t E1735A_SetOptics(int32_t optics) {
    return Standin().Call("E1735A_SetOptics", S::Args(optics), 1);
}

// Reading "firmware" (default 0x2A1, given in decimal).
STANDIN_EXPORT int32_t E1735A_GetAllRevisions(uint32_t* firmware, uint32_t* hardware, uint32_t* driver,
                                              uint32_t* library, uint32_t* reserved) {
    const int32_t rc = Standin().Call("E1735A_GetAllRevisions", "", 1);
    const uint32_t values[5] = {uint32_t(Standin().Reading("firmware", 0x2A1)), 0x10, 0x20, 0x30, 0};
    uint32_t* out[5] = {firmware, hardware, driver, library, reserved};
    for (int i = 0; i < 5; ++i)
        if (out[i])
            *out[i] = values[i];
    return rc;
}
