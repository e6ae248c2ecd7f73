/*
 * Exposes a laser measuring system on a USB box as a dispatch object whose members AddMembers
 * registers by name and dispatch id in the constructor. Every member call ends in a ComResult and
 * puts its reason in m_lastError, which the LastError property reads back. FindHandle loads the
 * box library and locates the boards. Connect opens and prepares the PCAL board and calibrates the
 * compensation board, and only then sets m_connected. All other members need m_connected, with two
 * exceptions: LaserValue and BeamStrength only record "Not Connected" and still return Ok.
 */
#include "laserlibs/kestrelink/Laser.h"

#include "framework/core/Clock.h"
#include "framework/core/DeviceReading.h"
#include "framework/core/DispatchCall.h"

#include <cmath>

using fw::ComResult;
using fw::DispatchCall;
using fw::DispId;
using fw::InvokeKind;
using fw::Variant;
using namespace kestrelink;

namespace {

constexpr double kLambdaNm = 632.991372;
// This value goes to PcalSetTimeout during Connect.
constexpr int32_t kTimeoutMs = 60000;
// The box needs this long after it was found before its boards answer.
constexpr unsigned kSettleAfterFindMs = 8000;
// Units code that the PCAL board gets after connecting and in angle mode.
constexpr int32_t kUnitsNative = 4;
// This is the PcalGetCurState return code that LaserValue reports as "Laser Cold".
constexpr int kLaserCold = 29;
// This is the CompMatTempC return code that MaterialTemperature treats as an absent sensor for
// sensors 2 and 3.
constexpr int kNoSensor = 4;

} // namespace

// The dispatch table is named by the version-independent prog id, and every member is registered
// before any client can call the object.
Laser::Laser(fw::ComponentHost& host) : DispatchTable(kVersionIndependentProgId), m_clock(host.HostClock()) {
    AddMembers();
}

ComResult Laser::Fail(const std::string& reason) {
    m_lastError = reason;
    return ComResult::Fail;
}

ComResult Laser::Cleared() {
    m_lastError.clear();
    return ComResult::Ok;
}

