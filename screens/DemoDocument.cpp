#include "screens/DemoDocument.h"

#include "document/AxisData.h"
#include "document/CalInfo.h"
#include "document/CmmCalibrationTemplate.h"
#include "document/OrvaneDoc.h"
#include "errormap/ErrorMapCommands.h"
#include "errormap/ErrorMapModels.h"
#include "runs/DataCollection.h"

#include <cmath>

namespace {

struct AxisPlan {
    enAxisOfMeasurement aom;
    const char* name;
    double length;       // mm
    uint32_t stopOffset; // mm
    // Per error kind: scale of a smooth error curve along the axis (mm, or arc seconds for angles).
    double scale[kNoOfDataTypes];
};

// Ten points a tenth of the length apart: the stop offset leaves less than the share of an increment
// that would add a shorter last step, so the slope's measured length is the span of the points.
const AxisPlan kAxes[] = {
    {AOM_X, "X - Axis", 1000.0, 80, {0.0060, 0.0030, 0.0025, 1.6, 2.2, 1.4}},
    {AOM_Y, "Y - Axis", 1200.0, 100, {0.0080, 0.0040, 0.0035, 1.2, 2.8, 1.9}},
    {AOM_Z, "Z - Axis", 700.0, 50, {0.0045, 0.0020, 0.0022, 0.9, 1.5, 1.1}},
};

constexpr int kFirstAngleKind = 3;
constexpr double kRadPerArcsec = 3.14159265358979323846 / (180.0 * 3600.0);

// A slowly bending error curve with a small repeatability spread between the runs, in the step
// records' units: millimetres, and radians for the angles.
double ErrorAt(const AxisPlan& plan, int kind, double u, int run, bool back) {
    const double shape = std::sin(2.2 * u + 0.7 * kind) * 0.6 + u * 0.8 - 0.4;
    const double spread = 0.04 * std::sin(5.0 * u + run * 1.9 + kind) + (back ? 0.03 : 0.0);
    const double unit = kind >= kFirstAngleKind ? kRadPerArcsec : 1.0;
    return plan.scale[kind] * unit * (shape + spread);
}

// Three runs over the steps the axis's own set-up plans, at the positions a run moves to.
CAxisData MeasuredAxis(const AxisPlan& plan) {
    CAxisData axis(AT_RIGID, plan.name);
    axis.SetAOM(plan.aom);
    axis.SetNominalIncrement(plan.length / 10.0);
    axis.SetNominalLimits(plan.length, 0.0, 1.0);
    axis.SetLimits(plan.length, 0.0);
    axis.SetStartOffset(0);
    axis.SetStopOffset(plan.stopOffset);
    axis.SetReqNoOfRuns(3);
    // Steps 0..n, n whole increments: the plans leave no remainder step.
    const int last = axis.GetNoOfSteps();
    const int points = last + 1;
    for (int run = 0; run < 3; ++run) {
        for (int dir = 0; dir < 2; ++dir) {
            for (int i = 0; i < points; ++i) {
                const int k = dir == 0 ? i : last - i;
                const tagCMMAXES at = CDataCollection::NextPos(axis, tagCMMAXES{}, k, last);
                const double xyz[3] = {at.x, at.y, at.z};
                const double position = xyz[plan.aom];
                CStepData step(plan.aom, xyz[0], xyz[1], xyz[2], 0, 0, 0, 0, 0, 0, CWeatherData());
                for (int kind = 0; kind < kNoOfDataTypes; ++kind)
                    step.SetData(kind, ErrorAt(plan, kind, position / plan.length, run, dir == 1), 1);
                // As a run stores them: its first step is where the axis starts, the return steps,
                // measured from the far end, go in step order.
                if (run == 0 && dir == 0 && i == 0)
                    axis.SetStartPos(step);
                if (dir == 0)
                    axis.AddTail(run, step, RUN_OUTWARD, DTB_ALL);
                else
                    axis.AddHead(run, step, RUN_RETURN, DTB_ALL);
            }
        }
        axis.SetRequiredSteps(run, uint32_t(points));
        for (int kind = 0; kind < kNoOfDataTypes; ++kind)
            axis.SetUsageInEM(run, kind, 1);
    }
    return axis;
}

} // namespace

std::unique_ptr<COrvaneDoc> CDemoDocument::Make() {
    CCmmCalibrationTemplate calTemplate;
    calTemplate.SetCompModels(0, 0);
    for (const AxisPlan& plan : kAxes)
        calTemplate.GetAxisList().push_back(MeasuredAxis(plan));
    calTemplate.UseStdDeflection(0);
    CCalInfo info;
    info.SetCmmSerialNo("DEMO-0815");
    info.SetFileBaseName("Demo");
    info.SetCalPersonel("A. Operator");
    info.SetMachineTemplate("Bridge 1000 x 1200 x 700");
    info.SetCalDevice("Offline 1-D laser");
    info.SetComments("Demonstration document.\r\n");
    info.SetHumidity(45);
    auto doc = std::make_unique<COrvaneDoc>(ErrorMapModels());
    doc->Initialize(calTemplate, info, false);
    CErrorMapCommands::OnCalibrationCalculateVolcomp(*doc);
    doc->SetDisplayAxisSlot(AXIS_X);
    doc->SetDisplayAxisType(AT_RIGID);
    return doc;
}

bool CDemoDocument::Write(const std::string& path) {
    std::unique_ptr<COrvaneDoc> doc = Make();
    return doc->OnSaveDocument(path);
}
