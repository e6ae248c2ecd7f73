/*
 * Computes what the measured-data graph of one axis record shows: unit factors and titles per
 * error type, X and Y ranges with ticks, slope and hysteresis removal on a working copy, the run
 * curves in pixels, and the offset bands. Each paint first calls Prepare. Prepare builds a Plot,
 * copying the record only when a removal applies, keeps it in m_kept under a PlotKey, and writes
 * titles and ranges into the layout. Once the layout is mapped, ErrorCurves or EnvCurves make the
 * curves, kept under a CurveKey that includes the pixel mapping. SetAxisData and ShowAxis start a
 * new generation, so nothing kept for the previous record is reused.
 */
#include "views/AxisDataGraph.h"

#include "framework/core/Format.h"

#include <algorithm>
#include <cmath>

namespace {

// The X range reaches the single-precision 0.1 mm beyond the actual limits.
const double kLimitMargin = double(0.1f);

// Copies the run's step list into a vector, so its steps can be indexed and stay as they were read
// while ForEachStep rewrites the same list.
std::vector<CStepData> StepsOf(const CAxisData& axis, int run, int dir) {
    const CAxisData::StepList& steps = axis.GetSteps(run, dir);
    return std::vector<CStepData>(steps.begin(), steps.end());
}

// Rewrites every step of one list; the run's completed counts stay as they are.
template <class F> void ForEachStep(CAxisData& axis, int run, int dir, F change) {
    // The loop has no increment: GetNext advances pos, and the walk ends when pos is null.
    for (CAxisData::Position pos = axis.GetHeadPosition(run, dir); !pos.IsNull();) {
        // GetNext moves pos past the step, so the step's own position is kept in at for the write
        // back.
        const CAxisData::Position at = pos;
        CStepData step = axis.GetNext(run, pos, dir);
        change(step);
        axis.SetAt(run, at, step, dir, 0, 0, 0);
    }
}

bool HasValue(double v) {
    return CRunCurves::HasValue(v);
}

// A run counts for the type when the run status reports it as used; the removals, the error limits
// and the average skip all other runs.
bool Used(const CAxisData& axis, int run, int type) {
    return axis.GetRunStatus().IsUsedInEM(run, type) != 0;
}

// Widens a range narrower than 1e-12 by 5% of each end's magnitude, or to ±0.5 at zero: min = max
// = 2.0 gives 1.9..2.1, min = max = -2.0 gives -2.1..-1.9, and 0..0 gives -0.5..0.5.
void Widen(double& min, double& max) {
    if (std::fabs(max - min) >= 1e-12)
        return;
    min = min == 0.0 ? -0.5 : min - 0.05 * std::fabs(min);
    max = max == 0.0 ? 0.5 : max + 0.05 * std::fabs(max);
}

// A multiple of the spacing, allowing for the rounding of the division.
bool IsMultiple(double v, double spacing) {
    const double q = v / spacing;
    // Example: 0.3 / 0.1 gives 2.9999999999999996, which is within 1e-9 of 3, so 0.3 counts as a
    // multiple of 0.1.
    return std::fabs(q - std::round(q)) < 1e-9;
}

// The limits found, as the graph's range needs them: never degenerate.
void WidenedLimits(const CRunCurves::Limits& limits, double& min, double& max) {
    // With no value found, both ends are 0 and Widen turns them into -0.5..0.5.
    min = limits.found ? limits.min : 0.0;
    max = limits.found ? limits.max : 0.0;
    Widen(min, max);
}

// The data limits of one kind over both directions of the runs used for the type.
void LimitsOf(const CAxisData& axis, int type, double& min, double& max) {
    CRunCurves::Limits limits;
    for (int run = 0; run < kMaxNoOfRuns; ++run) {
        if (!Used(axis, run, type))
            continue;
        for (int dir : {RUN_OUTWARD, RUN_RETURN})
            for (const CStepSeries::Point& step : axis.GetSteps(run, dir).Series(type).points)
                if (HasValue(step.value))
                    limits.Add(step.value);
    }
    WidenedLimits(limits, min, max);
}

} // namespace

