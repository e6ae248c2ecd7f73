/*
 * Holds one axis's temperatures as a zero-initialised grid of error kind by sensor. The SetValue
 * and Value members range-check both indices through Index. The unchecked inline Value is what
 * BrenmoorMap reads when building its temperature file.
 */
#include "standins/brenmoorvolcomp/BrenmoorTempValues.h"

#include "framework/core/Format.h"

BrenmoorTempValues::BrenmoorTempValues(fw::ComponentHost&, const StandinScript& script)
    : StandinObject(kProgId, script, Reporting::Raise) {
    using fw::InvokeKind;
    Member("SetValue", InvokeKind::Method, [this](fw::DispatchCall& c) {
        int16_t kind, sensor;
        double value;
        fw::ComResult r;
        if (!c.Expect(3) || !Index(c, kind, sensor, r))
            return c.Status() != fw::ComResult::Ok ? c.Status() : r;
        if (!c.Get(2, value))
            return c.Status();
        // Sensors are numbered from 1, so sensor 1 is stored at index 0.
        m_values[kind][sensor - 1] = value;
        return fw::ComResult::Ok;
    });
    Member("Value", InvokeKind::PropertyGet, [this](fw::DispatchCall& c) {
        int16_t kind, sensor;
        fw::ComResult r;
        if (!c.Expect(2) || !Index(c, kind, sensor, r))
            return c.Status() != fw::ComResult::Ok ? c.Status() : r;
        c.Return(m_values[kind][sensor - 1]);
        return fw::ComResult::Ok;
    });
}

bool BrenmoorTempValues::Index(fw::DispatchCall& c, int16_t& kind, int16_t& sensor, fw::ComResult& result) {
    result = fw::ComResult::Ok;
    if (!c.Get(0, kind) || !c.Get(1, sensor))
        return false;
    // Kinds run from 0 to kKinds − 1 and sensors from 1 to kSensors; anything else is refused with
    // both numbers in the message.
    if (kind < 0 || kind >= kKinds || sensor < 1 || sensor > kSensors) {
        result = Failure(c, fw::Format("There is no value for error kind %d and sensor %d.", kind, sensor));
        return false;
    }
    return true;
}
