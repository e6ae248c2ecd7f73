// The simulated 55292A USB expansion box library: up to three boxes with two board slots each, a
// PCAL board that reads a laser and a compensation board with its sensors, as a test scripts them.

#include "devices/a55292/Pmc55292Functions.h"
#include "standins/devicelibcommon/DeviceStandin.h"

#include <string>

#define STANDIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Box handles: the first box found is 4097, the next 4098 and 4099.
constexpr uint32_t kFirstHandle = 4097;
constexpr int kMaxBoxes = 3;

using S = DeviceStandin;

template <class... T> int Call(const char* function, const T&... arguments) {
    return Standin().Call(function, S::Args(arguments...));
}

// Narrows the reading to float, the type the sensor outputs take.
float Sensor(const char* name, double fallback) {
    return float(Standin().Reading(name, fallback));
}

} // namespace

DeviceStandin& Standin() {
    static DeviceStandin standin;
    return standin;
}

DEVICE_STANDIN_CONTROL_ENTRY_POINTS

// Readings: "count" boxes (default 1, at most 3), "box<n>.slot0" and "box<n>.slot1" the board kinds of
// box n (default 0 and 1: the compensation board in slot 0, the PCAL board in slot 1).
STANDIN_EXPORT int A55292Find(uint32_t* handles, uint16_t* slot0Kinds, uint16_t* slot1Kinds, int32_t* count) {
    // The caller's *count is the room in the arrays; a null count means no room.
    const int32_t room = count ? *count : 0;
    const int rc = Call("A55292Find", room);
    // A scripted nonzero result, or any null pointer, returns before any output is written, so
    // *count keeps the caller's value.
    if (rc != 0 || !handles || !slot0Kinds || !slot1Kinds || !count)
        return rc;
    int boxes = int(Standin().Reading("count", 1));
    // The scripted count is clamped to 0..3 and then to the room. Example: count 5 with room 2
    // gives 2 boxes, with handles 4097 and 4098.
    boxes = boxes < 0 ? 0 : boxes > kMaxBoxes ? kMaxBoxes : boxes;
    boxes = boxes > room ? room : boxes;
    for (int i = 0; i < boxes; ++i) {
        // Box names start at 1, so index 0 reads "box1.slot0" and "box1.slot1".
        const std::string box = "box" + std::to_string(i + 1);
        handles[i] = kFirstHandle + uint32_t(i);
        slot0Kinds[i] = uint16_t(Standin().Reading(box + ".slot0", 0));
        slot1Kinds[i] = uint16_t(Standin().Reading(box + ".slot1", 1));
    }
    *count = boxes;
    // Only this path writes *count, and it then returns 0.
    return 0;
}

STANDIN_EXPORT int A55292PcalOpen(uint32_t box, uint16_t slot) {
    return Call("A55292PcalOpen", box, slot);
}

STANDIN_EXPORT int A55292PcalClose(uint32_t box, uint16_t slot) {
    return Call("A55292PcalClose", box, slot);
}

STANDIN_EXPORT int A55292PcalInit(uint32_t box, uint16_t slot) {
    return Call("A55292PcalInit", box, slot);
}

STANDIN_EXPORT int A55292PcalSetTimeout(uint32_t box, uint16_t slot, int32_t milliseconds) {
    return Call("A55292PcalSetTimeout", box, slot, milliseconds);
}

STANDIN_EXPORT int A55292PcalSetSampleMode(uint32_t box, uint16_t slot, int32_t mode, int32_t trigger,
                                           int32_t clock, int32_t averaging) {
    return Call("A55292PcalSetSampleMode", box, slot, mode, trigger, clock, averaging);
}

STANDIN_EXPORT int A55292PcalSetUnits(uint32_t box, uint16_t slot, int32_t units) {
    return Call("A55292PcalSetUnits", box, slot, units);
}

STANDIN_EXPORT int A55292PcalSetOptics(uint32_t box, uint16_t slot, int32_t optics) {
    return Call("A55292PcalSetOptics", box, slot, optics);
}

