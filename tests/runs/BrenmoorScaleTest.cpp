// The samplers on the Brenmoor controller, which reports positions in its own scale while its
// volumetric compensation is off.
#include "runs/DataColl1D.h"
#include "tests/cmm/brenmoor/BrenmoorLine.h"
#include "tests/runs/RunFakes.h"
#include "tests/runs/RunFixture.h"

#include <gtest/gtest.h>

namespace {

using RunOnBrenmoor = brenmoor_test::BrenmoorLine;

TEST_F(RunOnBrenmoor, TheCoordinateAlongTheAxisIsDividedByTheScaleWhileCompensationIsOff) {
    sim.Answer(">HRB2", {"H>2,4,1"});
    ASSERT_EQ(cmm.Initialize(), CMM_READY);
    sim.Answer("BHIM", {"HB X100 Y20 Z30"});
    struct Case {
        enAxisOfMeasurement aom;
        const char* volComp;
        double x, y;
    };
    const Case cases[] = {
        {AOM_X, "H@0", 50.0, 20.0}, {AOM_Y, "H@0", 100.0, 5.0}, {AOM_X, "H@1", 100.0, 20.0}};
    for (const Case& c : cases) {
        sim.Answer("@H", {c.volComp});
        runfakes::RunLaser1D laser;
        laser.axis = c.aom;
        fw::ManualResetEvent abort;
        CAxisData axis = runfakes::MakeLine(c.aom, -250, 150, 30);
        CStepData step;
        ASSERT_EQ(CDataColl1D::GetStepDataProc1(&window, DTB_VER_STRAIGHTNESS, &cmm, &laser, nullptr, axis,
                                                abort, step, 3, RUN_OUTWARD),
                  0);
        EXPECT_EQ(step.GetNominalX(), c.x) << c.volComp;
        EXPECT_EQ(step.GetNominalY(), c.y) << c.volComp;
        EXPECT_EQ(step.GetNominalZ(), 30.0);
    }
}

} // namespace