void Laser::AddMembers() {
    // A method member takes no arguments; a call with any other count returns the DispatchCall's
    // own status without running the method.
    auto method = [this](const char* name, DispId id, ComResult (Laser::*fn)()) {
        AddMember(
            name, InvokeKind::Method,
            [this, fn](DispatchCall& c) { return c.Expect(0) ? (this->*fn)() : c.Status(); }, id);
    };
    // A property whose get gives a stored value and whose put (when it has one) takes a long.
    auto stored = [this](const char* name, DispId id, auto& field) {
        // The getter captures the field by reference, so each get returns the value the field
        // holds at the time of the call.
        AddMember(
            name, InvokeKind::PropertyGet,
            [&field](DispatchCall& c) {
                c.Return(Variant(field));
                return ComResult::Ok;
            },
            id);
    };
    auto put = [this](const char* name, DispId id, ComResult (Laser::*fn)(int32_t)) {
        AddMember(
            name, InvokeKind::PropertyPut,
            [this, fn](DispatchCall& c) {
                // Only one argument convertible to a 32-bit integer reaches the setter; otherwise
                // the call's status is returned unchanged.
                int32_t v = 0;
                if (!c.Expect(1) || !c.Get(0, v))
                    return c.Status();
                return (this->*fn)(v);
            },
            id);
    };

    method("Connect", DISPID_CONNECT, &Laser::Connect);
    stored("LastError", DISPID_LASTERROR, m_lastError);
    method("Disconnect", DISPID_DISCONNECT, &Laser::Disconnect);
    stored("Units", DISPID_UNITS, m_units);
    put("Units", DISPID_UNITS, &Laser::PutUnits);
    stored("MeasurementMode", DISPID_MEASUREMENTMODE, m_measurementMode);
    put("MeasurementMode", DISPID_MEASUREMENTMODE, &Laser::PutMeasurementMode);
    stored("Direction", DISPID_DIRECTION, m_direction);
    put("Direction", DISPID_DIRECTION, &Laser::PutDirection);
    method("Reset", DISPID_RESET, &Laser::Reset);
    AddMember(
        "LaserValue", InvokeKind::PropertyGet, [this](DispatchCall& c) { return LaserValue(c); },
        DISPID_LASERVALUE);
    AddMember(
        "BeamStrength", InvokeKind::PropertyGet,
        [this](DispatchCall& c) {
            // BeamStrength returns the strength stored by the last successful LaserValue. When not
            // connected it returns no value but still reports Ok.
            if (m_connected)
                c.Return(Variant(int16_t(m_beamStrength)));
            else
                m_lastError = "Not Connected";
            return ComResult::Ok;
        },
        DISPID_BEAMSTRENGTH);
    stored("ExpCoeff", DISPID_EXPCOEFF, m_expCoeff);
    AddMember(
        "ExpCoeff", InvokeKind::PropertyPut,
        [this](DispatchCall& c) {
            // ExpCoeff takes a double, not a long, so it cannot use the put helper.
            double v = 0;
            if (!c.Expect(1) || !c.Get(0, v))
                return c.Status();
            return PutExpCoeff(v);
        },
        DISPID_EXPCOEFF);
    AddMember(
        "Humidity", InvokeKind::PropertyGet,
        [this](DispatchCall& c) {
            float humidity = 0;
            if (!m_connected)
                return NotConnected();
            // Sensor turns a non-zero return or a non-finite reading into a failure with the given
            // text.
            if (ComResult r =
                    Sensor([&](float& v) { return m_api.CompAirHumid(m_boards.compBox, m_boards.comp, &v); },
                           "Error when Getting Air Humidity", humidity);
                r != ComResult::Ok)
                return r;
            int percent = 0;
            // A humidity outside 0 to 100 fails instead of being clamped.
            if (!fw::ToWholeInRange(humidity, 0, 100, percent))
                return Fail("The Air Humidity is not between 0 and 100 %");
            c.Return(Variant(int16_t(percent)));
            return Cleared();
        },
        DISPID_HUMIDITY);
    AddMember(
        "AirPressure", InvokeKind::PropertyGet,
        [this](DispatchCall& c) {
            float pressure = 0;
            if (!m_connected)
                return NotConnected();
            if (ComResult r =
                    Sensor([&](float& v) { return m_api.CompAirPresMM(m_boards.compBox, m_boards.comp, &v); },
                           "Error when Getting Air Pressure", pressure);
                r != ComResult::Ok)
                return r;
            c.Return(Variant(double(pressure)));
            return ComResult::Ok;
        },
        DISPID_AIRPRESSURE);
    AddMember(
        "AirTemperature", InvokeKind::PropertyGet,
        [this](DispatchCall& c) {
            float temperature = 0;
            if (!m_connected)
                return NotConnected();
            if (ComResult r =
                    Sensor([&](float& v) { return m_api.CompAirTempC(m_boards.compBox, m_boards.comp, &v); },
                           "Error when Getting Air Temperature", temperature);
                r != ComResult::Ok)
                return r;
            c.Return(Variant(double(temperature)));
            return ComResult::Ok;
        },
        DISPID_AIRTEMPERATURE);
    AddMember(
        "MaterialTemperature", InvokeKind::PropertyGet,
        [this](DispatchCall& c) {
            int16_t sensor = 0;
            // The sensor number is the only argument of this property get, and it must be readable
            // as a 16-bit integer.
            if (!c.Expect(1) || !c.Get(0, sensor))
                return c.Status();
            return MaterialTemperature(sensor, c);
        },
        DISPID_MATERIALTEMPERATURE);
    method("FindHandle", DISPID_FINDHANDLE, &Laser::FindHandle);
}

template <class Read> ComResult Laser::Sensor(Read read, const char* cause, float& value) {
    // Any non-zero return from the box call counts as a refusal.
    if (read(value) != 0)
        return Fail(cause);
    // A sensor value that is no number is no value either.
    return std::isfinite(value) ? ComResult::Ok : Fail(cause);
}