STANDIN_EXPORT int A55292PcalSetLambda(uint32_t box, uint16_t slot, double lambda) {
    return Call("A55292PcalSetLambda", box, slot, lambda);
}

STANDIN_EXPORT int A55292PcalResetLaser(uint32_t box, uint16_t slot, double preset) {
    return Call("A55292PcalResetLaser", box, slot, preset);
}

STANDIN_EXPORT int A55292PcalSetTCN(uint32_t box, uint16_t slot, int32_t compensationNumber) {
    return Call("A55292PcalSetTCN", box, slot, compensationNumber);
}

// Readings: "position" (default 0.0) and "intensity" (default 100.0), given only on success.
STANDIN_EXPORT int A55292PcalGetCurState(uint32_t box, uint16_t slot, double* position, double* velocity,
                                         uint32_t* timeStamp, double* intensity, uint32_t* flags,
                                         uint32_t* reserved) {
    // Outputs are written only on success. Position and intensity come from the readings;
    // velocity, time stamp, flags and reserved are always zero.
    const int rc = Call("A55292PcalGetCurState", box, slot);
    if (rc != 0)
        return rc;
    if (position)
        *position = Standin().Reading("position", 0.0);
    if (intensity)
        *intensity = Standin().Reading("intensity", 100.0);
    // Each null pointer in this list is skipped.
    for (uint32_t* word : {timeStamp, flags, reserved})
        if (word)
            *word = 0;
    if (velocity)
        *velocity = 0.0;
    return 0;
}

STANDIN_EXPORT int A55292CompSelfCal(uint32_t box, uint16_t slot) {
    return Call("A55292CompSelfCal", box, slot);
}

// Reading: "tcn", the compensation number (default 0).
STANDIN_EXPORT int A55292CompTCN(uint32_t box, uint16_t slot, float coefficient, int32_t sensors,
                                 int32_t* compensationNumber) {
    const int rc = Call("A55292CompTCN", box, slot, coefficient, sensors);
    // The compensation number is written only when the call succeeds and the pointer is not null.
    if (rc == 0 && compensationNumber)
        *compensationNumber = int32_t(Standin().Reading("tcn", 0));
    return rc;
}

// Readings: "humidity" (45), "airtemp" (20.5), "pressure" (760), "mattemp1".."mattemp3" (20.25).
STANDIN_EXPORT int A55292CompAirHumid_r(uint32_t box, uint16_t slot, float* percent) {
    const int rc = Call("A55292CompAirHumid_r", box, slot);
    if (rc == 0 && percent)
        *percent = Sensor("humidity", 45.0);
    return rc;
}

STANDIN_EXPORT int A55292CompAirTempC_r(uint32_t box, uint16_t slot, float* celsius) {
    const int rc = Call("A55292CompAirTempC_r", box, slot);
    if (rc == 0 && celsius)
        *celsius = Sensor("airtemp", 20.5);
    return rc;
}

STANDIN_EXPORT int A55292CompAirPresMM_r(uint32_t box, uint16_t slot, float* mmHg) {
    const int rc = Call("A55292CompAirPresMM_r", box, slot);
    if (rc == 0 && mmHg)
        *mmHg = Sensor("pressure", 760.0);
    return rc;
}

// A result scripted as "A55292CompMatTempC_r.<sensor>" is that sensor's own (4: not attached).
STANDIN_EXPORT int A55292CompMatTempC_r(uint32_t box, uint16_t slot, int32_t sensor, float* celsius) {
    const std::string function = "A55292CompMatTempC_r";
    // Sensors 1 to 3 succeed by default and any other sensor number fails with 4. Example: sensor
    // 4 fails unless "A55292CompMatTempC_r.4" is scripted as 0; it would then read "mattemp4",
    // which falls back to 20.25.
    const int fallback = sensor >= 1 && sensor <= 3 ? 0 : 4;
    const int rc = Standin().Call(function, S::Args(box, slot, sensor), fallback,
                                  function + "." + std::to_string(sensor));
    if (rc == 0 && celsius)
        *celsius = Sensor(("mattemp" + std::to_string(sensor)).c_str(), 20.25);
    return rc;
}
