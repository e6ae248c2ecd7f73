#include "views/AxisDataGraph.h"

#include "errormap/ErrorMap.h"
#include "framework/core/Format.h"
#include "views/PolylineReducer.h"

#include <algorithm>
#include <cmath>

namespace {

// The X range reaches the single-precision 0.1 mm beyond the actual limits.
const double kLimitMargin = double(0.1f);

std::vector<CStepData> StepsOf(const CAxisData& axis, int run, int dir) {
    const CAxisData::StepList& steps = axis.GetSteps(run, dir);
    return std::vector<CStepData>(steps.begin(), steps.end());
}

// Rewrites every step of one list; the run's completed counts stay as they are.
template <class F> void ForEachStep(CAxisData& axis, int run, int dir, F change) {
    for (CAxisData::Position pos = axis.GetHeadPosition(run, dir); !pos.IsNull();) {
        const CAxisData::Position at = pos;
        CStepData step = axis.GetNext(run, pos, dir);
        change(step);
        axis.SetAt(run, at, step, dir, 0, 0, 0);
    }
}

bool HasValue(double v) {
    return v != kNoValue && std::isfinite(v);
}

bool Used(const CAxisData& axis, int run, int type) {
    return axis.GetRunStatus().IsUsedInEM(run, type) != 0;
}

void AddValue(double v, bool& found, double& min, double& max) {
    if (!found) {
        min = max = v;
        found = true;
    } else {
        min = std::min(min, v);
        max = std::max(max, v);
    }
}

void Widen(double& min, double& max) {
    if (std::fabs(max - min) >= 1e-12)
        return;
    min = min == 0.0 ? -0.5 : min - 0.05 * std::fabs(min);
    max = max == 0.0 ? 0.5 : max + 0.05 * std::fabs(max);
}

// A multiple of the spacing, allowing for the rounding of the division.
bool IsMultiple(double v, double spacing) {
    const double q = v / spacing;
    return std::fabs(q - std::round(q)) < 1e-9;
}

// One run and direction as a curve: the first point starts it, each later one is joined while the
// run has completed that many steps for the type; joined counts the joins across both directions.
void AddRunCurve(const CAxisDataGraph::Series& series, bool reverse, int type, double factor,
                 const CRunStatus& status, const CGraphLayout& layout, GraphCurve& curve, uint32_t& joined) {
    bool started = false;
    const size_t n = series.value.size();
    for (size_t i = 0; i < n; ++i) {
        const size_t k = reverse ? n - 1 - i : i;
        const double v = series.value[k];
        if (!HasValue(v))
            continue;
        GraphPoint p;
        if (!layout.ToPixel(series.nominal[k], v * factor, p))
            continue;
        if (started) {
            ++joined;
            if (!status.IsDataComplete(series.run, type, joined))
                break;
        }
        started = true;
        curve.points.push_back(p);
    }
}

void LimitsOf(const std::vector<CAxisDataGraph::Series>& series, double& min, double& max) {
    min = max = 0.0;
    bool found = false;
    for (const CAxisDataGraph::Series& s : series)
        for (double v : s.value)
            if (HasValue(v))
                AddValue(v, found, min, max);
    Widen(min, max);
}

// The mean of outward and return runs of the used runs for one kind, step by step, at the first
// run's positions; empty when the runs differ in length.
std::vector<std::pair<double, double>> AverageOf(const std::vector<CAxisDataGraph::Series>& series) {
    std::vector<double> sums;
    std::vector<int> counts;
    const std::vector<double>* nominal = nullptr;
    for (size_t i = 0; i + 1 < series.size(); i += 2) {
        // SeriesOf lists each run's outward then its return run.
        const CAxisDataGraph::Series& outward = series[i];
        const CAxisDataGraph::Series& back = series[i + 1];
        const size_t count = outward.value.size();
        if (back.value.size() != count || (nominal && nominal->size() != count))
            return {};
        if (!nominal) {
            nominal = &outward.nominal;
            sums.assign(count, 0.0);
            counts.assign(count, 0);
        }
        for (size_t k = 0; k < count; ++k)
            for (double v : {outward.value[k], back.value[k]})
                if (HasValue(v)) {
                    sums[k] += v;
                    ++counts[k];
                }
    }
    std::vector<std::pair<double, double>> average;
    if (!nominal)
        return average;
    average.reserve(sums.size());
    for (size_t k = 0; k < sums.size(); ++k)
        average.emplace_back((*nominal)[k], counts[k] ? sums[k] / counts[k] : kNoValue);
    return average;
}

} // namespace

