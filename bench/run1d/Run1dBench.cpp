// A linear 1-D run of 100 steps (101 places out and back) on the offline CMM and laser, on the
// fake clock: what the engine itself costs per stored step, without the machine's waits.
#include "cmm/offline/ProtocolOffline.h"
#include "document/AxisData.h"
#include "document/CmmCalibrationTemplate.h"
#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/ManualResetEvent.h"
#include "framework/core/MessageSink.h"
#include "framework/core/Prompt.h"
#include "instruments/offline/LaserOffline.h"
#include "runs/DataColl1D.h"
#include "runs/RunDeviceSet.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// The limits -250.1 to 150.1 at 4.0 apart give 100 steps, so 101 places each way and 202 stored
// steps in all.
constexpr int kStoredSteps = 2 * 101;

CAxisData Line() {
    CAxisData axis(AT_RIGID, "X - Axis");
    axis.SetAOM(AOM_X);
    axis.SetNominalLimits(150.1, -250.1, 1.0);
    axis.SetLimits(150.1, -250.1);
    axis.SetNominalIncrement(4.0);
    axis.SetReqNoOfRuns(1);
    axis.SetNoOfSamplesPerStep(2);
    axis.SetStabilityLinear(1.0);
    return axis;
}

void BM_Run1d100Steps(benchmark::State& state) {
    // These objects live on the stack for the whole function, so ScopedContext keeps them
    // installed while every run reads the context.
    fw::FakeClock clock;
    fw::HeadlessPrompt prompt;
    fw::NullMessageSink window;
    fw::AppContext context;
    context.clock = &clock;
    context.prompt = &prompt;
    context.mainWindow = &window;
    fw::ScopedContext scope(context);

    // The devices are connected and initialised once outside the loop, so their setup is not
    // timed.
    CProtocolOffline cmm;
    CLaserOffline laser;
    cmm.Connect(1);
    laser.Connect();
    laser.Initialize();
    CRunDeviceSet devices(&cmm, &laser, nullptr, nullptr);
    CCmmCalibrationTemplate plan;
    fw::ManualResetEvent abort;

    for (auto _ : state) {
        // A fresh axis each iteration means every run collects into an empty record.
        CAxisData axis = Line();
        tagTHREADPARAMS params;
        params.hNotify = &window;
        params.nDataBits = DTB_LINEAR;
        params.pEquipMgr = &devices;
        params.pAxis = &axis;
        params.pTemplate = &plan;
        params.pAbortEvent = &abort;
        // A nonzero result, or a return list of other than 101 points, counts as an unfinished
        // run.
        if (CDataColl1D::CoreCollectAxisData1D(&params) != 0 || axis.GetCount(0, RUN_RETURN) != 101) {
            state.SkipWithError("the run did not finish");
            break;
        }
        benchmark::DoNotOptimize(axis);
    }
    // Shown as the time per stored step.
    state.counters["per_step"] = benchmark::Counter(
        double(kStoredSteps), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_Run1d100Steps)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
