#include "views/RunCurves.h"

#include "errormap/ErrorMap.h"
#include "framework/core/TaskPool.h"
#include "views/PolylineReducer.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>

namespace {

// A curve as its steps come, thinned as it goes: the first point starts it, each later one is
// joined while the run has completed as many steps of the type; joined counts the joins across
// both directions of the run.
class CurveWalk {
public:
    CurveWalk(GraphCurve& curve, CPolylineReducer::Walk walk, uint32_t completed, uint32_t& joined)
        : m_reducer(curve.points, walk), m_completed(completed), m_joined(joined) {}
    // The point of the next step that has one; false once the curve has ended.
    bool Offer(GraphPoint p) {
        if (m_started && ++m_joined > m_completed)
            return false;
        m_started = true;
        m_reducer.Add(p);
        return true;
    }
    // The points of the next steps that have one, as Offer takes them one by one; how many it
    // took, fewer than n once the curve has ended.
    size_t OfferAll(const GraphPoint* points, size_t n) {
        size_t taken = 0;
        if (n > 0 && !m_started) {
            m_started = true;
            taken = 1;
        }
        // Each later point is a join the run's completed steps must allow.
        const size_t allowed = m_joined < m_completed ? size_t(m_completed - m_joined) : 0;
        const size_t joins = std::min(n - taken, allowed);
        m_joined += uint32_t(joins);
        taken += joins;
        if (taken < n)
            ++m_joined; // the join refused
        m_reducer.AddAll(points, taken);
        return taken;
    }
    void Finish() { m_reducer.Finish(); }

private:
    CPolylineReducer m_reducer;
    uint32_t m_completed;
    uint32_t& m_joined;
    bool m_started = false;
};

// The pixel of a step, keeping the column of the position mapped last: the lists of a run and
// the average line come to the same positions step by step.
class StepMapper {
public:
    explicit StepMapper(const CGraphLayout::PixelMap& map) : m_map(map) {}
    bool ToPixel(double x, double y, GraphPoint& out) {
        if (!(x == m_x)) {
            m_x = x;
            m_px = m_map.X(x);
        }
        return CGraphLayout::PixelMap::Point(m_px, m_map.Y(y), out);
    }

private:
    CGraphLayout::PixelMap m_map;
    double m_x = std::numeric_limits<double>::quiet_NaN();
    double m_px = 0.0;
};

// One run and direction as a curve, walked in the order it is drawn: the return run from its last
// step back.
void AddRunCurve(const CAxisData::StepList& steps, bool reverse, int type, double factor, uint32_t completed,
                 const CGraphLayout::PixelMap& map, GraphCurve& curve, uint32_t& joined) {
    StepMapper mapper(map);
    CurveWalk walk(curve, CPolylineReducer::Walk::kForward, completed, joined);
    const std::vector<CStepSeries::Point>& points = steps.Series(type).points;
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const CStepSeries::Point& step = points[reverse ? n - 1 - i : i];
        GraphPoint p;
        if (CRunCurves::HasValue(step.value) && mapper.ToPixel(step.nominal, step.value * factor, p) &&
            !walk.Offer(p))
            break;
    }
    walk.Finish();
}