// Indexed by run number in EnvCurves, and passed whole to the curve request.
const Rgb CAxisDataGraph::kRunColours[kMaxNoOfRuns] = {Rgb{255, 0, 0},   Rgb{0, 0, 225},  Rgb{0, 130, 0},
                                                       Rgb{132, 0, 132}, Rgb{132, 0, 0},  Rgb{0, 0, 132},
                                                       Rgb{132, 130, 0}, Rgb{255, 0, 255}};

void CAxisDataGraph::SetAxisData(CAxisData axis, const std::string& serialLabel) {
    // Takes the record by value and moves it into shared ownership, so the graph keeps it alive
    // itself.
    m_axis = std::make_shared<const CAxisData>(std::move(axis));
    NewRecord();
    m_serial = serialLabel;
}

void CAxisDataGraph::ShowAxis(const CAxisData& axis, const std::string& serialLabel) {
    // The aliasing constructor with an empty owner gives a pointer to the caller's record that
    // owns nothing and frees nothing when dropped.
    m_axis = std::shared_ptr<const CAxisData>(std::shared_ptr<const CAxisData>(), &axis);
    NewRecord();
    m_serial = serialLabel;
}

void CAxisDataGraph::NewRecord() {
    // A new generation makes every later PlotKey and CurveKey differ from the kept ones. m_lastMap
    // is left as it is, so the next Prepare can still make curves with the last paint's mapping.
    ++m_generation;
    m_kept = {};
}

// The factor that stored values are multiplied by for the Y axis; AxisTitleY names 1000 as µm and
// 1000000 as µrad. Roll takes the µrad factor only with RM_DIRECT. The 0.0 of an unknown type
// leaves Prepare's plot undrawn.
double CAxisDataGraph::UnitFactor(int type, enRollMethod rollMethod) {
    switch (type) {
    case DT_LINEAR:
    case DT_HOR_STRAIGHTNESS:
    case DT_VER_STRAIGHTNESS:
        return 1000.0;
    case DT_ROLL:
        return rollMethod == RM_DIRECT ? 1000000.0 : 1000.0;
    case DT_PITCH:
    case DT_YAW:
        return 1000000.0;
    case kEnvironment:
        return 1.0;
    default:
        return 0.0;
    }
}

const char* CAxisDataGraph::TypeTitle(int type, enRollMethod rollMethod) {
    switch (type) {
    case DT_LINEAR:
        return "Linear";
    case DT_HOR_STRAIGHTNESS:
        return "Horizontal Straightness";
    case DT_VER_STRAIGHTNESS:
        return "Vertical Straightness";
    case DT_ROLL:
        // The asterisk marks roll taken by a method other than RM_DIRECT, whose factor is 1000.
        return rollMethod == RM_DIRECT ? "Roll" : "Roll*";
    case DT_PITCH:
        return "Pitch";
    case DT_YAW:
        return "Yaw";
    case kEnvironment:
        return "Environment Data";
    default:
        return "";
    }
}

const char* CAxisDataGraph::AxisTitleY(int type, enRollMethod rollMethod) {
    // Latin-1, as every text of the program.
    const double factor = UnitFactor(type, rollMethod);
    // Environment is tested first, since its factor 1.0 matches neither unit text.
    if (type == kEnvironment)
        return "Temperature [\xB0"
               "C]";
    if (factor == 1000.0)
        return "Error [\xB5m]";
    if (factor == 1000000.0)
        return "Error [\xB5rad]";
    return "";
}

