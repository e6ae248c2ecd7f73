#pragma once

#include "document/AxisData.h"
#include "views/GraphGeometry.h"
#include "views/GraphLayout.h"

#include <memory>
#include <string>
#include <vector>

// The display flags of the measured-data graph: the document's toggles, and whether a data
// collection is running (then the raw runs are shown).
struct AxisDataGraphFlags {
    bool removeSlope = false;
    bool removeHysteresis = false;
    bool averageLine = false;
    bool smoothAverageLine = false;
    bool offsetLines = false;
    bool collecting = false;
};

// One curve as the painter draws it, in device units.
struct GraphCurve {
    Rgb colour{};
    int width = 1;
    bool dashed = false;
    int marker = -1; // enMarker at every point, or none
    std::vector<GraphPoint> points;
};

// A shaded start or stop offset at one end of the plot, with its "%i mm" label, drawn centred and
// bottom-aligned at labelAt.
struct GraphOffsetBand {
    PixelRect rect;
    std::string label;
    GraphPoint labelAt;
};

// What the measured-data graph of one axis record computes: unit factor and texts by error type,
// the X and Y ranges with their ticks, slope and hysteresis removal and the average line on a
// working copy, and the curves of the runs in device units. It never changes the document.
class CAxisDataGraph {
public:
    static constexpr int kEnvironment = 6; // the error type that shows temperatures
    static const Rgb kRunColours[kMaxNoOfRuns];
    static constexpr Rgb kOffsetColour = Rgb{210, 210, 210};

    void SetAxisData(CAxisData axis, const std::string& serialLabel);
    // Shows an axis the caller holds, without a copy: the caller keeps it alive and unchanged for
    // as long as the graph shows it.
    void ShowAxis(const CAxisData& axis, const std::string& serialLabel);
    void SetDataType(int type) { m_type = type; }
    const CAxisData& Axis() const { return *m_axis; }
    int DataType() const { return m_type; }
    const std::string& SerialLabel() const { return m_serial; }

    // 0.0 for an error type outside 0..6.
    static double UnitFactor(int type, enRollMethod rollMethod);
    static const char* TypeTitle(int type, enRollMethod rollMethod);
    static const char* AxisTitleY(int type, enRollMethod rollMethod);
    static double GetTickSpacing(int count, double min, double max);

    // Data limits in stored units over the runs that count for the type; never degenerate.
    static void GetDataLimits(const CAxisData& axis, int type, double& min, double& max);
    // Subtracts the line through 0 at the reference run's first position and its last step; 0 and
    // the reason in why (data unchanged) when there is no line to take.
    static int RemoveSlope(CAxisData& axis, int type, std::string& why);
    // Shifts each used run's return run onto its outward run by their mean difference.
    static int RemoveHysteresis(CAxisData& axis, int type);
    // The mean of outward and return runs of all used runs, step by step; 0 for unequal runs.
    static int CreateAverage(const CAxisData& axis, int type, std::vector<CStepData>& out);

    // The values of one error kind of one run and direction in list order, a no-value where a
    // step has none: a paint reads the long step lists once and works on these.
    struct Series {
        int run = 0;
        int dir = 0;
        std::vector<double> nominal;
        std::vector<double> value;
    };
    // Both directions of every run used in the error map for the type, with the values of the
    // kind (by default the type itself).
    static std::vector<Series> SeriesOf(const CAxisData& axis, int type, int kind = -1);

    // The update rules of the graph's toggles.
    static bool HasReturnRun0(const CAxisData& axis);
    static bool CanRemoveHysteresis(const CAxisData& axis);

    // What one paint shows, before the base layout runs.
    struct Plot {
        bool drawn = false; // false: the background only
        // The axis as shown: the graph's own record, or a working copy when a removal changed it
        // (a paint without removals copies no steps).
        std::shared_ptr<const CAxisData> shown = std::make_shared<const CAxisData>();
        // The series of the shown error kind.
        std::shared_ptr<const std::vector<Series>> series = std::make_shared<const std::vector<Series>>();
        double unitFactor = 1.0;
        std::string status; // why a removal was left out
        const CAxisData& Axis() const { return *shown; }
    };
    // The working copy, the removals, the unit factor, then titles and ranges into the layout.
    Plot Prepare(const AxisDataGraphFlags& flags, CGraphLayout& layout) const;
    // The Y range comes from the series when given, else from the axis.
    void SetupGraph(const CAxisData& axis, double unitFactor, CGraphLayout& layout,
                    const std::vector<Series>* series = nullptr) const;

    // After the layout has its rectangles: the curves of an error type or of the temperatures.
    std::vector<GraphCurve> ErrorCurves(const Plot& plot, const AxisDataGraphFlags& flags,
                                        const CGraphLayout& layout) const;
    std::vector<GraphCurve> EnvCurves(const Plot& plot, const CGraphLayout& layout) const;
    // The start and stop offsets, left first.
    std::vector<GraphOffsetBand> OffsetBands(const Plot& plot, const CGraphLayout& layout) const;

private:
    // The series of the graph's own record for one kind: repaints of an unchanged record (the
    // window uncovered, a menu closed over it) need not walk its step lists again. SetAxisData and
    // ShowAxis clear it, so it always belongs to the record shown.
    struct SeriesCache {
        int type = -1;
        std::shared_ptr<const std::vector<Series>> series;
    };

    std::shared_ptr<const CAxisData> m_axis = std::make_shared<const CAxisData>();
    mutable SeriesCache m_cache;
    std::string m_serial;
    int m_type = 0;
};
