// An exception inside a data-collection worker ends the run, not the program.
#include "runs/RunGuard.h"
#include "framework/core/AppContext.h"
#include "framework/core/EventLog.h"
#include "framework/core/Format.h"
#include "framework/core/Messages.h"
#include "runs/DataColl1D.h"
#include "runs/DataColl6D.h"
#include "runs/RunDeviceSet.h"
#include "tests/runs/RunFakes.h"
#include "tests/runs/RunFixture.h"

#include <gtest/gtest.h>

#include <new>

using namespace runfakes;

namespace {

// Fixture that adds a capturing event log to the run context, so each test can check what the
// guard writes to the log.
class RunGuard : public RunFixture {
protected:
    // Copies the context the base fixture installed, points its event log at the capture, and
    // installs that copy in a nested scope; the optional lets the scope be built in the body,
    // after the copy is changed.
    RunGuard() {
        fw::AppContext c = fw::Context();
        c.eventLog = &log;
        m_withLog.emplace(c);
    }
    fw::CaptureEventLog log;
    std::optional<fw::ScopedContext> m_withLog;
};

TEST_F(RunGuard, AnExceptionEndsTheRunAsAFaultDoesAndTheRunIsNotKept) {
    const struct {
        bool sixD;
        uint32_t update, aborted;
    } cases[] = {{false, fw::msg::kRun1dStepUpdate, fw::msg::kRun1dAborted},
                 {true, fw::msg::kRun6dStepUpdate, fw::msg::kRun6dAborted}};
    // The same fault is driven through the 1-D and the 6-D worker; the shared recorders are
    // cleared on each pass so each case sees only its own traffic.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sixD ? "6-D" : "1-D");
        sink.Clear();
        prompt.Clear();
        log.Clear();
        RunCmm machine;
        RunLaser1D laser1d;
        RunLaser6D laser6d;
        laser6d.follows = &machine;
        // Only one laser is given per case: the 1-D laser for the 1-D run, the 6-D laser that
        // follows the machine for the 6-D run.
        CRunDeviceSet rig(&machine, c.sixD ? nullptr : &laser1d, c.sixD ? &laser6d : nullptr, nullptr);
        // Memory runs out while the window is told of the third step.
        int updates = 0;
        // Throws on the third step-update message of this run kind, so the exception comes out of
        // the worker partway through the run.
        sink.SetHandler([&](const fw::Message& m) -> intptr_t {
            if (m.id == c.update && ++updates == 3)
                throw std::bad_alloc();
            return 0;
        });
        CAxisData axis = MakeLine(AOM_X, -250, 150, 30);
        tagTHREADPARAMS p = Params(axis, rig, c.sixD ? 111 : DTB_LINEAR);
        const unsigned exit =
            c.sixD ? CDataColl6D::CoreCollectAxisData6D(&p) : CDataColl1D::CoreCollectAxisData1D(&p);
        // Cleared before the iteration ends, because the handler captures the local counter and
        // case by reference.
        sink.SetHandler(nullptr);

        EXPECT_EQ(exit, CRunGuard::kFailed);
        const auto records = sink.Records();
        ASSERT_FALSE(records.empty());
        EXPECT_TRUE(records.back().posted && records.back().message.id == c.aborted)
            << "the window learns that the run is over";
        // The operator sees one prompt: the stop text naming the exception, a blank line, then the
        // run-not-kept text for run 1.
        EXPECT_EQ(PromptTexts(),
                  std::vector<std::string>{fw::Format(CRunGuard::kStoppedText, "std::bad_alloc") + "\n\n" +
                                           fw::Format(CDataCollection::kRunNotKept, 1)});
        EXPECT_EQ(log.Entries(),
                  (std::vector<fw::CaptureEventLog::Entry>{
                      {"Data collection stopped by an error: std::bad_alloc", fw::kEventError, 0}}));
        EXPECT_EQ(axis.GetCount(0, RUN_OUTWARD), 0) << "nothing of the interrupted run is kept";
    }
}

} // namespace