double CAxisDataGraph::GetTickSpacing(int count, double min, double max) {
    // Equal ends have no span to divide, so they get spacing 1.0.
    if (min == max)
        return 1.0;
    // fabs lets min and max come in either order. A count of 0 gives an infinite quotient, which
    // the check below turns into 1.0.
    double v = std::fabs((max - min) / count);
    // A range that is not a number, or too small to see, would never reach the 1..10 decade.
    if (!std::isfinite(v) || v < 1e-300)
        return 1.0;
    int divisions = 0;
    int multiplications = 0;
    while (v > 10.0) {
        v /= 10.0;
        ++divisions;
    }
    while (v < 1.0) {
        v *= 10.0;
        ++multiplications;
    }
    v = v <= 1.0 ? 1.0 : v <= 2.0 ? 2.0 : v <= 5.0 ? 5.0 : 10.0;
    return divisions ? v * std::pow(10.0, divisions) : v / std::pow(10.0, multiplications);
}

void CAxisDataGraph::GetDataLimits(const CAxisData& axis, int type, double& min, double& max) {
    // Error types take their limits from the used runs only; the environment kind takes every run,
    // as EnvCurves draws every run.
    if (type != kEnvironment) {
        LimitsOf(axis, type, min, max);
        return;
    }
    CRunCurves::Limits limits;
    for (int run = 0; run < kMaxNoOfRuns; ++run)
        for (int dir : {RUN_OUTWARD, RUN_RETURN})
            for (const CStepData& step : axis.GetSteps(run, dir)) {
                const double air = step.GetWeatherData().GetAirTemperature();
                const double mat = step.GetWeatherData().GetAvgMatTemperature();
                // A step adds both temperatures or neither: both must pass IsTemperatureReading
                // and be finite.
                if (IsTemperatureReading(air) && IsTemperatureReading(mat) && std::isfinite(air) &&
                    std::isfinite(mat)) {
                    limits.Add(air);
                    limits.Add(mat);
                }
            }
    WidenedLimits(limits, min, max);
}

int CAxisDataGraph::RemoveSlope(CAxisData& axis, int type, std::string& why) {
    // The reference is the first used run, or run 0 when no run is used for the type.
    int reference = 0;
    for (int run = 0; run < kMaxNoOfRuns; ++run)
        if (Used(axis, run, type)) {
            reference = run;
            break;
        }
    // An empty reference run returns 0 and leaves why as it was.
    if (axis.IsEmpty(reference, RUN_OUTWARD))
        return 0;
    const std::vector<CStepData> steps = StepsOf(axis, reference, RUN_OUTWARD);

    // Per error kind the line runs from the first to the last step that has a value of it.
    struct Line {
        bool valid = false;
        double start = 0.0;
        double slope = 0.0;
    };
    Line lines[kNoOfDataTypes];
    for (int t = 0; t < kNoOfDataTypes; ++t) {
        auto first = std::find_if(steps.begin(), steps.end(),
                                  [t](const CStepData& s) { return HasValue(s.GetData(t)); });
        auto last = std::find_if(steps.rbegin(), steps.rend(),
                                 [t](const CStepData& s) { return HasValue(s.GetData(t)); });
        if (first == steps.end())
            continue;
        // The span is measured in nominal positions between those two steps; when only one step
        // has a value, the span is 0.
        const double span = last->GetNominal() - first->GetNominal();
        if (span == 0.0 || !std::isfinite(span)) {
            // Only the shown type's missing line stops the removal; other types with no line are
            // just left uncorrected.
            if (t == type) {
                why = "Remove Slope: the reference run begins and ends at one position, so the slope is left "
                      "in.";
                return 0;
            }
            continue;
        }
        // The line passes through 0 at the first step's position and through the last step's
        // value, whatever the first value is. Example: first step at 0, last at 500 with value
        // 0.01 gives slope 2e-5, so a step at 250 loses 0.005.
        lines[t] = {true, first->GetNominal(), last->GetData(t) / span};
    }
    // The lines of all error types, not only the shown one, come from the reference run and are
    // subtracted from both directions of every used run.
    for (int run = 0; run < kMaxNoOfRuns; ++run) {
        if (!Used(axis, run, type))
            continue;
        for (int dir : {RUN_OUTWARD, RUN_RETURN})
            ForEachStep(axis, run, dir, [&](CStepData& step) {
                for (int t = 0; t < kNoOfDataTypes; ++t)
                    if (lines[t].valid && HasValue(step.GetData(t)))
                        step.SetData(t,
                                     step.GetData(t) - lines[t].slope * (step.GetNominal() - lines[t].start),
                                     step.GetRangeFlag(t));
            });
    }
    return 1;
}

