// A device library that lacks entry points: a few of each maker's library, none of the others, so
// the driver tests see how a connect fails on a missing one.

#include <cstdint>

#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT int A55292Find(uint32_t*, uint16_t*, uint16_t*, int32_t* count) {
    *count = 0;
    return 0;
}
EXPORT int32_t E1735A_ReadDeviceCount(void) {
    return 1;
}
EXPORT int32_t E1735A_SelectDevice(int32_t) {
    return 1;
}
EXPORT int32_t E1736A_BlinkLED(void) {
    return 1;
}
