// The samplers on the Brenmoor controller, which reports positions in its own scale while its
// volumetric compensation is off: a step is scaled only by a state the controller gave.
#include "runs/DataColl1D.h"
#include "runs/DataColl6D.h"
#include "tests/cmm/brenmoor/BrenmoorLine.h"
#include "tests/runs/RunFakes.h"
#include "tests/runs/RunFixture.h"

#include <gtest/gtest.h>

namespace {

using RunOnBrenmoor = brenmoor_test::BrenmoorLine;

TEST_F(RunOnBrenmoor, TheCoordinateAlongTheAxisIsDividedByTheScaleWhileCompensationIsOff) {
    sim.Answer(">HRB2", {"H>2,4,1"});
    // The step expectations below rest on the answer to ">HRB2" given before Initialize: the
    // measured axis's coordinate is divided by its scale, so X becomes 100 / 2 = 50 and Y becomes
    // 20 / 4 = 5.
    ASSERT_EQ(cmm.Initialize(), CMM_READY);
    sim.Answer("BHIM", {"HB X100 Y20 Z30"});
    struct Case {
        enAxisOfMeasurement aom;
        const char* volComp;
        double x, y;
    };
    // Only the coordinate along the measured axis is scaled, Z stays 30 throughout, and "H@1"
    // (compensation on) leaves X at 100 and Y at 20 as read.
    const Case cases[] = {
        {AOM_X, "H@0", 50.0, 20.0}, {AOM_Y, "H@0", 100.0, 5.0}, {AOM_X, "H@1", 100.0, 20.0}};
    for (const Case& c : cases) {
        // The position answer stays the same for all three cases; only the compensation state
        // changes between them.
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

TEST_F(RunOnBrenmoor, AStepIsNeverScaledByACompensationStateTheControllerDidNotGive) {
    sim.Answer(">HRB2", {"H>2,4,1"});
    ASSERT_EQ(cmm.Initialize(), CMM_READY);
    sim.Answer("BHIM", {"HB X100 Y20 Z30"});
    sim.Answer("@H", {"H@0"});
    const std::string notRead =
        "The CMM controller did not give whether its volumetric compensation is on: the "
        "positions it reports cannot be scaled to the machine's, and the run is "
        "stopped.\n\nInvalid response to@H Command";
    // Reads of the compensation state the controller answers wrongly before it answers "off".
    struct Case {
        int failures;
        int result;
        double x;
    };
    // One wrong "@H" answer is outlived, so the step returns 0 and X is scaled to 50; two wrong
    // answers make the step return 2 with X left at 0.
    const Case cases[] = {{1, 0, 50.0}, {2, 2, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failures);
        runfakes::RunLaser1D laser1d;
        runfakes::RunLaser6D laser6d;
        fw::ManualResetEvent abort;
        const CAxisData axis = runfakes::MakeLine(AOM_X, -250, 150, 30);
        for (bool sixD : {false, true}) {
            SCOPED_TRACE(sixD ? "6-D" : "1-D");
            // Each 1-D and 6-D pass queues its own one-time wrong answers, so both meet the same
            // count before the lasting "H@0".
            for (int i = 0; i < c.failures; ++i)
                sim.AnswerOnce("@H", {"H@"});
            // Clearing the prompt record lets each pass count only the boxes it raised.
            prompt.Clear();
            CStepData step;
            const int result =
                sixD ? CDataColl6D::GetStepDataProc1(&window, &cmm, &laser6d, axis, abort, step)
                     : CDataColl1D::GetStepDataProc1(&window, DTB_VER_STRAIGHTNESS, &cmm, &laser1d, nullptr,
                                                     axis, abort, step, 3, RUN_OUTWARD);
            EXPECT_EQ(result, c.result);
            EXPECT_EQ(step.GetNominalX(), c.x);
            if (c.result == 2) {
                // A failed step shows exactly one box, ending with the controller's complaint
                // about the "@H" command.
                ASSERT_EQ(prompt.Calls().size(), 1u);
                EXPECT_EQ(prompt.Calls()[0].text, notRead);
            } else {
                EXPECT_TRUE(prompt.Calls().empty());
            }
        }
    }
}

} // namespace
