/*
 * Holds one point as four doubles: XYZR sets all four at once, and X, Y, Z and R each read one
 * back.
 */
#include "standins/tkvolcomp/TkPoint.h"

// A point created through the host starts at all zeros.
TkPoint::TkPoint(fw::ComponentHost&, const StandinScript& script) : TkPoint(script, {}) {}

TkPoint::TkPoint(const StandinScript& script, const std::array<double, 4>& xyzr)
    : StandinObject(kProgId, script, Reporting::Raise), m_xyzr(xyzr) {
    using fw::InvokeKind;
    Member("XYZR", InvokeKind::Method, [this](fw::DispatchCall& c) {
        std::array<double, 4> v;
        if (!c.Expect(4))
            return c.Status();
        for (size_t i = 0; i < 4; ++i)
            if (!c.Get(i, v[i]))
                return c.Status();
        // The point is assigned only after all four arguments convert, so a bad fourth argument
        // leaves it unchanged.
        m_xyzr = v;
        return fw::ComResult::Ok;
    });
    const char* names[] = {"X", "Y", "Z", "R"};
    for (size_t i = 0; i < 4; ++i)
        Member(names[i], InvokeKind::PropertyGet, [this, i](fw::DispatchCall& c) {
            c.Return(m_xyzr[i]);
            return fw::ComResult::Ok;
        });
}
