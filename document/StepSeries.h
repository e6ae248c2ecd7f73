#pragma once

#include <vector>

// What a graph reads of the steps of one run and direction for one data type: each step's nominal
// position along its axis and its value of that type, in the steps' order. A tenth of the bytes
// of the steps themselves, so a long run is drawn again without reading its steps.
struct CStepSeries {
    struct Point {
        double nominal = 0.0;
        double value = 0.0;
    };
    int type = -1;
    std::vector<Point> points;
};
