#pragma once

// A position of the CMM in machine coordinates: X, Y, Z, W and two further coordinates (mm).
// Passed to and from the controller drivers and kept by each axis record as its start positions.
class CCmmPos {
public:
    CCmmPos() = default;
    CCmmPos(double x, double y, double z) : x(x), y(y), z(z) {}
    CCmmPos(double x, double y, double z, double w) : x(x), y(y), z(z), w(w) {}
    // The fourth coordinate stays 0.0: five values are X, Y, Z and the fifth and sixth.
    CCmmPos(double x, double y, double z, double a, double b) : x(x), y(y), z(z), a(a), b(b) {}
    CCmmPos(double x, double y, double z, double w, double a, double b)
        : x(x), y(y), z(z), w(w), a(a), b(b) {}
    CCmmPos(const CCmmPos&) = default;
    CCmmPos& operator=(const CCmmPos&) = default;
    virtual ~CCmmPos() = default;

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 0.0;
    double a = 0.0; // fifth coordinate
    double b = 0.0; // sixth coordinate
};
