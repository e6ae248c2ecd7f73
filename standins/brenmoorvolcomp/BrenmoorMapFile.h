#pragma once

#include "standins/volcompcommon/TnkMapData.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The compensation map as the simulated Brenmoor controller holds it ("BRENMOOR.MAP"), a text whose
// lines end with a line feed:
//   BRENMOOR MAP
//   SERIAL <serial number>
//   TYPE <machine type>
//   POINTS <n>
//   START <x> <y> <z>            millimetres, "%.4f"
//   <axis><kind> <n values>      18 lines XLIN XHST XVST XROL XPIT XYAW, YLIN ... ZYAW, blank-separated;
//                                lengths in micrometres, angles in microradians, "%.6f"
// The controller's map has a fixed pitch that it does not report, so turning it back into a TK map
// takes the increments from the caller.
class BrenmoorMapFile {
public:
    std::string serialNo;
    int32_t machineType = 0;
    int32_t points = 0;
    std::array<double, 3> start{};
    std::array<std::vector<double>, TnkMapData::kLines> lines;

    // withAngles false leaves the roll, pitch and yaw lines at zero.
    static BrenmoorMapFile FromTnk(const TnkMapData& map, bool withAngles);
    TnkMapData ToTnk(const std::array<double, 4>& increment) const;

    std::string Text() const;
    bool Parse(const std::string& text, std::string& error);
};