int CAxisDataGraph::RemoveHysteresis(CAxisData& axis, int type) {
    // Run 0's outward run must have steps, whichever runs are used.
    if (axis.IsEmpty(0, RUN_OUTWARD))
        return 0;
    for (int run = 0; run < kMaxNoOfRuns; ++run) {
        if (!Used(axis, run, type))
            continue;
        const std::vector<CStepData> outward = StepsOf(axis, run, RUN_OUTWARD);
        const std::vector<CStepData> back = StepsOf(axis, run, RUN_RETURN);
        double shift[kNoOfDataTypes] = {};
        for (int t = 0; t < kNoOfDataTypes; ++t) {
            double sum = 0.0;
            int pairs = 0;
            // Steps are paired by index: the k-th outward step with the k-th return step.
            // CanRemoveHysteresis checks that the counts agree.
            for (size_t k = 0; k < outward.size() && k < back.size(); ++k)
                if (HasValue(outward[k].GetData(t)) && HasValue(back[k].GetData(t))) {
                    sum += back[k].GetData(t) - outward[k].GetData(t);
                    ++pairs;
                }
            // Example: differences of 0.002 and 0.004 give a shift of 0.003. A type without any
            // pair gets 0 and stays as it is.
            shift[t] = pairs ? sum / pairs : 0.0;
        }
        // Only the return run moves; the outward run is the reference.
        ForEachStep(axis, run, RUN_RETURN, [&](CStepData& step) {
            for (int t = 0; t < kNoOfDataTypes; ++t)
                if (HasValue(step.GetData(t)))
                    step.SetData(t, step.GetData(t) - shift[t], step.GetRangeFlag(t));
        });
    }
    return 1;
}

int CAxisDataGraph::CreateAverage(const CAxisData& axis, int type, std::vector<CStepData>& out) {
    out.clear();
    for (int t = 0; t < kNoOfDataTypes; ++t) {
        // Each data type gets its own average from CRunCurves. One empty result clears out and
        // returns 0, so out is all or nothing.
        const std::vector<std::pair<double, double>> average = CRunCurves::AverageOf(axis, type, t);
        if (average.empty()) {
            out.clear();
            return 0;
        }
        if (out.empty()) {
            // The steps of the first used run carry the average.
            for (int run = 0; run < kMaxNoOfRuns && out.empty(); ++run)
                if (Used(axis, run, type)) {
                    // The first used run's outward steps are copied whole, so each step keeps its
                    // nominal and other fields; only the averaged values are replaced below.
                    const CAxisData::StepList& first = axis.GetSteps(run, RUN_OUTWARD);
                    out.assign(first.begin(), first.end());
                }
        }
        // Step k takes the k-th average value, with range flag 0.
        for (size_t k = 0; k < out.size(); ++k)
            out[k].SetData(t, average[k].second, 0);
    }
    // With no used run nothing is copied, and the result is 0.
    return out.empty() ? 0 : 1;
}

bool CAxisDataGraph::HasReturnRun0(const CAxisData& axis) {
    return !axis.IsEmpty(0, RUN_RETURN);
}

bool CAxisDataGraph::CanRemoveHysteresis(const CAxisData& axis) {
    if (!HasReturnRun0(axis))
        return false;
    // Only the required runs, capped at kMaxNoOfRuns, need equal outward and return counts, which
    // is the index pairing RemoveHysteresis relies on.
    for (int run = 0; run < int(axis.GetReqNoOfRuns()) && run < kMaxNoOfRuns; ++run)
        if (axis.GetCount(run, RUN_RETURN) != axis.GetCount(run, RUN_OUTWARD))
            return false;
    return true;
}

