/*
 * Gives scripts one in-memory CmpMap through late-bound members. Value reads or writes one value,
 * addressed by line index and position. NoIncrements, MachineType, SerialNo, Start and Increment
 * get and put the header. Every handler works on m_map directly, so TkVolcomp, which reaches the
 * same map through Data(), sees each put at once. The object has no error object and raises its
 * errors. Start and Increment go through GetPoint, which hands out a fresh TkPoint, and PutPoint,
 * which reads X, Y, Z and R from whatever object is given.
 */
#include "standins/tkvolcomp/TkCompMap.h"

#include "framework/core/Format.h"
#include "standins/tkvolcomp/TkPoint.h"
#include "standins/volcompcommon/TnkMapAccess.h"

TkCompMap::TkCompMap(fw::ComponentHost&, const StandinScript& script)
    : StandinObject(kProgId, script, Reporting::Raise) {
    using fw::InvokeKind;
    Member("Value", InvokeKind::PropertyGet, [this](fw::DispatchCall& c) {
        int16_t index;
        int32_t position;
        if (!c.Expect(2) || !c.Get(0, index) || !c.Get(1, position))
            return c.Status();
        const double* v = m_map.At(index, position);
        if (!v)
            return c.Raise(fw::Format("The map holds no value %d of line %d.", position, index));
        c.Return(*v);
        return fw::ComResult::Ok;
    });
    Member("Value", InvokeKind::PropertyPut, [this](fw::DispatchCall& c) {
        int16_t index;
        int32_t position;
        double value;
        if (!c.Expect(3) || !c.Get(0, index) || !c.Get(1, position) || !c.Get(2, value))
            return c.Status();
        double* v = m_map.At(index, position);
        if (!v)
            return Failure(c, fw::Format("The map holds no value %d of line %d.", position, index));
        *v = value;
        return fw::ComResult::Ok;
    });
    Member("NoIncrements", InvokeKind::PropertyGet, [this](fw::DispatchCall& c) {
        c.Return(m_map.increments);
        return fw::ComResult::Ok;
    });
    Member("NoIncrements", InvokeKind::PropertyPut, [this](fw::DispatchCall& c) {
        int32_t n;
        if (!c.Expect(1) || !c.Get(0, n))
            return c.Status();
        // The count is checked here, before SetIncrements, so a count such as -1 fails without
        // touching the map.
        if (n < 0 || n > TnkMapAccess::kMaxIncrements)
            return Failure(c, fw::Format("%d is not a number of increments.", n));
        m_map.SetIncrements(n);
        return fw::ComResult::Ok;
    });
    Member("MachineType", InvokeKind::PropertyGet, [this](fw::DispatchCall& c) {
        c.Return(m_map.machineType);
        return fw::ComResult::Ok;
    });
    Member("MachineType", InvokeKind::PropertyPut, [this](fw::DispatchCall& c) {
        int32_t type;
        if (!c.Expect(1) || !c.Get(0, type))
            return c.Status();
        m_map.SetMachineType(type);
        return fw::ComResult::Ok;
    });
    Member("SerialNo", InvokeKind::PropertyGet, [this](fw::DispatchCall& c) {
        c.Return(m_map.serialNo);
        return fw::ComResult::Ok;
    });
    Member("SerialNo", InvokeKind::PropertyPut, [this](fw::DispatchCall& c) {
        std::string serial;
        if (!c.Expect(1) || !c.Get(0, serial))
            return c.Status();
        // A serial that holds a carriage return or line feed, such as "A1\r\n", is refused whole,
        // and the old serial stays.
        if (serial.find_first_of("\r\n") != std::string::npos)
            return Failure(c, "A serial number is one line of text.");
        m_map.serialNo = serial;
        return fw::ComResult::Ok;
    });
    // Start and Increment share one pair of handlers, and each handler captures its own header
    // point, which is the only thing that tells them apart.
    for (auto [name, point] : {std::pair{"Start", m_map.start}, std::pair{"Increment", m_map.increment}}) {
        Member(name, InvokeKind::PropertyGet,
               [this, xyzw = point](fw::DispatchCall& c) { return GetPoint(c, xyzw); });
        // Both assignment forms are registered, so a script may set the point with or without
        // reference assignment.
        for (InvokeKind kind : {InvokeKind::PropertyPut, InvokeKind::PropertyPutRef})
            Member(name, kind, [this, xyzw = point](fw::DispatchCall& c) { return PutPoint(c, xyzw); });
    }
}

fw::ComResult TkCompMap::GetPoint(fw::DispatchCall& call, const double* xyzw) {
    // The four values are copied into a new TkPoint. Changing the returned point with XYZR leaves
    // the map as it was until the point is put back.
    call.Return(fw::DispatchPtr(
        std::make_shared<TkPoint>(Script(), std::array<double, 4>{xyzw[0], xyzw[1], xyzw[2], xyzw[3]})));
    return fw::ComResult::Ok;
}

fw::ComResult TkCompMap::PutPoint(fw::DispatchCall& call, double* xyzw) {
    fw::DispatchPtr point;
    if (!call.Expect(1) || !call.Get(0, point))
        return call.Status();
    std::array<double, 4> v;
    std::string error;
    // All four values land in v first and reach the header only after ReadPoint succeeds, so a
    // point that gives no R leaves Start or Increment unchanged.
    if (!TnkMapAccess::ReadPoint(point, v, error))
        return Failure(call, error);
    std::copy(v.begin(), v.end(), xyzw);
    return fw::ComResult::Ok;
}
