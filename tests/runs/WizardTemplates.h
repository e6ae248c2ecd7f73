#pragma once

// Calibration templates that fit (or do not fit) the offline CMM: travel X -250..150, Y -200..200,
// Z -250..50, maximum velocity and acceleration 100, no temperature compensation.

#include "document/CmmCalibrationTemplate.h"
#include "document/RecordFile.h"

#include <string>

namespace wizard_test {

// A linear axis over the travel lower..upper, as a template made on that machine has it.
inline CAxisData PlannedAxis(enAxisOfMeasurement aom, const std::string& name, double lower, double upper,
                             double increment, uint32_t runs) {
    CAxisData axis(AT_RIGID, name);
    axis.SetAOM(aom);
    axis.SetAOA(AOA_X);
    axis.SetNominalLimits(upper, lower, 1.0);
    axis.SetLimits(upper, lower);
    axis.SetNominalIncrement(increment);
    axis.SetADS(ADS_POSITIVE);
    axis.SetReqNoOfRuns(runs);
    axis.SetNoOfSamplesPerStep(1);
    axis.SetNoOfPreAvg(1);
    axis.SetStabilityLinear(1.0);
    axis.SetStabilityAngle(1.0);
    axis.SetRollMethod(RM_DIRECT);
    axis.SetPerVel(50);
    axis.SetPerAccel(50);
    // What the template editor puts into every line it makes.
    axis.SetHysteresisIncrement(1);
    axis.SetScaleExpCoeff(10.0);
    axis.SetSensorHeadOffset(65.0);
    // The measurement order lists the linear error of X, Y and Z, in that order.
    for (int type = 0; type < kNoOfDataTypes; ++type)
        axis.SetMeasIndex(type, type == DT_LINEAR ? uint32_t(aom) : 1000u);
    return axis;
}

// X, Y and Z of the offline CMM, linear only.
inline CCmmCalibrationTemplate OfflineTemplate(uint32_t runs = 2, double increment = 100.0) {
    CCmmCalibrationTemplate plan;
    plan.SetGeneralInfo("Offline bridge, linear errors", "", "Bridge", "Test", "Wizard test");
    plan.SetCompModels(0, 0);
    plan.SetCmmConst(0, 100.0);
    plan.SetCmmConst(1, 100.0);
    plan.SetAlignPerVel(100);
    plan.SetAlignPerAccel(100);
    plan.SetAlignTolerance(6, 2);
    plan.GetAxisList().push_back(PlannedAxis(AOM_X, "X - Axis", -250.0, 150.0, increment, runs));
    plan.GetAxisList().push_back(PlannedAxis(AOM_Y, "Y - Axis", -200.0, 200.0, increment, runs));
    plan.GetAxisList().push_back(PlannedAxis(AOM_Z, "Z - Axis", -250.0, 50.0, increment, runs));
    return plan;
}

inline bool WriteTemplate(const std::string& path, const CCmmCalibrationTemplate& plan) {
    return doc::WriteRecordFile(path, plan);
}

} // namespace wizard_test