ComResult Laser::FindHandle() {
    // The library stays loaded while a box is known, so a found handle can always be used.
    if (!m_api.IsLoaded()) {
        std::string cause;
        if (!m_api.Load(CA55292Api::kLibraryName, cause))
            return Fail(cause);
    }
    // The search works on a copy with pcalBox set to 0, and m_boards is replaced only when
    // FindBoards returns an empty failure text, so a failed search keeps the old boards.
    CA55292Api::Boards boards = m_boards;
    boards.pcalBox = 0;
    if (std::string failure = m_api.FindBoards(boards); !failure.empty())
        return Fail(failure);
    m_boards = boards;
    return ComResult::Ok;
}

ComResult Laser::Connect() {
    // A pcalBox of 0 means no box has been found yet. After a successful search the call waits the
    // settle time before the first board command.
    if (m_boards.pcalBox == 0) {
        if (ComResult r = FindHandle(); r != ComResult::Ok)
            return r;
        m_clock.SleepMs(kSettleAfterFindMs);
    }
    const uint32_t box = m_boards.pcalBox;
    const uint16_t pcal = m_boards.pcal;
    // The board commands run in a fixed order: open, initialise, set the timeout, set the sample
    // mode. Any failure returns while m_connected is still false.
    if (m_api.PcalOpen(box, pcal) != 0)
        return Fail("Error when opening 10887 Board");
    if (m_api.PcalInit(box, pcal) != 0)
        return Fail("Error Initializing 10887 Board");
    if (m_api.PcalSetTimeout(box, pcal, kTimeoutMs) != 0)
        return Fail("Error when setting the timeout");
    if (m_api.PcalSetSampleMode(box, pcal, 0, 0, 0, 4) != 0)
        return Fail("Error when setting the sample mode");
    if (m_boards.comp == CA55292Api::kNoSlot)
        return Fail("Unable to detect the Compensation Board");
    if (m_api.CompSelfCal(m_boards.compBox, m_boards.comp) != 0) {
        // The board is given up for the life of this object.
        m_boards.comp = CA55292Api::kNoSlot;
        return Fail("Error when Calibrating Compensation Board\n - Sensors Ignored.\n");
    }
    // m_connected has to be true before the setters below, because each of them refuses with "Not
    // Connected" otherwise.
    m_connected = true;
    PutUnits(METRIC);
    PutDirection(POSITIVE);
    // This overrides the units code that PutUnits just sent, while m_units stays METRIC. The
    // results of these start-up calls are ignored, and Cleared then wipes any error text they
    // left.
    m_api.PcalSetUnits(box, pcal, kUnitsNative);
    Reset();
    return Cleared();
}

ComResult Laser::Disconnect() {
    if (!m_connected)
        return NotConnected();
    // When the board refuses to close, the object stays connected and keeps its box.
    if (m_api.PcalClose(m_boards.pcalBox, m_boards.pcal) != 0)
        return Fail("Error Disconnecting 10887 Board");
    m_connected = false;
    // The next connect searches the box again; nothing is called before it.
    m_boards.pcalBox = 0;
    // The library is unloaded, so the next FindHandle loads it again.
    m_api.Unload();
    return Cleared();
}

ComResult Laser::Reset() {
    if (!m_connected)
        return NotConnected();
    if (m_api.PcalResetLaser(m_boards.pcalBox, m_boards.pcal, 0.0) != 0)
        return Fail("Error when Resetting the laser");
    return Cleared();
}

ComResult Laser::PutUnits(int32_t units) {
    if (!m_connected)
        return NotConnected();
    // METRIC sends 0 and any other value sends 1. The board's answer is not checked, and the value
    // is stored exactly as given.
    m_api.PcalSetUnits(m_boards.pcalBox, m_boards.pcal, units == METRIC ? 0 : 1);
    m_units = units;
    return Cleared();
}

ComResult Laser::PutMeasurementMode(int32_t mode) {
    if (!m_connected)
        return NotConnected();
    // The table is indexed by the mode value 0 to 3. The range test comes first and
    // short-circuits, so an out-of-range mode never indexes the table.
    static const int32_t optics[] = {0, 3, 4, 4};
    if (mode < LINEAR_MODE || mode > STR_SHORT_MODE ||
        m_api.PcalSetOptics(m_boards.pcalBox, m_boards.pcal, optics[mode]) != 0)
        return Fail("Error when setting the Measurement Mode");
    // Angle mode also switches the board to the units code that Connect sets.
    if (mode == ANGLE_MODE)
        m_api.PcalSetUnits(m_boards.pcalBox, m_boards.pcal, kUnitsNative);
    m_measurementMode = mode;
    return Cleared();
}