CAxisDataGraph::Plot CAxisDataGraph::Prepare(const AxisDataGraphFlags& flags, CGraphLayout& layout) const {
    bool anyOutward = false;
    // Without outward steps in any run, the default Plot is returned undrawn; the layout is not
    // touched and nothing kept changes.
    for (int run = 0; run < kMaxNoOfRuns; ++run)
        anyOutward = anyOutward || !m_axis->IsEmpty(run, RUN_OUTWARD);
    if (!anyOutward)
        return Plot();
    // Removals are off while collecting, so the raw runs show. The key then carries false for
    // both, so toggling them during a collection does not rebuild the plot.
    const bool removals = !flags.collecting && (flags.removeSlope || flags.removeHysteresis);
    const PlotKey key{m_generation, m_type, removals && flags.removeSlope, removals && flags.removeHysteresis,
                      flags.collecting};
    if (m_kept.plotKey != key) {
        Plot plot;
        plot.shown = m_axis;
        if (removals) {
            // The removals work on a copy; m_axis stays as it was set.
            auto working = std::make_shared<CAxisData>(*m_axis);
            // Slope comes out before hysteresis, so the return shift is measured on data with the
            // slope already removed.
            if (flags.removeSlope)
                RemoveSlope(*working, m_type, plot.status);
            if (flags.removeHysteresis)
                RemoveHysteresis(*working, m_type);
            plot.shown = std::move(working);
        }
        // The roll method comes from the shown record, so the roll factor follows it.
        plot.unitFactor = UnitFactor(m_type, plot.Axis().GetRollMethod());
        if (plot.unitFactor != 0.0) {
            plot.drawn = true;
            // With a mapping from an earlier paint, curves and limits come from one walk;
            // otherwise GetDataLimits walks the runs for the limits alone.
            if (!MakeCurvesWithLimits(plot, flags))
                GetDataLimits(plot.Axis(), m_type, plot.dataMin, plot.dataMax);
        }
        m_kept.plot = std::move(plot);
        m_kept.plotKey = key;
    }
    // The layout is set up on every call, also when the plot was kept.
    if (m_kept.plot.drawn)
        SetupGraph(m_kept.plot.Axis(), m_kept.plot.unitFactor, m_kept.plot.dataMin, m_kept.plot.dataMax,
                   layout);
    // Returns a copy that shares the shown record with the kept plot.
    return m_kept.plot;
}

bool CAxisDataGraph::MakeCurvesWithLimits(Plot& plot, const AxisDataGraphFlags& flags) const {
    // A record just changed is read once: its curves are made as the last paint mapped its plot while
    // the limits are gathered, and the paint takes them when it maps the plot the same way.
    if (!m_lastMap || m_type < 0 || m_type >= kNoOfDataTypes)
        return false;
    CRunCurves::Limits limits;
    std::vector<GraphCurve> curves;
    // Passing &limits has Make gather the data limits while it builds the curves.
    if (!CRunCurves::Make(plot.Axis(), RequestOf(plot, flags), *m_lastMap, curves, &limits, m_pool.get()))
        return false;
    WidenedLimits(limits, plot.dataMin, plot.dataMax);
    // This is the key ErrorCurves will form if the paint maps the plot as the last one did, so
    // that paint finds the curves kept. The record's address stays the same when Prepare moves
    // plot into m_kept.
    m_kept.curveKey = CurveKeyOf(plot, flags, *m_lastMap);
    m_kept.curvesOf = plot.shown;
    m_kept.curves = std::move(curves);
    return true;
}