const Rgb CAxisDataGraph::kRunColours[kMaxNoOfRuns] = {Rgb{255, 0, 0},   Rgb{0, 0, 225},  Rgb{0, 130, 0},
                                                       Rgb{132, 0, 132}, Rgb{132, 0, 0},  Rgb{0, 0, 132},
                                                       Rgb{132, 130, 0}, Rgb{255, 0, 255}};

void CAxisDataGraph::SetAxisData(CAxisData axis, const std::string& serialLabel) {
    m_axis = std::make_shared<const CAxisData>(std::move(axis));
    m_cache = {};
    m_serial = serialLabel;
}

void CAxisDataGraph::ShowAxis(const CAxisData& axis, const std::string& serialLabel) {
    m_axis = std::shared_ptr<const CAxisData>(std::shared_ptr<const CAxisData>(), &axis);
    m_cache = {};
    m_serial = serialLabel;
}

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
    if (min == max)
        return 1.0;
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

std::vector<CAxisDataGraph::Series> CAxisDataGraph::SeriesOf(const CAxisData& axis, int type, int kind) {
    if (kind < 0)
        kind = type;
    std::vector<Series> series;
    for (int run = 0; run < kMaxNoOfRuns; ++run) {
        if (!Used(axis, run, type))
            continue;
        for (int dir : {RUN_OUTWARD, RUN_RETURN}) {
            const CAxisData::StepList& steps = axis.GetSteps(run, dir);
            Series s;
            s.run = run;
            s.dir = dir;
            s.nominal.reserve(steps.size());
            s.value.reserve(steps.size());
            for (const CStepData& step : steps) {
                s.nominal.push_back(step.GetNominal());
                s.value.push_back(step.GetData(kind));
            }
            series.push_back(std::move(s));
        }
    }
    return series;
}

void CAxisDataGraph::GetDataLimits(const CAxisData& axis, int type, double& min, double& max) {
    if (type != kEnvironment) {
        LimitsOf(SeriesOf(axis, type), min, max);
        return;
    }
    min = max = 0.0;
    bool found = false;
    for (int run = 0; run < kMaxNoOfRuns; ++run)
        for (int dir : {RUN_OUTWARD, RUN_RETURN})
            for (const CStepData& step : axis.GetSteps(run, dir)) {
                // A temperature of 0.0 is a sensor without a reading.
                const double air = step.GetWeatherData().GetAirTemperature();
                const double mat = step.GetWeatherData().GetAvgMatTemperature();
                if (air != 0.0 && mat != 0.0 && std::isfinite(air) && std::isfinite(mat)) {
                    AddValue(air, found, min, max);
                    AddValue(mat, found, min, max);
                }
            }
    Widen(min, max);
}

int CAxisDataGraph::RemoveSlope(CAxisData& axis, int type, std::string& why) {
    int reference = 0;
    for (int run = 0; run < kMaxNoOfRuns; ++run)
        if (Used(axis, run, type)) {
            reference = run;
            break;
        }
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
        const double span = last->GetNominal() - first->GetNominal();
        if (span == 0.0 || !std::isfinite(span)) {
            if (t == type) {
                why = "Remove Slope: the reference run begins and ends at one position, so the slope is left "
                      "in.";
                return 0;
            }
            continue;
        }
        lines[t] = {true, first->GetNominal(), last->GetData(t) / span};
    }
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
            for (size_t k = 0; k < outward.size() && k < back.size(); ++k)
                if (HasValue(outward[k].GetData(t)) && HasValue(back[k].GetData(t))) {
                    sum += back[k].GetData(t) - outward[k].GetData(t);
                    ++pairs;
                }
            shift[t] = pairs ? sum / pairs : 0.0;
        }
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
        const std::vector<std::pair<double, double>> average = AverageOf(SeriesOf(axis, type, t));
        if (average.empty()) {
            out.clear();
            return 0;
        }
        if (out.empty()) {
            // The steps of the first used run carry the average.
            for (int run = 0; run < kMaxNoOfRuns && out.empty(); ++run)
                if (Used(axis, run, type)) {
                    const CAxisData::StepList& first = axis.GetSteps(run, RUN_OUTWARD);
                    out.assign(first.begin(), first.end());
                }
        }
        for (size_t k = 0; k < out.size(); ++k)
            out[k].SetData(t, average[k].second, 0);
    }
    return out.empty() ? 0 : 1;
}

