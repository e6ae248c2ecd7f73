#pragma once

#include <array>
#include <string>
#include <vector>

class CAxisData;

// What the axis data editor shows of one run and one error kind of an axis, as texts with one
// value a line, and how the edited texts go back into the axis record.
class CAxisDataText {
public:
    struct Texts {
        std::string outRun;
        std::string inRun;
        std::string nominal;
        std::string startX, startY, startZ;
        std::string temperatures;
        std::string sensors;
    };

    // "%.5f\r\n" for lengths (linear, straightness, roll derived from straightness), else
    // "%.8f\r\n" (angles in radians).
    static const char* ValueFormat(const CAxisData& axis, int kind);
    // Whether the values of the kind are angles.
    static bool IsAngle(const CAxisData& axis, int kind);
    // The caption of the out-run or in-run column with the unit the values are kept in
    // ("Out-Run [mm]", "In-Run [rad]"); without a kind chosen, no unit.
    static std::string ValueCaption(const CAxisData& axis, int kind, bool outRun);
    // The runs whose status for the kind is complete; none for a kind outside 0..5.
    static std::array<bool, 8> RunsEnabled(const CAxisData& axis, int kind);
    // The texts of run 0..7 and kind 0..5; only the sensor numbers without a selection. A value the
    // step holds none of (kNoValue) and a sensor without a reading are empty lines.
    static Texts Write(const CAxisData& axis, int run, int kind);
    // Stores the texts into the run and kind; an empty value or temperature line is stored as not
    // recorded. A line that is not a number refuses the whole edit: false, the axis unchanged and
    // error naming the line.
    static bool Read(CAxisData& axis, int run, int kind, const Texts& texts, std::string& error);
    // Negates the kind's value of every step of the run, both directions; a step without a value
    // keeps none.
    static void Invert(CAxisData& axis, int run, int kind);
    // The lines of a text split at line ends; a last line without one counts when not empty.
    static std::vector<std::string> Lines(const std::string& text);
};
