#pragma once

// The calibration documents the benchmarks measure: three axes (X, Y, Z), eight runs of an
// outward and a return list, each step with all six error kinds and its weather, handed to the
// document as the wizard hands a finished run over.
#include "document/OrvaneDoc.h"

#include <memory>
#include <string>
#include <sys/stat.h>
#include <utility>

namespace bench {

constexpr int kBenchRuns = 8;

inline CAxisData PlannedAxis(enAxisOfMeasurement aom, const char* name, int steps) {
    CAxisData axis(AT_RIGID, name);
    axis.SetAOM(aom);
    axis.SetNominalLimits(2.5 * steps, 0.0, 2.0);
    axis.SetLimits(2.5 * steps, 0.0);
    axis.SetNominalIncrement(2.5);
    axis.SetReqNoOfRuns(kBenchRuns);
    return axis;
}

inline CAxisData MeasuredAxis(enAxisOfMeasurement aom, const char* name, int steps) {
    CAxisData axis = PlannedAxis(aom, name, steps);
    CWeatherData weather;
    weather.SetAirTemperature(20.1);
    weather.SetAirPressure(1013.25);
    weather.SetAirHumidity(45.0);
    for (int run = 0; run < kBenchRuns; ++run) {
        axis.SetRequiredSteps(run, uint32_t(steps));
        for (int i = 0; i < steps; ++i) {
            const double e = 1e-6 * (run + 1) * (i + 1);
            axis.AddTail(run, CStepData(aom, i * 2.5, 0, 0, e, -e, e, e, e, e, weather), RUN_OUTWARD,
                         DTB_ALL);
            axis.AddHead(run, CStepData(aom, i * 2.5, 0, 0, -e, e, e, e, e, e, weather), RUN_RETURN, DTB_ALL);
        }
        // Every run goes into the error map, so the graphs draw them all.
        for (int type = 0; type < kNoOfDataTypes; ++type)
            axis.SetUsageInEM(run, type, 1);
    }
    return axis;
}

// A document of that many steps per run and direction.
inline std::unique_ptr<COrvaneDoc> MakeDocument(int steps) {
    auto doc = std::make_unique<COrvaneDoc>();
    CCmmCalibrationTemplate plan;
    plan.GetAxisList() = {PlannedAxis(AOM_X, "X - Axis", steps), PlannedAxis(AOM_Y, "Y - Axis", steps),
                          PlannedAxis(AOM_Z, "Z - Axis", steps)};
    doc->SetPromptForPath(0); // no automatic path: the bench names its files itself
    doc->Initialize(plan, CCalInfo(), false);
    const std::pair<enAxisOfMeasurement, const char*> axes[] = {
        {AOM_X, "X - Axis"}, {AOM_Y, "Y - Axis"}, {AOM_Z, "Z - Axis"}};
    int32_t id = 0;
    for (auto [aom, name] : axes) {
        CAxisData measured = MeasuredAxis(aom, name, steps);
        measured.SetId(++id);
        doc->SetAxisData(&measured, false);
    }
    return doc;
}

// Saves the document as the program does; the size of the file written, 0 when the save failed.
inline size_t SaveDocument(COrvaneDoc& doc, const std::string& path) {
    struct stat st {};
    if (!doc.OnSaveDocument(path) || stat(path.c_str(), &st) != 0)
        return 0;
    return size_t(st.st_size);
}

} // namespace bench