void CAxisDataGraph::SetupGraph(const CAxisData& axis, double unitFactor, double dataMin, double dataMax,
                                CGraphLayout& layout) const {
    std::string title = m_serial.empty() ? std::string() : "(" + m_serial + ") ";
    title += axis.GetAxisName() + ", Measured Data: " + TypeTitle(m_type, axis.GetRollMethod());
    layout.SetTitle(title);
    layout.SetTitleAxisY(AxisTitleY(m_type, axis.GetRollMethod()));
    layout.SetTitleAxisX("Measured Axis (Nominal) [mm]");

    double positive = 0.0;
    double negative = 0.0;
    axis.GetLimits(positive, negative);
    // Example: limits -10 and 2990 give -10.1..2990.1, a span of 3000.2, so ticks fall every 200
    // with grid lines every 50.
    const double xMin = negative - kLimitMargin;
    const double xMax = positive + kLimitMargin;
    const double xTick = xMax - xMin > 3000.0 ? 200.0 : 100.0;
    layout.SetTicksSpacingX(xTick);
    layout.SetGridTicksSpacingX(xTick / 4.0);
    layout.SetXDecimal(0);

    // Example: data limits -0.0021..0.0047 with factor 1000 give -2.1..4.7. The spacing 6.8 / 12 =
    // 0.567 rounds to 1.0, so the ends are pushed out to -3 and 5, with grid lines every 0.2.
    double yMin = dataMin * unitFactor;
    double yMax = dataMax * unitFactor;
    const double yTick = GetTickSpacing(12, yMin, yMax);
    if (!IsMultiple(yMax, yTick))
        yMax = std::ceil(yMax / yTick) * yTick;
    if (!IsMultiple(yMin, yTick))
        yMin = std::floor(yMin / yTick) * yTick;
    layout.SetTicksSpacingY(yTick);
    layout.SetGridTicksSpacingY(yTick / 5.0);
    layout.SetYDecimal(2);
    layout.SetRange(xMin, yMin, xMax, yMax);
}

CRunCurves::Request CAxisDataGraph::RequestOf(const Plot& plot, const AxisDataGraphFlags& flags) const {
    CRunCurves::Request request;
    request.type = m_type;
    request.unitFactor = plot.unitFactor;
    request.runColours = kRunColours;
    // The average line is never drawn while collecting; CurveKeyOf keeps the same rule.
    request.averageLine = flags.averageLine && !flags.collecting;
    request.smoothAverageLine = flags.smoothAverageLine;
    return request;
}

CAxisDataGraph::CurveKey CAxisDataGraph::CurveKeyOf(const Plot& plot, const AxisDataGraphFlags& flags,
                                                    const CGraphLayout::PixelMap& map) const {
    CurveKey key;
    // Besides the request's fields, the key holds the shown record's address, the generation and
    // the pixel mapping, so a change in any of them makes the curves again.
    key.shown = plot.shown.get();
    key.generation = m_generation;
    key.type = m_type;
    key.unitFactor = plot.unitFactor;
    key.averageLine = flags.averageLine && !flags.collecting;
    key.smoothAverageLine = flags.smoothAverageLine;
    key.map = map;
    return key;
}

bool CAxisDataGraph::CurvesKept(const CurveKey& key, const Plot& plot) const {
    // The mapping is stored on a hit and a miss alike, for MakeCurvesWithLimits after the next
    // record change.
    m_lastMap = key.map;
    if (m_kept.curveKey == key)
        return true;
    // On a miss the new key is taken at once and the curves are emptied, so the caller must refill
    // m_kept.curves.
    m_kept.curveKey = key;
    m_kept.curvesOf = plot.shown;
    m_kept.curves.clear();
    return false;
}

const std::vector<GraphCurve>& CAxisDataGraph::ErrorCurves(const Plot& plot, const AxisDataGraphFlags& flags,
                                                           const CGraphLayout& layout) const {
    // Returned when there is nothing to draw; being static, the reference stays valid.
    static const std::vector<GraphCurve> kNone;
    if (!plot.drawn || m_type < 0 || m_type >= kNoOfDataTypes)
        return kNone;
    const CGraphLayout::PixelMap map = layout.Mapping();
    if (!CurvesKept(CurveKeyOf(plot, flags, map), plot))
        CRunCurves::Make(plot.Axis(), RequestOf(plot, flags), map, m_kept.curves, nullptr, m_pool.get());
    // The returned reference is to the kept vector, which the next curve call may rebuild.
    return m_kept.curves;
}

