// Drives the HP 5518A laser driver through connecting, initialising and its captures while the
// converter answers each "I" and "EN;03" from the fuzz input: every answer, however malformed,
// must give a result.
#include "fuzz/FuzzContext.h"
#include "fuzz/ScriptedPort.h"
#include "instruments/hp5518a/LaserHp5518A.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

bool IsRequest(const std::string& line) {
    return line == "I\r" || line.ends_with("EN;03\r\n");
}

class ScriptedLaser : public CLaserHp5518A {
public:
    explicit ScriptedLaser(ReplyScript& script) : m_script(script) {}

protected:
    std::unique_ptr<RS232> MakePort(const std::string&, const Settings&) override {
        return std::make_unique<ScriptedPort>(m_script, IsRequest, "\r");
    }

private:
    ReplyScript& m_script;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzContext context;
    ReplyScript script(data, size);
    ScriptedLaser laser(script);
    if (laser.Connect() != 1 || laser.Initialize() != 1)
        return 0;
    for (enMeasMode mode : {MEAS_MODE_LINEAR, MEAS_MODE_ANGULAR}) {
        laser.SetMeasurementMode(mode);
        // Past the environment cache, so that every round reads the registers.
        context.clock.Advance(16000);
        laser.Capture(CAPTURE_ALL);
        int humidity = 0;
        double air = 0, t1 = 0, t2 = 0, t3 = 0, pressure = 0, value = 0;
        laser.GetEnvData(humidity, air, t1, t2, t3, pressure);
        laser.Capture(CAPTURE_VALUE);
        laser.GetValueIFM(value);
    }
    laser.Disconnect();
    return 0;
}
