#pragma once

#include "document/RecordTypes.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

class CAxisData;

// The axis data editor's import of a measured deviation curve: a text file of "position,deviation"
// lines, scaled by the operator's factor, through which a cubic spline gives the value at each
// step's nominal position. Deviations of lengths are read in micrometres and angles in radians;
// the record keeps millimetres and radians.
class CAxisDataImport {
public:
    static constexpr const char* kFormatInvalid =
        "Data format invalid. Expecting 2 comma separated values per line (position/deviation)";
    static constexpr const char* kFileReadError = "File Read Error";
    static constexpr const char* kNotCovered =
        "Warning:One or more points could not be calculated because the\nmeasured data does not cover the "
        "complete axis travel\nYou should check the resulting graph and manually edit any points that "
        "appear incorrect";
    static constexpr const char* kTooFewPoints =
        "The file holds fewer than two points (position, deviation).\nNothing was imported.";
    static constexpr const char* kImported =
        "The imported data has been successfully read in.\nFor Linear and Straightness data you should edit "
        "the Start Position values.\nCheck that the first and last imported deviations are correct and edit "
        "if "
        "necessary";
    static constexpr const char* kAskRollByLevel =
        "The calibration template for this axis was setup for ROLL computation from 2 straightness runs.\nDo "
        "you want to change this to a computation to be from Levels instead?";
    static constexpr const char* kRollNeedsSingleRun =
        "Changing the ROLL method can only conducted when a single Run of data exists.\nPlease delete the "
        "other runs first and try again";
    static constexpr const char* kScaleMicrons =
        "Orvane expects deviations to be in units of microns.\nEnter a scaling factor as needed";
    static constexpr const char* kScaleRadians =
        "Orvane expects deviations to be in units of radians.\nEnter a scaling factor as needed";

    struct Points {
        std::vector<std::pair<double, double>> points; // position (mm), deviation times the factor
        // Why nothing may be imported (the file could not be read, or a line is not two finite
        // numbers, naming the file, the line and the field); empty when the points can be used.
        std::string message;
        bool refused() const { return !message.empty(); }
    };

    // Reads the lines of the text until an empty line or the end; blanks anywhere are ignored. A
    // line whose position or deviation is not a finite number refuses the whole import: no points,
    // the format message with the file, the line and the field.
    static Points Read(const std::string& text, double factor, const std::string& fileName = {});
    // Read on the file's text, taken through the one reader of whole files: a FIFO or a device is
    // refused at once, and so is a file far larger than any measured curve.
    static Points ReadFile(const std::string& path, double factor);
    // The operator's factor: one number and nothing else.
    static std::optional<double> ParseFactor(const std::string& text);
    // Whether the kind, with that roll method, is an angle (radians) rather than a length.
    static bool IsAngle(int kind, enRollMethod rollMethod);
    // What one deviation unit of the file is in the record: 0.001 (µm to mm) or 1 (radians).
    static double ToRecordUnit(int kind, enRollMethod rollMethod);

    // Stores the curve's values into run 0..7 and kind 0..5 of the axis: each pair of out-run and
    // in-run steps gets the value at the out-run step's nominal position; a step outside the curve
    // keeps its value. The run's completed count becomes twice the pairs, the run is used in the
    // error map and the axis takes the roll method. False with the reason, axis unchanged, when
    // fewer than two points were read. notCovered tells whether a step lay outside the curve.
    static bool Apply(CAxisData& axis, int run, int kind, const Points& points, enRollMethod rollMethod,
                      bool& notCovered, std::string& error);
};
