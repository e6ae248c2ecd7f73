#include "standins/dx10adaptor/DX10Adaptor.h"

#include "framework/core/DispatchCall.h"
#include "framework/core/Format.h"
#include "framework/core/Paths.h"

using fw::ComResult;
using fw::DispatchCall;
using fw::InvokeKind;

DX10Adaptor::DX10Adaptor(fw::ComponentHost&, const StandinScript& script)
    : DispatchTable(kProgId), m_script(script), m_box(fw::Paths::Join(script.Folder(), "DX10")),
      m_beam(script.Folder()) {
    TextProperty(3, "DX10Version", "DX10 1.2");
    TextProperty(4, "DX10SerialNumber", "DX-0001");
    Add(5, "Connect", InvokeKind::Method, [this](DispatchCall& c) {
        if (!c.Expect(1))
            return c.Status();
        m_box.Log("Connect");
        // Any nonzero ConnectResult counts as connected; by default 1 gives true with an empty
        // message, while a scripted 0 gives the not-found message unless ConnectMessage is
        // scripted.
        m_connected = m_box.Number("ConnectResult", 1) != 0;
        // The beam is started whether or not the connection succeeded.
        m_beam.Start();
        // The message goes into the single argument as an out-parameter; if it cannot be set, the
        // call's status is returned with no return value.
        if (!c.SetOut(0, fw::Variant(m_box.Text("ConnectMessage", m_connected ? "" : "No DX10 found"))))
            return c.Status();
        c.Return(fw::Variant::Bool(m_connected));
        return ComResult::Ok;
    });
    Command(6, "Disconnect");
    Command(7, "ResetDatalink");
    TextProperty(9, "EC10Version", "EC10 2.0");
    Add(12, "ExpansionCoefficient", InvokeKind::PropertyGet, [this](DispatchCall& c) {
        // Once the setter has put a value, that value wins over the box's script; before any put
        // the box answers, with 11.5 by default.
        c.Return(m_coefficientPut ? m_expansionCoefficient : m_box.Number("ExpansionCoefficient", 11.5));
        return ComResult::Ok;
    });
    Add(12, "ExpansionCoefficient", InvokeKind::PropertyPut, [this](DispatchCall& c) {
        double v = 0;
        if (!c.Expect(1) || !c.Get(0, v))
            return c.Status();
        m_expansionCoefficient = v;
        m_coefficientPut = true;
        m_box.Log(fw::Format("ExpansionCoefficient=%g", v));
        return ComResult::Ok;
    });
    Put(13, "AutoCompensationMode");
    Add(14, "GetMatTemp", InvokeKind::Method, [this](DispatchCall& c) {
        float sensor = 0;
        if (!c.Expect(2) || !c.Get(0, sensor))
            return c.Status();
        // The sensor number arrives as a float and is truncated for the reading's name, so sensor
        // 3.7 reads MatTemp3.
        const std::string name = fw::Format("MatTemp%d", int(sensor));
        m_box.Log(fw::Format("GetMatTemp(%d)", int(sensor)));
        // The second argument receives the error code scripted as GetMatTempError, 0 by default.
        if (!c.SetOut(1, fw::Variant(int32_t(m_box.Number("GetMatTempError", 0)))))
            return c.Status();
        c.Return(m_box.Number(name, 20.0));
        return ComResult::Ok;
    });
    Reading(15, "GetAirTemp", 1, "AirTemp", 20.0);
    Reading(16, "GetPressure", 1, "Pressure", 101325.0);
    Reading(17, "GetHumidity", 1, "Humidity", 50.0);
    Command(22, "ResetCompensation");
    Add(23, "ML10Status", InvokeKind::PropertyGet, [this](DispatchCall& c) {
        c.Return(int32_t(m_box.Number("ML10Status", 0)));
        return ComResult::Ok;
    });
    TextProperty(24, "ML10Version", "ML10 4.1");
    Add(25, "SignalStrength", InvokeKind::PropertyGet, [this](DispatchCall& c) {
        c.Return(int16_t(m_box.Number("SignalStrength", 10)));
        return ComResult::Ok;
    });
    // The put also passes the mode on to the beam.
    Put(27, "MeasurementMode", [this](int32_t mode) { m_beam.SetMode(mode); });
    // Unless the box's script gives the reading, the laser follows the machine (at rest without one).
    Reading(28, "GetLaserMeasurement", 1, "Reading", [this] {
        double followed = 0.0;
        // When the beam has no reading, the answer is 0.
        return m_beam.Reading(followed) ? followed : 0.0;
    });
    Command(29, "Datum", [this] { m_beam.Start(); });
}

void DX10Adaptor::Add(fw::DispId id, const std::string& name, InvokeKind kind, Body body) {
    AddMember(
        name, kind,
        [this, name, body = std::move(body)](DispatchCall& c) {
            // The script is consulted on every call, by object and member name, before the body
            // checks its arguments.
            if (m_script.Fails(kProgId, name))
                return c.Raise("Scripted failure of " + std::string(kProgId) + "." + name);
            return body(c);
        },
        id);
}

void DX10Adaptor::TextProperty(fw::DispId id, const std::string& name, const std::string& fallback) {
    Add(id, name, InvokeKind::PropertyGet, [this, name, fallback](DispatchCall& c) {
        c.Return(m_box.Text(name, fallback));
        return ComResult::Ok;
    });
}

void DX10Adaptor::Reading(fw::DispId id, const std::string& name, size_t arguments, const std::string& value,
                          double fallback) {
    // The fixed fallback is wrapped in a function so that both overloads share one body.
    Reading(id, name, arguments, value, [fallback] { return fallback; });
}

void DX10Adaptor::Reading(fw::DispId id, const std::string& name, size_t arguments, const std::string& value,
                          std::function<double()> fallback) {
    Add(id, name, InvokeKind::Method, [this, name, arguments, value, fallback](DispatchCall& c) {
        if (!c.Expect(arguments))
            return c.Status();
        m_box.Log(name);
        // The last argument is the error out-parameter, read from the name plus "Error"; for
        // GetAirTemp that is argument 0, filled from GetAirTempError.
        if (!c.SetOut(arguments - 1, fw::Variant(int32_t(m_box.Number(name + "Error", 0)))))
            return c.Status();
        // fallback() is evaluated on every call, even when the box scripts the value, so the beam
        // is still queried for GetLaserMeasurement.
        c.Return(m_box.Number(value, fallback()));
        return ComResult::Ok;
    });
}

void DX10Adaptor::Command(fw::DispId id, const std::string& name, std::function<void()> then) {
    Add(id, name, InvokeKind::Method, [this, name, then](DispatchCall& c) {
        if (!c.Expect(0))
            return c.Status();
        m_box.Log(name);
        // then is optional; Disconnect and ResetDatalink only log.
        if (then)
            then();
        return ComResult::Ok;
    });
}

void DX10Adaptor::Put(fw::DispId id, const std::string& name, std::function<void(int32_t)> then) {
    Add(id, name, InvokeKind::PropertyPut, [this, name, then](DispatchCall& c) {
        int32_t v = 0;
        if (!c.Expect(1) || !c.Get(0, v))
            return c.Status();
        // The put is logged as name=value, e.g. MeasurementMode=2.
        m_box.Log(fw::Format("%s=%d", name.c_str(), int(v)));
        if (then)
            then(v);
        return ComResult::Ok;
    });
}