bool CAxisDataGraph::HasReturnRun0(const CAxisData& axis) {
    return !axis.IsEmpty(0, RUN_RETURN);
}

bool CAxisDataGraph::CanRemoveHysteresis(const CAxisData& axis) {
    if (!HasReturnRun0(axis))
        return false;
    for (int run = 0; run < int(axis.GetReqNoOfRuns()) && run < kMaxNoOfRuns; ++run)
        if (axis.GetCount(run, RUN_RETURN) != axis.GetCount(run, RUN_OUTWARD))
            return false;
    return true;
}

CAxisDataGraph::Plot CAxisDataGraph::Prepare(const AxisDataGraphFlags& flags, CGraphLayout& layout) const {
    Plot plot;
    bool anyOutward = false;
    for (int run = 0; run < kMaxNoOfRuns; ++run)
        anyOutward = anyOutward || !m_axis->IsEmpty(run, RUN_OUTWARD);
    if (!anyOutward)
        return plot;
    plot.shown = m_axis;
    if (!flags.collecting && (flags.removeSlope || flags.removeHysteresis)) {
        auto working = std::make_shared<CAxisData>(*m_axis);
        if (flags.removeSlope)
            RemoveSlope(*working, m_type, plot.status);
        if (flags.removeHysteresis)
            RemoveHysteresis(*working, m_type);
        plot.shown = std::move(working);
    }
    const CAxisData& axis = plot.Axis();
    plot.unitFactor = UnitFactor(m_type, axis.GetRollMethod());
    if (plot.unitFactor == 0.0)
        return plot;
    if (m_type >= 0 && m_type < kNoOfDataTypes) {
        if (plot.shown != m_axis) {
            plot.series = std::make_shared<const std::vector<Series>>(SeriesOf(axis, m_type));
        } else {
            if (m_cache.type != m_type)
                m_cache = {m_type, std::make_shared<const std::vector<Series>>(SeriesOf(axis, m_type))};
            plot.series = m_cache.series;
        }
    }
    SetupGraph(axis, plot.unitFactor, layout, m_type == kEnvironment ? nullptr : plot.series.get());
    plot.drawn = true;
    return plot;
}

