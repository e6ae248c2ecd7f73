#pragma once

#include "document/AxisSlot.h"
#include "document/FixCorrData.h"
#include "document/RecordTypes.h"
#include "document/StdDeflection.h"

#include <optional>
#include <string>
#include <vector>

class CGraphLayout;

// What the error-map graph computes before it paints one component of one map axis: the unit of
// the component, the dummy values cut from the tail, the ranges, ticks and titles of the plot, the
// annotation with the fixture correction or the standard deflection, and which axis records shade
// their offset areas.
class CErrorMapGraph {
public:
    // What the plot needs of the map, read once per fetch.
    struct Series {
        enAxis axis = AXIS_NONE;
        int component = 0;
        double start = 0.0;
        double increment = 0.0;
        std::vector<double> values; // map units: mm or rad
    };

    // A trailing run of equal values keeps only its first value; fewer than two values stay.
    static void TruncateTail(std::vector<double>& values);
    // 1000 for the lengths (0..2), 1 000 000 for the angles (3..5), 0 for anything else.
    static double UnitFactor(int component);
    // "Errormap X-Axis: Linear"; empty for an axis or type without a title.
    static std::string Title(enAxis axis, int type);
    // "Error [µm]" or "Error [µrad]"; empty where Title is.
    static std::string TitleAxisY(enAxis axis, int type);
    // The X range of the series, widened to whole multiples of the grid spacing.
    static void GetAxisLimits(const Series& series, double grid, double& min, double& max);
    // The Y range in shown units (values times unit) and its tick spacing, widened to ticks.
    static void GetDataLimits(const Series& series, double unit, double& min, double& max, double& tick);
    // Ticks, titles and range of the plot for the displayed type; false, with only the X ticks
    // set, for an axis or type the plot has no titles for.
    static bool SetupGraph(const Series& series, int displayType, CGraphLayout& layout);
    // The box text over the plot; empty when the axis and component have none.
    static std::string Annotation(enAxis axis, int component, const CFixCorrData& fixture,
                                  bool stdDeflectionUsed, const CStdDeflection& deflection, int machineType);
    // The map axis an axis record along that CMM axis belongs to while `shown` is displayed.
    static std::optional<enAxis> MapAxisOf(enAxisOfMeasurement aom, enAxis shown, int machineType);
};