// The average smoothed in place with the axis's weights of the type, as the error map smooths.
void SmoothAverage(const CAxisData& axis, int t, std::vector<std::pair<double, double>>& average) {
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

// A run used in the error map for the type: its two lists and where its curves stand. Runs without
// data of the type (but the last run) are not drawn, yet count in the average.
struct UsedRun {
    int run = 0;
    bool drawn = false;
    uint32_t completed = 0;
    const CAxisData::StepList* lists[2] = {}; // outward, return
    int curve[2] = {-1, -1};
    uint32_t joined = 0; // runs on from the outward into the return run
};

struct UsedRuns {
    std::vector<UsedRun> runs;
    size_t count = 0; // steps of the first list
    bool sameLength = true;
};

UsedRuns UsedRunsOf(const CAxisData& axis, int type) {
    UsedRuns used;
    const CRunStatus status = axis.GetRunStatus();
    for (int run = 0; run < kMaxNoOfRuns; ++run) {
        if (status.IsUsedInEM(run, type) == 0)
            continue;
        UsedRun u;
        u.run = run;
        const enRunStatus state = status.GetStatus(run, type);
        u.drawn = run == kMaxNoOfRuns - 1 || (state != RUN_NO_DATA && state != RUN_NOT_REQUIRED);
        u.completed = status.GetCompletedSteps(run, type);
        u.lists[0] = &axis.GetSteps(run, RUN_OUTWARD);
        u.lists[1] = &axis.GetSteps(run, RUN_RETURN);
        if (used.runs.empty())
            used.count = u.lists[0]->size();
        for (const CAxisData::StepList* list : u.lists)
            used.sameLength = used.sameLength && list->size() == used.count;
        used.runs.push_back(u);
    }
    return used;
}

// The average line as it is walked: thinned at once, or kept whole to be smoothed first.
struct AverageSink {
    CPolylineReducer* thinned = nullptr;
    std::vector<std::pair<double, double>>* whole = nullptr;
};

// One list as the walks read it, its positions and values at hand.
struct Lane {
    const CStepSeries::Point* steps = nullptr;
    CurveWalk* walk = nullptr;
    uint32_t* offered = nullptr; // a return run's count; null for an outward run
};

// The steps go in blocks: a block's pixels are worked out in a loop of their own before its points
// go to the curve, so the divisions of the mapping overlap instead of waiting on the curve.
constexpr size_t kBlock = 256;

// The pixels of a block's steps that have a value and fall in the plot, as points to draw.
template <class ValueAt>
size_t Drawable(GraphPoint* points, size_t n, const double* x, const double* y, ValueAt valueAt) {
    size_t drawn = 0;
    for (size_t i = 0; i < n; ++i)
        if (CRunCurves::HasValue(valueAt(i)) && CGraphLayout::PixelMap::Point(x[i], y[i], points[drawn]))
            ++drawn;
    return drawn;
}

// The curve of one list: each block of points offered in one go, until the curve ends.
void WalkLane(const Lane& lane, size_t count, double factor, const CGraphLayout::PixelMap& map) {
    double x[kBlock];
    double y[kBlock];
    GraphPoint points[kBlock];
    for (size_t first = 0; first < count; first += kBlock) {
        const size_t n = std::min(kBlock, count - first);
        const CStepSeries::Point* steps = lane.steps + first;
        for (size_t i = 0; i < n; ++i) {
            x[i] = map.X(steps[i].nominal);
            y[i] = map.Y(steps[i].value * factor);
        }
        const size_t drawn = Drawable(points, n, x, y, [steps](size_t i) { return steps[i].value; });
        const size_t taken = lane.walk->OfferAll(points, drawn);
        if (lane.offered)
            *lane.offered += uint32_t(taken);
        if (taken < drawn)
            return; // an outward run that has ended
    }
}

// The limits of the lanes as their values come step by step, each step's lanes in their order: of
// equal values (+0 and -0) the first one stays.
CRunCurves::Limits LimitsOf(const std::vector<Lane>& lanes, size_t count) {
    CRunCurves::Limits found;
    for (size_t i = 0; i < count; ++i)
        for (const Lane& lane : lanes) {
            const double v = lane.steps[i].value;
            if (CRunCurves::HasValue(v))
                found.Add(v);
        }
    return found;
}

// The mean of the lanes step by step, the lanes in their order as the sums need it, and the
// average line of the means at the first lane's positions.
void WalkMean(const std::vector<Lane>& lanes, size_t count, double factor, const CGraphLayout::PixelMap& map,
              const AverageSink& average) {
    double mean[kBlock];
    double meanX[kBlock];
    double meanY[kBlock];
    GraphPoint points[kBlock];
    const CStepSeries::Point* positions = lanes.front().steps;
    for (size_t first = 0; first < count; first += kBlock) {
        const size_t n = std::min(kBlock, count - first);
        for (size_t i = 0; i < n; ++i) {
            double sum = 0.0;
            int values = 0;
            for (const Lane& lane : lanes) {
                const double v = lane.steps[first + i].value;
                if (!CRunCurves::HasValue(v))
                    continue;
                sum += v;
                ++values;
            }
            mean[i] = values ? sum / values : kNoValue;
        }
        if (average.whole) {
            for (size_t i = 0; i < n; ++i)
                average.whole->emplace_back(positions[first + i].nominal, mean[i]);
        } else if (average.thinned) {
            for (size_t i = 0; i < n; ++i) {
                meanX[i] = map.X(positions[first + i].nominal);
                meanY[i] = map.Y(mean[i] * factor);
            }
            average.thinned->AddAll(points,
                                    Drawable(points, n, meanX, meanY, [&mean](size_t i) { return mean[i]; }));
        }
    }
}

// Below this many steps in all, the walks are not worth handing to other threads.
constexpr size_t kStepsWorthThreads = 16384;

// Walks runs of equal length: the curves of the drawn runs (the return runs from their first
// step, the other way than they are drawn), each on its own, and beside them the average and the
// limits of one error kind. returnPoints counts the points each return run offered. The walks
// share nothing, so they run side by side on the pool when there is one and they are long.
void WalkTogether(const UsedRuns& used, int kind, double factor, const CGraphLayout::PixelMap& map,
                  const std::vector<CurveWalk*>& walks, std::vector<uint32_t>& returnPoints,
                  const AverageSink& average, CRunCurves::Limits* limits, fw::TaskPool* pool) {
    std::vector<Lane> lanes;
    lanes.reserve(used.runs.size() * 2);
    for (size_t i = 0; i < used.runs.size(); ++i)
        for (int d = 0; d < 2; ++d)
            lanes.push_back({used.runs[i].lists[d]->Series(kind).points.data(), walks[2 * i + size_t(d)],
                             d == 1 ? &returnPoints[i] : nullptr});
    std::vector<std::function<void()>> tasks;
    if (average.whole || average.thinned)
        tasks.push_back([&] { WalkMean(lanes, used.count, factor, map, average); });
    if (limits)
        tasks.push_back([&] { *limits = LimitsOf(lanes, used.count); });
    for (const Lane& lane : lanes)
        if (lane.walk)
            tasks.push_back([&, lane] { WalkLane(lane, used.count, factor, map); });
    if (pool && tasks.size() > 1 && used.count * lanes.size() >= kStepsWorthThreads) {
        pool->RunAll(tasks);
        return;
    }
    for (const std::function<void()>& task : tasks)
        task();
}

} // namespace

