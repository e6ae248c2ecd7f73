// A move the Brenmoor controller refuses, as a run meets it: the controller's own refusal, never a
// lost line.
#include "runs/DataCollection.h"
#include "tests/cmm/brenmoor/BrenmoorLine.h"

#include <gmock/gmock.h>

namespace {

using MoveOnBrenmoor = brenmoor_test::BrenmoorLine;
using ::testing::HasSubstr;
using ::testing::Not;

// The workers' move step, as both kinds of run take it.
struct RunSteps : CDataCollection {
    using CDataCollection::MoveAndWait;
};

TEST_F(MoveOnBrenmoor, ARefusedMoveIsToldAsTheControllersRefusalWithItsText) {
    sim.Answer("BHAM X-5.900000,Y2.000000,Z3.000000", {"HB?"});
    tagCMMAXES target;
    target.x = -5.9f;
    target.y = 2.0f;
    target.z = 3.0f;
    fw::ManualResetEvent abort;
    std::string error;
    EXPECT_FALSE(RunSteps::MoveAndWait(&cmm, target, error, abort));
    EXPECT_THAT(error, HasSubstr("The CMM reported the following error during a move"));
    EXPECT_THAT(error, HasSubstr("BHAM X-5.900000,Y2.000000,Z3.000000 with HB?"));
    EXPECT_THAT(error, Not(HasSubstr("connection to the CMM controller was lost")));
    // The line is in step: the next command gets its own answer.
    tagCMMPOS at;
    sim.Answer("BHIM", {"HB X1 Y2 Z3"});
    EXPECT_EQ(cmm.GetPosition(at), CMM_READY) << Errors();
    EXPECT_EQ(at.x, 1.0f);
}

} // namespace
