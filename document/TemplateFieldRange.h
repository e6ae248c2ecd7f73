#pragma once

// A field of a template as the editor labels it, the values it takes (a NaN is in none) and how a
// refusal words them, with their low and high end.
struct CTemplateFieldRange {
    const char* field;
    double low, high;
    const char* takes = "the template editor takes %g to %g";
    bool Holds(double value) const { return value >= low && value <= high; }
};
