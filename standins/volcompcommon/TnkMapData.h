#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The part of a TK compensation map that the converters use: machine type, number of increments N,
// start and increment per axis (X, Y, Z, W/R), serial number, and the 18 lines of N values addressed
// by the map index 6 x axis (X 0, Y 1, Z 2) + error type (linear, horizontal straightness, vertical
// straightness, roll, pitch, yaw); lengths in millimetres, angles in radians.
struct TnkMapData {
    static constexpr int kLines = 18;

    int32_t machineType = 0;
    int32_t increments = 0;
    std::array<double, 4> start{};
    std::array<double, 4> increment{};
    std::string serialNo;
    std::array<std::vector<double>, kLines> lines;
};
