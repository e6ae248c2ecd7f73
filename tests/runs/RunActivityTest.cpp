// What the run and alignment messages leave the main window to go by: collecting, the views held,
// a 1-D alignment that drives the CMM.
#include "runs/RunActivity.h"

#include "equipment/EquipmentMgr.h"
#include "equipment/EquipmentTypes.h"
#include "framework/core/Messages.h"
#include "runs/Align6dRequest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace msg = fw::msg;

// What the main window goes by, compared as a whole through the defaulted ==.
struct State {
    bool collecting;
    bool viewsEnabled;
    bool align1dDrivesCmm;
    bool operator==(const State&) const = default;
};

// A message with only an id and wParam: lParam 0 and no data.
fw::Message M(uint32_t id, intptr_t wParam = 0) {
    return fw::Message{id, wParam, 0, {}};
}

State Of(const CRunActivity& runs) {
    return {runs.Collecting(), runs.ViewsEnabled(), runs.Align1dDrivesCmm()};
}

TEST(RunActivity, EachMessageLeavesItsState) {
    CEquipmentMgr withCmm;
    // An offline CMM makes this manager one that has a CMM; InitializeEquipment answers 1 on
    // success.
    ASSERT_EQ(withCmm.InitializeEquipment(EQUIP_OFFLINE_CMM, 1), 1) << withCmm.GetLatestErrors();
    const struct {
        const char* name;
        const CEquipmentMgr* equipment;
        std::vector<fw::Message> messages;
        State after;
    } cases[] = {
        {"nothing yet", nullptr, {}, {false, true, false}},
        {"1-D run going", nullptr, {M(msg::kRun1dStart)}, {true, false, false}},
        {"1-D run finished", nullptr, {M(msg::kRun1dStart), M(msg::kRun1dFinished)}, {false, true, false}},
        {"6-D run aborted", nullptr, {M(msg::kRun6dStart), M(msg::kRun6dAborted)}, {false, true, false}},
        {"6-D run finished", nullptr, {M(msg::kRun6dStart), M(msg::kRun6dFinished)}, {false, true, false}},
        {"stability alone collects", nullptr, {M(msg::kRun6dStability)}, {true, true, false}},
        {"1-D stability after an end",
         nullptr,
         {M(msg::kRun1dAborted), M(msg::kRun1dStability)},
         {true, true, false}},
        {"6-D alignment going", nullptr, {M(msg::kAlign6dStart)}, {false, false, false}},
        {"6-D alignment finished",
         nullptr,
         {M(msg::kAlign6dStart), M(msg::kAlign6dFinished)},
         {false, true, false}},
        {"6-D alignment aborted",
         nullptr,
         {M(msg::kAlign6dStart), M(msg::kAlign6dAborted)},
         {false, true, false}},
        // The page's own abort asks the laser view to end the alignment, which then says so.
        {"6-D alignment asked to end",
         nullptr,
         {M(msg::kAlign6dStart), M(msg::kAlign6dAborted, kAlign6dAbortByOwner)},
         {false, false, false}},
        {"1-D alignment without a CMM", nullptr, {M(msg::kAlign1dStart)}, {false, false, false}},
        {"1-D alignment with a CMM", &withCmm, {M(msg::kAlign1dStart)}, {false, false, true}},
        {"1-D alignment finished",
         &withCmm,
         {M(msg::kAlign1dStart), M(msg::kAlign1dFinished)},
         {false, true, false}},
        {"1-D alignment aborted",
         &withCmm,
         {M(msg::kAlign1dStart), M(msg::kAlign1dAborted)},
         {false, true, false}},
        {"no run's message",
         &withCmm,
         {M(msg::kRun1dStart), M(msg::kJogKeyDone), M(msg::kRunTimeStamp), M(msg::kWizard1dDestroyed)},
         {true, false, false}},
    };
    // A fresh activity per case, built with that case's equipment or none, so no state carries
    // between cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRunActivity runs(c.equipment);
        for (const fw::Message& m : c.messages)
            runs.Take(m);
        EXPECT_EQ(Of(runs), c.after);
    }
    // The offline CMM is disconnected once all cases are done.
    withCmm.Disconnect(EQUIP_OFFLINE_CMM);
}

TEST(RunActivity, TheFinished6dAlignmentEndsThe1dPagesWaitWithTheAlignedAxis) {
    // A finished 6-D alignment with wParam 3, lParam 4 and a Y-Axis CAxisData as its data.
    const fw::Message finished = fw::msg::Make<msg::kAlign6dFinished>(3, 4, CAxisData(AT_RIGID, "Y-Axis"));
    const auto own = CRunActivity::ForWizard1dPage(finished);
    ASSERT_TRUE(own.has_value());
    // The page gets a 1-D finish carrying the same parameters and axis.
    EXPECT_EQ(own->id, msg::kAlign1dFinished);
    EXPECT_EQ(own->wParam, 3);
    EXPECT_EQ(own->lParam, 4);
    const CAxisData* axis = msg::Get<msg::kAlign6dFinished>(*own);
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->GetAxisName(), "Y-Axis");
    // Any other id, even a 1-D finish itself, gives no message for the page.
    for (uint32_t other : {msg::kAlign6dAborted, msg::kAlign1dFinished, msg::kRun6dFinished})
        EXPECT_FALSE(CRunActivity::ForWizard1dPage(M(other)).has_value()) << other;
}

} // namespace
