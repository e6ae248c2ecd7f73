#pragma once

#include "document/AxisData.h"
#include "framework/core/TaskPool.h"
#include "views/GraphCurve.h"
#include "views/GraphGeometry.h"
#include "views/GraphLayout.h"
#include "views/RunCurves.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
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
    // Changes with every record shown, set or taken again.
    uint64_t Generation() const { return m_generation; }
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

    // The update rules of the graph's toggles.
    static bool HasReturnRun0(const CAxisData& axis);
    static bool CanRemoveHysteresis(const CAxisData& axis);

    // What one paint shows, before the base layout runs.
    struct Plot {
        bool drawn = false; // false: the background only
        // The axis as shown: the graph's own record, or a working copy when a removal changed it
        // (a paint without removals copies no steps).
        std::shared_ptr<const CAxisData> shown = std::make_shared<const CAxisData>();
        double unitFactor = 1.0;
        std::string status; // why a removal was left out
        // The data limits of the shown kind in stored units.
        double dataMin = 0.0;
        double dataMax = 0.0;
        const CAxisData& Axis() const { return *shown; }
    };
    // The working copy, the removals, the unit factor and the data limits (kept while the record,
    // the kind and the removals stay), then titles and ranges into the layout.
    Plot Prepare(const AxisDataGraphFlags& flags, CGraphLayout& layout) const;
    // Titles and ranges for data limits in stored units.
    void SetupGraph(const CAxisData& axis, double unitFactor, double dataMin, double dataMax,
                    CGraphLayout& layout) const;

    // After the layout has its rectangles: the curves of an error type or of the temperatures,
    // kept while the shown record, the kind, the toggles and the plot's place and range stay.
    const std::vector<GraphCurve>& ErrorCurves(const Plot& plot, const AxisDataGraphFlags& flags,
                                               const CGraphLayout& layout) const;
    const std::vector<GraphCurve>& EnvCurves(const Plot& plot, const CGraphLayout& layout) const;
    // The start and stop offsets, left first.
    std::vector<GraphOffsetBand> OffsetBands(const Plot& plot, const CGraphLayout& layout) const;

private:
    // What a paint computes that outlives it: repaints of an unchanged record (the window
    // uncovered, a menu closed over it) need not walk its step lists again. SetAxisData and
    // ShowAxis start a new generation, so nothing kept belongs to another record.
    struct PlotKey {
        uint64_t generation = 0;
        int type = -1;
        bool removeSlope = false;
        bool removeHysteresis = false;
        bool collecting = false;
        bool operator==(const PlotKey&) const = default;
    };
    struct CurveKey {
        const CAxisData* shown = nullptr;
        uint64_t generation = 0;
        int type = -1;
        double unitFactor = 0.0;
        bool averageLine = false;
        bool smoothAverageLine = false;
        CGraphLayout::PixelMap map;
        bool operator==(const CurveKey&) const = default;
    };
    struct Kept {
        std::optional<PlotKey> plotKey;
        Plot plot;
        std::optional<CurveKey> curveKey;
        // Holds the record the curves were made of, so no other takes its address meanwhile.
        std::shared_ptr<const CAxisData> curvesOf;
        std::vector<GraphCurve> curves;
    };

    CRunCurves::Request RequestOf(const Plot& plot, const AxisDataGraphFlags& flags) const;
    CurveKey CurveKeyOf(const Plot& plot, const AxisDataGraphFlags& flags,
                        const CGraphLayout::PixelMap& map) const;
    // True when the kept curves are those of the key; otherwise empties them for the new key.
    bool CurvesKept(const CurveKey& key, const Plot& plot) const;
    // The plot's curves for the mapping of the last paint with its data limits in one walk; false
    // (the limits still to find) when there was no paint yet or the runs need more than one walk.
    bool MakeCurvesWithLimits(Plot& plot, const AxisDataGraphFlags& flags) const;
    void NewRecord();

    std::shared_ptr<const CAxisData> m_axis = std::make_shared<const CAxisData>();
    uint64_t m_generation = 0;
    mutable Kept m_kept;
    // How the last paint mapped its plot, whatever record it showed.
    mutable std::optional<CGraphLayout::PixelMap> m_lastMap;
    std::string m_serial;
    int m_type = 0;
    // Walks the runs of a long record side by side; copies of the graph share it.
    std::shared_ptr<fw::TaskPool> m_pool = std::make_shared<fw::TaskPool>(fw::TaskPool::ThreadsFor(3));
};
