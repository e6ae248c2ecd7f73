#pragma once

#include "standins/volcompcommon/TnkMapData.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The QMX controller's compensation map ("QMXCOMP.DAT"), a text whose lines end with carriage return
// and line feed:
//   QMXCOMP 1
//   SERIAL <serial number>
//   TYPE <machine type>
//   LIMITS+ <x> <y> <z> <r>         the machine's plus limits, "%.4f"
//   LIMITS- <x> <y> <z> <r>         its minus limits
//   then per axis X, Y, Z:
//   AXIS <X|Y|Z> <count> <start> <increment>      "%.4f"
//   <count> lines "lin,hst,vst,roll,pitch,yaw"    "%.12f", millimetres and radians
//   END
// A TK map becomes a QMX map by keeping, per axis, the positions that lie inside the machine's limits.
class QmxMapFile {
public:
    struct Axis {
        double start = 0.0;
        double increment = 0.0;
        std::vector<std::array<double, 6>> rows;
    };

    std::string serialNo;
    int32_t machineType = 0;
    std::array<double, 4> limitsPlus{};
    std::array<double, 4> limitsMinus{};
    std::array<Axis, 3> axes;

    static bool FromTnk(const TnkMapData& map, const std::array<double, 4>& plus,
                        const std::array<double, 4>& minus, QmxMapFile& out, std::string& error);
    std::string Text() const;
    bool Parse(const std::string& text, std::string& error);
};
