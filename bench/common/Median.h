#pragma once

#include <algorithm>
#include <vector>

namespace bench {

// The middle one of the times (the upper middle of an even count).
inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace bench
