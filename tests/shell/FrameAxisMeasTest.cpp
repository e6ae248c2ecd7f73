// The main frame's part in the single-axis measurement: an aborted 1-D alignment that the dialog
// started hands the dialog back.
#include "framework/core/Messages.h"
#include "tests/shell/FrameFixture.h"

using namespace shell_test;

namespace {

// Uses FrameFixture unchanged, giving a frame, its document and the shell test helpers.
class FrameAxisMeas : public FrameFixture {};

// The frame sends kAlign1dAborted to exactly one receiver. It goes to the axis dialog while only
// that dialog is set on the document, and to the 1-D wizard page once a wizard is set.
TEST_F(FrameAxisMeas, AnAbortedAlignmentReachesTheSingleAxisDialogUnlessAWizardIsOpen) {
    RecordingClient page1d, axisDialog;
    Frame().SetReceiver(CMainFrame::kWizard1dPage, &page1d);
    Frame().SetReceiver(CMainFrame::kAxisMeasDialog, &axisDialog);
    int dialog = 0;
    doc.SetAxisMeasDialog(reinterpret_cast<CDlgAxisMeasSetup*>(&dialog));

    Frame().Sink().Send(fw::msg::kAlign1dAborted);
    EXPECT_EQ(axisDialog.ids, std::vector<uint32_t>{fw::msg::kAlign1dAborted});
    EXPECT_TRUE(page1d.ids.empty());
    EXPECT_TRUE(Frame().ViewsEnabled());

    int wizard = 0;
    // With a 1-D wizard set as well, the abort goes to the wizard page and the axis dialog hears
    // nothing.
    doc.SetWizard1d(reinterpret_cast<CPsCalWiz1d*>(&wizard));
    axisDialog.ids.clear();
    Frame().Sink().Send(fw::msg::kAlign1dAborted);
    EXPECT_EQ(page1d.ids, std::vector<uint32_t>{fw::msg::kAlign1dAborted});
    EXPECT_TRUE(axisDialog.ids.empty()) << "the wizard's alignment is the wizard's";
    // Both are cleared before the fixture is torn down.
    doc.SetWizard1d(nullptr);
    doc.SetAxisMeasDialog(nullptr);
}

} // namespace
