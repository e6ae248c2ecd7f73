#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A VolComp compensation map as the ".cmp" file holds it: a 15-line header (machine type, number of
// linear increments N, rotary increments, start X Y Z W, increment X Y Z W, serial number, the flex
// line starts of a type-272 map, a closing 0) and the arrays X, Y, Z (six blocks of N values:
// linear, horizontal straightness, vertical straightness, roll, pitch, yaw), D (five blocks, not for
// type 272) and, for type 272, X1 and X2 beside X and Y1 and Y2 beside Y. The text is read and
// written exactly, lines ended by carriage return and line feed, so a map read and written back
// gives the same bytes.
//
// Lines of values are addressed by a map index: 0..17 the X, Y and Z blocks (6 x axis + error type),
// 18..22 the D blocks, and for type 272 23..28 X1, 29..34 X2, 35..40 Y1, 41..46 Y2.
class CmpMap {
public:
    static constexpr int kFlexType = 272;
    static constexpr int kLineCount = 47;

    int32_t machineType = 0;
    int32_t increments = 0;
    int32_t rotaryIncrements = 0;
    double start[4] = {};
    double increment[4] = {};
    std::string serialNo;
    double flexStartY[2] = {}; // type 272: y of the X1 and X2 line starts
    double flexStartX[2] = {}; // type 272: x of the Y1 and Y2 line starts
    int32_t closing = 0;       // line 15
    std::vector<double> x, y, z, d, x1, x2, y1, y2;

    // False with the line and the reason in error; the map is unchanged then.
    bool Parse(const std::string& text, std::string& error);
    std::string Text() const;

    bool HasLine(int index) const;
    // The value at a position of a line; null outside the map.
    double* At(int index, int position);
    const double* At(int index, int position) const;

    // Changes N, keeping the values of the positions that remain.
    void SetIncrements(int32_t n);
    // Changes the machine type, giving the map the arrays that type has.
    void SetMachineType(int32_t type);

    // Merges a correction line (the same map index in a correction map with its own start, increment
    // and N) into this map: linear errors are added, straightness errors are added and the line's
    // original end-point slope is restored, angular errors replace the map's values. Positions
    // outside the correction's range keep their values.
    bool Merge(int index, const CmpMap& correction, std::string& error);

private:
    std::vector<double>* Array(int index, int& block);
    const std::vector<double>* Array(int index, int& block) const;
    static void Resize(std::vector<double>& array, int blocks, int32_t oldN, int32_t newN);
};