ComResult Laser::PutDirection(int32_t direction) {
    if (!m_connected)
        return NotConnected();
    if (direction != POSITIVE && direction != NEGATIVE)
        return Fail("Invalid Direction");
    // The direction is expressed only through the sign of the wavelength sent to the board.
    if (m_api.PcalSetLambda(m_boards.pcalBox, m_boards.pcal,
                            direction == POSITIVE ? kLambdaNm : -kLambdaNm) != 0)
        return Fail("Error Setting the Lambda value");
    m_direction = direction;
    return Cleared();
}

ComResult Laser::PutExpCoeff(double coefficient) {
    if (!m_connected)
        return NotConnected();
    int32_t number = 0;
    // The coefficient is scaled by 1e-6 before the compensation board turns it into a number (for
    // example, 11.5 becomes 1.15e-5). That number is then sent to the PCAL board, and m_expCoeff
    // changes only when both steps succeed.
    if (m_api.CompTCN(m_boards.compBox, m_boards.comp, float(coefficient * 1e-06), 1, &number) != 0)
        return Fail("Error when setting the Laser Exp Coeff");
    if (m_api.PcalSetTCN(m_boards.pcalBox, m_boards.pcal, number) != 0)
        return Fail("Error when Sending TCN to Pcal Board");
    m_expCoeff = coefficient;
    return ComResult::Ok;
}

ComResult Laser::LaserValue(DispatchCall& call) {
    // A missing connection or a laser fault is no failed call: the client reads LastError.
    if (!m_connected) {
        m_lastError = "Not Connected";
        return ComResult::Ok;
    }
    double position = 0.0;
    double intensity = 0.0;
    uint32_t flags = 0;
    // Only position, intensity and flags are requested; the null pointers leave the other outputs
    // out.
    const int rc = m_api.PcalGetCurState(m_boards.pcalBox, m_boards.pcal, &position, nullptr, nullptr,
                                         &intensity, &flags, nullptr);
    if (rc != 0) {
        // kLaserCold gives "Laser Cold", and every other non-zero code gives "No laser signal".
        // Neither case returns a value.
        m_lastError = rc == kLaserCold ? "Laser Cold" : "No laser signal";
        return ComResult::Ok;
    }
    int32_t strength = 0;
    if (!std::isfinite(position))
        return Fail("The laser reading is not a number");
    if (!fw::ToWholeInRange(intensity, 0, 100, strength))
        return Fail("The beam strength is not between 0 and 100 %");
    // Scaling depends on the stored mode. Angle multiplies by 1e-6, so 2500000 becomes 2.5; long
    // straightness multiplies by 10; linear and short straightness pass the value unchanged.
    if (m_measurementMode == ANGLE_MODE)
        position *= 1e-06;
    else if (m_measurementMode == STR_LONG_MODE)
        position *= 10.0;
    // The beam strength is stored only when the whole reading succeeds, so BeamStrength keeps the
    // last good value.
    m_beamStrength = strength;
    call.Return(Variant(position));
    return Cleared();
}

ComResult Laser::MaterialTemperature(int16_t sensor, DispatchCall& call) {
    if (!m_connected)
        return NotConnected();
    if (sensor < 1 || sensor > 3)
        return Fail("Invalid Sensor No");
    float celsius = 0;
    const int rc = m_api.CompMatTempC(m_boards.compBox, m_boards.comp, sensor, &celsius);
    // Sensors 2 and 3 may be absent and then read as 0.0 °C with success. An absent sensor 1 fails
    // like any other error.
    if (rc == kNoSensor && sensor > 1)
        celsius = 0.0f;
    else if (rc != 0 || !std::isfinite(celsius))
        return Fail(sensor == 1 ? "Error when Getting Material Temperature"
                                : "Error when Getting Material Temperature " + std::to_string(sensor));
    call.Return(Variant(double(celsius)));
    return ComResult::Ok;
}
