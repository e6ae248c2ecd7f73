// The rigid bridge map of three axes, each of eight runs of 400 points, against the floor of
// writing its results: formatting every resulting double with "%.12f".
#include "document/AxisData.h"
#include "errormap/ErrorMapVertFlexNo.h"
#include "framework/core/Format.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// 400 points at 2.5 apart reach 997.5, inside the 1000.0 limit set below.
constexpr int kRuns = 8;
constexpr int kPoints = 400;
constexpr double kIncrement = 2.5;

CAxisData MeasuredAxis(enAxisOfMeasurement aom) {
    CAxisData axis;
    axis.SetAOM(aom);
    axis.SetNominalIncrement(kIncrement);
    axis.SetNominalLimits(1000.0, 0.0, 1.0);
    axis.SetLimits(1000.0, 0.0);
    axis.SetStopOffset(5);
    // Only Y takes its roll from straightness, and its roll start position is (150, 0, 0); X uses
    // (0, 120, 0) and Z the origin.
    axis.SetRollMethod(aom == AOM_Y ? RM_FROM_STRAIGHTNESS : RM_DIRECT);
    axis.SetStartPos(DT_ROLL, CCmmPos(aom == AOM_Y ? 150.0 : 0.0, aom == AOM_X ? 120.0 : 0.0, 0.0));
    for (int k = 0; k < kNoOfDataTypes; ++k) {
        axis.SetSMWeightFactor(k, 0, 100.0);
        axis.SetSMWeightFactor(k, 1, 50.0);
        axis.SetSMWeightFactor(k, 2, 25.0);
    }
    for (int r = 0; r < kRuns; ++r) {
        for (int i = 0; i < kPoints; ++i) {
            const double c = kIncrement * i;
            double xyz[3] = {0.0, 0.0, 0.0};
            // The axis value indexes the coordinate array, so only the measured coordinate
            // advances along the run.
            xyz[aom] = c;
            CStepData step(aom, xyz[0], xyz[1], xyz[2], 0, 0, 0, 0, 0, 0, CWeatherData());
            for (int k = 0; k < kNoOfDataTypes; ++k) {
                // The first three data types get 1e-3 and the rest 1e-6. For example, k = 0, r =
                // 0, i = 100 gives c = 250 and 1e-3 * sin(2.5), about 5.98e-4.
                const double scale = k < 3 ? 1e-3 : 1e-6;
                step.SetData(k, scale * std::sin(0.01 * c + k + 0.1 * r), 1);
            }
            // The same step goes into both direction lists through AddTail, so both lists hold the
            // points in the same order.
            axis.AddTail(r, step, RUN_OUTWARD, DTB_ALL);
            axis.AddTail(r, step, RUN_RETURN, DTB_ALL);
        }
        axis.SetRequiredSteps(r, kPoints);
        for (int k = 0; k < kNoOfDataTypes; ++k) {
            axis.SetUsageInEM(r, k, 1);
        }
    }
    return axis;
}

CErrorMapVertFlexNo& Map() {
    // The map is built once by the lambda, so both benchmarks share it and building the axes is
    // never timed.
    static CErrorMapVertFlexNo map = [] {
        CErrorMapVertFlexNo m;
        m.SetAxisDataX(MeasuredAxis(AOM_X));
        m.SetAxisDataY(MeasuredAxis(AOM_Y));
        m.SetAxisDataZ(MeasuredAxis(AOM_Z));
        return m;
    }();
    return map;
}

void ComputeRigidBridge(benchmark::State& state) {
    CErrorMapVertFlexNo& map = Map();
    std::string message;
    for (auto _ : state) {
        // The map is marked modified before every pass, so each iteration asks for the map to be
        // computed again.
        map.SetModifiedFlag(1);
        if (!map.ComputeErrorMap(message)) {
            // On failure the map's message becomes the benchmark's error, and the loop stops.
            state.SkipWithError(message.c_str());
            break;
        }
        benchmark::ClobberMemory();
    }
    state.counters["N"] = map.GetNoOfIncrementsLinear();
}

void FormatResults(benchmark::State& state) {
    CErrorMapVertFlexNo& map = Map();
    std::vector<double> values;
    // The four result blocks are gathered once outside the loop, so only the formatting is timed.
    for (enAxis axis : {AXIS_X, AXIS_Y, AXIS_Z, AXIS_D}) {
        std::vector<double> block;
        map.GetErrorMap(axis, block);
        values.insert(values.end(), block.begin(), block.end());
    }
    for (auto _ : state) {
        size_t length = 0;
        for (double v : values) {
            length += fw::Format("%.12f", v).size();
        }
        // Summing the lengths and passing the total to DoNotOptimize keeps the formatting from
        // being optimised away.
        benchmark::DoNotOptimize(length);
    }
    state.counters["values"] = static_cast<double>(values.size());
}

} // namespace

BENCHMARK(ComputeRigidBridge)->Unit(benchmark::kMillisecond);
BENCHMARK(FormatResults)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
