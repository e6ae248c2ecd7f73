#pragma once

#include <string>
#include <vector>

class CAxisData;
class COrvaneDoc;

// Apply Corrections to a Volcomp Map: the error curve of the one run that the document displays
// (its axis and error type, the run marked as used in the error map) becomes a one-line correction
// map, which the TKVolcomp component merges into the map of an existing ".cmp" file and writes to a
// new one. Linear errors are added to the map, straightness errors added with the original slope
// restored, angular errors replace the map's values.
class CVolcompCorrection {
public:
    // The line of a correction map: where it starts, its step and its values.
    struct Line {
        double start = 0.0;
        double increment = 0.0;
        std::vector<double> values;
    };

    // 1 when the new map was written; 0 after the operator was told why not.
    static int Apply(const COrvaneDoc& doc, const std::string& existingPath, const std::string& newPath);

    // The correction line of a run of the axis for an error type, placed along a map whose increment
    // along the axis is mapIncrement: a run against the map's direction is turned round.
    static Line BuildLine(const CAxisData& axis, int run, int type, double mapIncrement);

    static constexpr const char* kNoData = "There is no data associated with the selected axis/error";
    static constexpr const char* kSingleRun =
        "This utility only supports corrections taken from a single run.\nPlease select only a single Run";
    static constexpr const char* kNoVolcomp =
        "The selected measurement test was not conducted with Volcomp switched on.\nLinear and straightness "
        "corrections require Volcomp to be switched.";
    static constexpr const char* kSamePath = "The new Volcomp file may not be the existing Volcomp "
                                             "file.\nPlease choose another name for the new file.";
    // More than this between the map's start and the run's start (mm) is worth a warning.
    static constexpr double kStartTolerance = 10.0;
};