bool CRunCurves::Make(const CAxisData& axis, const Request& request, const CGraphLayout::PixelMap& map,
                      std::vector<GraphCurve>& curves, Limits* limits, fw::TaskPool* pool) {
    const int t = request.type;
    const double factor = request.unitFactor;
    UsedRuns used = UsedRunsOf(axis, t);
    const bool together = used.sameLength && used.count > 0;
    if (limits && !together)
        return false;
    for (UsedRun& u : used.runs)
        if (u.drawn)
            for (int d = 0; d < 2; ++d)
                if (!u.lists[d]->empty()) {
                    u.curve[d] = int(curves.size());
                    GraphCurve& curve = curves.emplace_back();
                    curve.colour = request.runColours[u.run];
                    curve.dashed = d == 1;
                }
    if (!together) {
        // Each list walked on its own; runs of unequal length have no average.
        for (UsedRun& u : used.runs)
            for (int d = 0; d < 2; ++d)
                if (u.curve[d] >= 0)
                    AddRunCurve(*u.lists[d], d == 1, t, factor, u.completed, map, curves[size_t(u.curve[d])],
                                u.joined);
        return false;
    }

    GraphCurve line;
    line.colour = Rgb{0, 0, 0};
    line.width = 3;
    std::vector<std::pair<double, double>> whole; // the average at full resolution, to smooth
    {
        std::deque<CurveWalk> made; // each stays where it is made
        std::vector<CurveWalk*> walks(used.runs.size() * 2, nullptr);
        std::vector<uint32_t> returnPoints(used.runs.size(), 0);
        // The return runs' joins are counted after the walk, once the outward runs' are known.
        std::vector<uint32_t> uncounted(used.runs.size(), 0);
        for (size_t i = 0; i < used.runs.size(); ++i) {
            UsedRun& u = used.runs[i];
            if (u.curve[0] >= 0)
                walks[2 * i] = &made.emplace_back(curves[size_t(u.curve[0])],
                                                  CPolylineReducer::Walk::kForward, u.completed, u.joined);
            if (u.curve[1] >= 0)
                walks[2 * i + 1] = &made.emplace_back(
                    curves[size_t(u.curve[1])], CPolylineReducer::Walk::kBackward, UINT32_MAX, uncounted[i]);
        }
        CPolylineReducer thinned(line.points);
        AverageSink average;
        if (request.averageLine && request.smoothAverageLine) {
            whole.reserve(used.count);
            average.whole = &whole;
        } else if (request.averageLine) {
            average.thinned = &thinned;
        }
        WalkTogether(used, t, factor, map, walks, returnPoints, average, limits, pool);
        for (CurveWalk& walk : made)
            walk.Finish();
        thinned.Finish();
        for (size_t i = 0; i < used.runs.size(); ++i) {
            UsedRun& u = used.runs[i];
            if (u.curve[1] < 0)
                continue;
            GraphCurve& curve = curves[size_t(u.curve[1])];
            // Drawn from its last step, the return run keeps its first point and then as many joins
            // as the run's completed steps leave after the outward run's.
            const int64_t room = int64_t(u.completed) - int64_t(u.joined);
            const int64_t offered = returnPoints[i];
            const int64_t kept = offered == 0 ? 0 : 1 + std::clamp<int64_t>(room, 0, offered - 1);
            if (kept == offered) {
                std::reverse(curve.points.begin(), curve.points.end());
            } else {
                curve.points.clear();
                AddRunCurve(*u.lists[1], true, t, factor, u.completed, map, curve, u.joined);
            }
        }
    }
    if (!request.averageLine)
        return true;
    if (request.smoothAverageLine) {
        // Smoothed at full resolution first, thinned after; a step without a value of the kind
        // would smear the no-value over its neighbours.
        if (std::all_of(whole.begin(), whole.end(),
                        [](const std::pair<double, double>& a) { return HasValue(a.second); }))
            SmoothAverage(axis, t, whole);
        StepMapper mapper(map);
        CPolylineReducer reducer(line.points);
        for (auto [nominal, value] : whole) {
            GraphPoint p;
            if (HasValue(value) && mapper.ToPixel(nominal, value * factor, p))
                reducer.Add(p);
        }
    }
    curves.push_back(std::move(line));
    return true;
}

std::vector<std::pair<double, double>> CRunCurves::AverageOf(const CAxisData& axis, int type, int kind) {
    std::vector<std::pair<double, double>> whole;
    const UsedRuns used = UsedRunsOf(axis, type);
    if (!used.sameLength || used.count == 0)
        return whole;
    whole.reserve(used.count);
    std::vector<uint32_t> none(used.runs.size(), 0);
    AverageSink average;
    average.whole = &whole;
    WalkTogether(used, kind, 1.0, CGraphLayout::PixelMap(),
                 std::vector<CurveWalk*>(used.runs.size() * 2, nullptr), none, average, nullptr, nullptr);
    return whole;
}
