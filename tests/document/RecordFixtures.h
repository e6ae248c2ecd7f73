/*
 * Test fixtures that build document records with known contents. PlannedAxis makes an axis holding
 * only plan settings. MeasuredAxis starts from that plan and adds actual limits plus synthetic
 * outward and return steps for each run. FilledTemplate puts two planned axes into a calibration
 * template and sets its other settings to non-default values. All three are inline, so any number
 * of test files can include the header.
 */
#pragma once

#include "document/AxisData.h"
#include "document/CmmCalibrationTemplate.h"

#include <string>

namespace fixtures {

// An axis of the plan: limits, increment, speeds, one required run.
inline CAxisData PlannedAxis(enAxisOfMeasurement aom, enAxisType type, const std::string& name) {
    CAxisData axis(type, name);
    axis.SetAOM(aom);
    axis.SetNominalLimits(500.0, -500.0, 2.0);
    axis.SetNominalIncrement(100.0);
    axis.SetReqNoOfRuns(2);
    axis.SetPerVel(20);
    axis.SetPerAccel(30);
    return axis;
}

// The same axis with `runs` measured runs of `steps` steps each way, between the limits the CMM
// gave for them.
inline CAxisData MeasuredAxis(enAxisOfMeasurement aom, enAxisType type, const std::string& name, int runs,
                              int steps) {
    CAxisData axis = PlannedAxis(aom, type, name);
    axis.SetLimits(500.0, -500.0);
    CWeatherData weather;
    weather.SetAirTemperature(20.25);
    weather.SetAirPressure(1013.0);
    for (int run = 0; run < runs; ++run) {
        axis.SetRequiredSteps(run, uint32_t(steps));
        for (int i = 0; i < steps; ++i) {
            // Positions start at -500 and rise by 2.5 per step: i = 0 gives -500, i = 3 gives
            // -492.5.
            const double x = -500.0 + i * 2.5;
            // The error grows with both run and step, so every (run, step) pair gets its own
            // value. Run 1 at i = 2 gives 1e-6 * 2 * 3 = 6e-6.
            const double e = 1e-6 * (run + 1) * (i + 1);
            // Outward steps go through AddTail and return steps through AddHead. Each pair shares
            // a position but uses different error components, for all data types.
            axis.AddTail(run, CStepData(aom, x, 0, 0, e, -e, 2 * e, e / 3, e / 7, -e / 9, weather),
                         RUN_OUTWARD, DTB_ALL);
            axis.AddHead(run, CStepData(aom, x, 0, 0, -e, e, e, e / 5, e / 11, e / 13, weather), RUN_RETURN,
                         DTB_ALL);
        }
        axis.SetUsageInEM(run, DT_LINEAR, 1);
    }
    return axis;
}

// A template with everything set to something other than its default.
inline CCmmCalibrationTemplate FilledTemplate() {
    CCmmCalibrationTemplate t;
    // The two axes differ in axis of measurement, axis type and name.
    t.GetAxisList().push_back(PlannedAxis(AOM_X, AT_RIGID, "X - Axis"));
    t.GetAxisList().push_back(PlannedAxis(AOM_Y, AT_DEFLECTION, "Y - Axis"));
    t.SetCompModels(1, 2);
    t.SetTempCompEnabled(1);
    t.SetGeneralInfo("Bridge 10-12-8", "plan for the annual check", "VB", "Series 5", "QA");
    t.SetCmmConst(0, 520.0);
    t.SetCmmConst(1, 800.0);
    t.SetAlignPerVel(40);
    t.SetAlignPerAccel(60);
    t.SetAlignTolerance(5, 7);
    t.SetDwellTime(1500);
    t.SetHighSpeedParams(11, 22, 33);
    t.UseStdDeflection(0);
    // The alignment map gets one parameter and the calibration map gets two, so the maps differ in
    // size.
    t.GetParMapAlign()["SPEED"] = "10";
    t.GetParMapCal()["PROBE"] = "PIN1";
    t.GetParMapCal()["ACCEL"] = "5";
    CStdDeflection d;
    d.SetParameter(1, 2, 0.5);
    t.SetStdDeflection(d);
    COpticalOffsetData o;
    o.SetOffsetData(125.0, 39);
    o.SetAdapterDescription("adapter 7");
    t.SetOpticalOffsetData(o);
    return t;
}

} // namespace fixtures