void CAxisDataGraph::SetupGraph(const CAxisData& axis, double unitFactor, CGraphLayout& layout,
                                const std::vector<Series>* series) const {
    std::string title = m_serial.empty() ? std::string() : "(" + m_serial + ") ";
    title += axis.GetAxisName() + ", Measured Data: " + TypeTitle(m_type, axis.GetRollMethod());
    layout.SetTitle(title);
    layout.SetTitleAxisY(AxisTitleY(m_type, axis.GetRollMethod()));
    layout.SetTitleAxisX("Measured Axis (Nominal) [mm]");

    double positive = 0.0;
    double negative = 0.0;
    axis.GetLimits(positive, negative);
    const double xMin = negative - kLimitMargin;
    const double xMax = positive + kLimitMargin;
    const double xTick = xMax - xMin > 3000.0 ? 200.0 : 100.0;
    layout.SetTicksSpacingX(xTick);
    layout.SetGridTicksSpacingX(xTick / 4.0);
    layout.SetXDecimal(0);

    double yMin = 0.0;
    double yMax = 0.0;
    if (series)
        LimitsOf(*series, yMin, yMax);
    else
        GetDataLimits(axis, m_type, yMin, yMax);
    yMin *= unitFactor;
    yMax *= unitFactor;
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

std::vector<GraphCurve> CAxisDataGraph::ErrorCurves(const Plot& plot, const AxisDataGraphFlags& flags,
                                                    const CGraphLayout& layout) const {
    std::vector<GraphCurve> curves;
    if (!plot.drawn || m_type < 0 || m_type >= kNoOfDataTypes)
        return curves;
    const CAxisData& axis = plot.Axis();
    const CRunStatus status = axis.GetRunStatus();
    uint32_t joined = 0;
    for (const Series& series : *plot.series) {
        const enRunStatus state = status.GetStatus(series.run, m_type);
        if (series.run < kMaxNoOfRuns - 1 && (state == RUN_NO_DATA || state == RUN_NOT_REQUIRED))
            continue;
        // The count of joins runs on from the outward run into the return run.
        if (series.dir == RUN_OUTWARD)
            joined = 0;
        if (series.value.empty())
            continue;
        GraphCurve curve;
        curve.colour = kRunColours[series.run];
        curve.dashed = series.dir == RUN_RETURN;
        // The return run is walked from its last step back to its first.
        AddRunCurve(series, series.dir == RUN_RETURN, m_type, plot.unitFactor, status, layout, curve, joined);
        curve.points = CPolylineReducer::Reduce(curve.points);
        curves.push_back(std::move(curve));
    }
    if (flags.averageLine && !flags.collecting) {
        std::vector<std::pair<double, double>> average = AverageOf(*plot.series);
        if (!average.empty()) {
            const int t = m_type;
            // A step without a value of the kind would smear the no-value over its neighbours.
            const bool gaps =
                std::any_of(average.begin(), average.end(),
                            [](const std::pair<double, double>& a) { return !HasValue(a.second); });
            if (flags.smoothAverageLine && !gaps) {
                const enAxisOfMeasurement aom = axis.GetAOM();
                std::vector<CStepData> steps;
                steps.reserve(average.size());
                for (auto [nominal, value] : average) {
                    CStepData step(aom, aom == AOM_X ? nominal : 0.0, aom == AOM_Y ? nominal : 0.0,
                                   aom == AOM_Z ? nominal : 0.0, 0, 0, 0, 0, 0, 0, CWeatherData());
                    step.SetData(t, value, 0);
                    steps.push_back(step);
                }
                CErrorMap::Smooth(t, steps, axis.GetSMWeightFactor(t, 0), axis.GetSMWeightFactor(t, 1),
                                  axis.GetSMWeightFactor(t, 2));
                for (size_t k = 0; k < steps.size(); ++k)
                    average[k].second = steps[k].GetData(t);
            }
            GraphCurve line;
            line.colour = Rgb{0, 0, 0};
            line.width = 3;
            for (auto [nominal, value] : average) {
                GraphPoint p;
                if (HasValue(value) && layout.ToPixel(nominal, value * plot.unitFactor, p))
                    line.points.push_back(p);
            }
            line.points = CPolylineReducer::Reduce(line.points);
            curves.push_back(std::move(line));
        }
    }
    return curves;
}

std::vector<GraphCurve> CAxisDataGraph::EnvCurves(const Plot& plot, const CGraphLayout& layout) const {
    std::vector<GraphCurve> curves;
    if (!plot.drawn || m_type != kEnvironment)
        return curves;
    for (int run = 0; run < kMaxNoOfRuns; ++run)
        for (int dir : {RUN_OUTWARD, RUN_RETURN}) {
            if (plot.Axis().IsEmpty(run, dir))
                continue;
            std::vector<CStepData> steps = StepsOf(plot.Axis(), run, dir);
            if (dir == RUN_RETURN)
                std::reverse(steps.begin(), steps.end());
            for (int which = 0; which < 2; ++which) {
                GraphCurve curve;
                curve.colour = kRunColours[run];
                curve.dashed = dir == RUN_RETURN;
                curve.marker = which == 0 ? MK_DIAGONAL_CROSS : MK_UPRIGHT_CROSS;
                for (const CStepData& step : steps) {
                    const double t = which == 0 ? step.GetWeatherData().GetAirTemperature()
                                                : step.GetWeatherData().GetAvgMatTemperature();
                    GraphPoint p;
                    // 0.0 is a sensor without a reading: left out as the range leaves it out.
                    if (t != 0.0 && layout.ToPixel(step.GetNominal(), t, p))
                        curve.points.push_back(p);
                }
                curves.push_back(std::move(curve));
            }
        }
    return curves;
}

std::vector<GraphOffsetBand> CAxisDataGraph::OffsetBands(const Plot& plot, const CGraphLayout& layout) const {
    if (!plot.drawn)
        return {};
    const CAxisData& axis = plot.Axis();
    uint32_t left = 0;
    uint32_t right = 0;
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
    l.rect = {layout.DataToPixelX(layout.XMin()), top, layout.DataToPixelX(layout.XMin() + left), bottom};
    l.label = fw::Format("%i mm", int(left));
    l.labelAt = {layout.DataToPixelX(layout.XMin() + double(left / 2)), plotRect.top - layout.Spacing()};
    GraphOffsetBand r;
    r.rect = {layout.DataToPixelX(layout.XMax() - right), top, layout.DataToPixelX(layout.XMax()), bottom};
    r.label = fw::Format("%i mm", int(right));
    r.labelAt = {layout.DataToPixelX(layout.XMax() - double(right / 2)), plotRect.top};
    return {l, r};
}