const std::vector<GraphCurve>& CAxisDataGraph::EnvCurves(const Plot& plot, const CGraphLayout& layout) const {
    static const std::vector<GraphCurve> kNone;
    if (!plot.drawn || m_type != kEnvironment)
        return kNone;
    const CGraphLayout::PixelMap map = layout.Mapping();
    // Default flags leave average lines out of the key, since the temperature curves have none.
    if (CurvesKept(CurveKeyOf(plot, {}, map), plot))
        return m_kept.curves;
    // Every run is drawn, used or not, matching the environment limits of GetDataLimits.
    for (int run = 0; run < kMaxNoOfRuns; ++run)
        for (int dir : {RUN_OUTWARD, RUN_RETURN}) {
            const CAxisData::StepList& steps = plot.Axis().GetSteps(run, dir);
            if (steps.empty())
                continue;
            const size_t n = steps.size();
            // Each run and direction with steps gives two curves: air temperature with diagonal
            // crosses, then material temperature with upright crosses; return runs are dashed.
            for (int which = 0; which < 2; ++which) {
                GraphCurve curve;
                curve.colour = kRunColours[run];
                curve.dashed = dir == RUN_RETURN;
                curve.marker = which == 0 ? MK_DIAGONAL_CROSS : MK_UPRIGHT_CROSS;
                // The return run is walked from its last step back to its first.
                for (size_t i = 0; i < n; ++i) {
                    const CStepData& step = steps[dir == RUN_RETURN ? n - 1 - i : i];
                    const double t = which == 0 ? step.GetWeatherData().GetAirTemperature()
                                                : step.GetWeatherData().GetAvgMatTemperature();
                    GraphPoint p;
                    // A sensor without a reading is left out as the range leaves it out.
                    if (IsTemperatureReading(t) && map.ToPixel(step.GetNominal(), t, p))
                        curve.points.push_back(p);
                }
                m_kept.curves.push_back(std::move(curve));
            }
        }
    return m_kept.curves;
}

std::vector<GraphOffsetBand> CAxisDataGraph::OffsetBands(const Plot& plot, const CGraphLayout& layout) const {
    if (!plot.drawn)
        return {};
    const CAxisData& axis = plot.Axis();
    uint32_t left = 0;
    uint32_t right = 0;
    // With a positive ADS the start offset is on the left, with a negative one the stop offset.
    // Any other ADS leaves both at 0, so both bands are empty and read 0 mm.
    if (axis.GetADS() == ADS_POSITIVE) {
        left = axis.GetStartOffset();
        right = axis.GetStopOffset();
    } else if (axis.GetADS() == ADS_NEGATIVE) {
        left = axis.GetStopOffset();
        right = axis.GetStartOffset();
    }
    const PixelRect& plotRect = layout.PlotRect();
    const int top = layout.DataToPixelY(layout.YMax());
    const int bottom = layout.DataToPixelY(layout.YMin());
    GraphOffsetBand l;
    // Each band spans the full Y range, from its X end inward by its offset.
    l.rect = {layout.DataToPixelX(layout.XMin()), top, layout.DataToPixelX(layout.XMin() + left), bottom};
    l.label = fw::Format("%i mm", int(left));
    // left / 2 is integer division on uint32_t, so an offset of 25 puts the label 12 mm in. The
    // left label sits layout.Spacing() above the plot's top; the right one sits at the top.
    l.labelAt = {layout.DataToPixelX(layout.XMin() + double(left / 2)), plotRect.top - layout.Spacing()};
    GraphOffsetBand r;
    r.rect = {layout.DataToPixelX(layout.XMax() - right), top, layout.DataToPixelX(layout.XMax()), bottom};
    r.label = fw::Format("%i mm", int(right));
    r.labelAt = {layout.DataToPixelX(layout.XMax() - double(right / 2)), plotRect.top};
    return {l, r};
}
