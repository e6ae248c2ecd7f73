#pragma once

#include "devices/a55292/A55292Api.h"
#include "framework/core/ComponentHost.h"
#include "framework/core/DispatchTable.h"
#include "laserlibs/kestrelink/ILaser.h"

#include <string>

namespace fw {
class Clock;
}

// The HP 5518A laser on a 55292A USB box as one automation object for outside clients: connect,
// read the laser and the compensation board's sensors, set units, optics, direction and the
// expansion coefficient. A member fails with Fail and the reason in LastError; it raises nothing.
class Laser : public fw::DispatchTable {
public:
    explicit Laser(fw::ComponentHost& host);

private:
    void AddMembers();
    fw::ComResult FindHandle();
    fw::ComResult Connect();
    fw::ComResult Disconnect();
    fw::ComResult Reset();
    fw::ComResult PutUnits(int32_t units);
    fw::ComResult PutMeasurementMode(int32_t mode);
    fw::ComResult PutDirection(int32_t direction);
    fw::ComResult PutExpCoeff(double coefficient);
    fw::ComResult LaserValue(fw::DispatchCall& call);
    fw::ComResult MaterialTemperature(int16_t sensor, fw::DispatchCall& call);
    // A compensation-board reading: Fail with cause when the box refuses.
    template <class Read> fw::ComResult Sensor(Read read, const char* cause, float& value);

    // Fail with the reason in LastError.
    fw::ComResult Fail(const std::string& reason);
    fw::ComResult NotConnected() { return Fail("Not Connected"); }
    fw::ComResult Cleared();

    fw::Clock& m_clock;
    CA55292Api m_api;
    // The box handle is that of the PCAL board's box; 0 until the box was found.
    CA55292Api::Boards m_boards;
    std::string m_lastError;
    bool m_connected = false;
    int32_t m_units = kestrelink::ENGLISH;
    int32_t m_measurementMode = kestrelink::LINEAR_MODE;
    int32_t m_direction = kestrelink::POSITIVE;
    int32_t m_beamStrength = 0;
    double m_expCoeff = 0.0;
};
