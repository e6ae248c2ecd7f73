#pragma once

#include "standins/tkvolcomp/CmpMap.h"
#include "standins/volcompcommon/StandinObject.h"

// "TKVolcomp.CompMap": a compensation map held in memory. Value (map index, position) reads and
// writes one value; NoIncrements, Start and Increment (points), MachineType and SerialNo give and take
// the header, so a map can be built value by value (a one-line correction map) or read whole.
class TkCompMap : public StandinObject {
public:
    static constexpr const char* kProgId = "TKVolcomp.CompMap";

    TkCompMap(fw::ComponentHost& host, const StandinScript& script);

    CmpMap& Data() { return m_map; }
    const CmpMap& Data() const { return m_map; }

private:
    fw::ComResult GetPoint(fw::DispatchCall& call, const double* xyzw);
    fw::ComResult PutPoint(fw::DispatchCall& call, double* xyzw);

    CmpMap m_map;
};
