#pragma once

#include <cstdint>

// Which runs feed the error map, as the data-selection dialog shows them: per CMM axis X, Y, Z,
// data type and run, -1 when the run holds no complete data of that type, else 0 (not used) or
// 1 (used).
struct CDataSelection {
    static constexpr int kAxes = 3;
    static constexpr int kTypes = 6;
    static constexpr int kRuns = 8;
    static constexpr int32_t kNoData = -1;

    int32_t flags[kAxes][kTypes][kRuns] = {};
};
