#pragma once

#include "standins/volcompcommon/StandinObject.h"

#include <array>

// "TKVolcomp.Point": a point X, Y, Z with a rotary value R, set with XYZR.
class TkPoint : public StandinObject {
public:
    static constexpr const char* kProgId = "TKVolcomp.Point";

    TkPoint(fw::ComponentHost& host, const StandinScript& script);
    TkPoint(const StandinScript& script, const std::array<double, 4>& xyzr);

    const std::array<double, 4>& Xyzr() const { return m_xyzr; }

private:
    std::array<double, 4> m_xyzr{};
};
