// The single-axis measurement in the running program: the Tools command on the first start's
// offline CMM and laser opens the test set-up and the modeless dialog, whose alignment goes
// through the main frame and comes back when aborted; a 1-D run shows the data-collection view.
#include "shell/OrvaneApp.h"

#include "app/CommandIds.h"
#include "framework/core/EventLog.h"
#include "framework/core/MemorySettingsStore.h"
#include "framework/core/Messages.h"
#include "runs/ui/DlgAxisMeasSetup.h"
#include "runs/ui/DlgMetroCmmAxisMeas.h"
#include "shell/DocumentDialogsQt.h"
#include "shell/MainFrame.h"
#include "tests/common/TestHome.h"
#include "tests/shell/FrameFixture.h"
#include "views/OrvaneViewDataColl1D.h"
#include "widgets/DlgInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using shell_test::PumpUntil;

namespace {

// The operator of the modal dialogs: a file name for the input dialog, OK for the test set-up.
class ModalOperator {
public:
    ModalOperator() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* input = dynamic_cast<CDlgInput*>(modal)) {
                input->Edit()->setText("Metro");
                input->accept();
                ++inputs;
            } else if (auto* setUp = dynamic_cast<CDlgMetroCmmAxisMeas*>(modal)) {
                setUp->accept();
                ++setUps;
            }
        });
        m_timer.start(20);
    }
    int inputs = 0;
    int setUps = 0;

private:
    QTimer m_timer;
};

TEST(AppAxisMeas, TheToolsCommandOpensTheDialogWhoseAlignmentComesBack) {
    const std::string folder = testing_support::MakeTempFolder("app");
    fw::MemorySettingsStore settings;
    fw::CaptureEventLog log;
    COrvaneApp app(settings, log);
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame& frame = *app.MainFrame();
    fw::qt::CommandRouter& commands = frame.Commands();
    EXPECT_TRUE(frame.IsViewRegistered(cmd::kViewDataColl1D));
    EXPECT_TRUE(frame.IsViewRegistered(cmd::kViewDataColl6D));
    ASSERT_TRUE(commands.Query(cmd::kMetrologyAxisMeasurement).Enabled()) << "the offline CMM and laser";

    ModalOperator op;
    ASSERT_TRUE(commands.Execute(cmd::kMetrologyAxisMeasurement));
    EXPECT_EQ(op.inputs, 1);
    EXPECT_EQ(op.setUps, 1);
    auto* dialog = reinterpret_cast<CDlgAxisMeasSetup*>(app.Document().GetAxisMeasDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(app.Document().GetCalInfo().GetKind(), 1);
    EXPECT_TRUE(commands.Query(cmd::kMetrologyAxisMeasurement).Checked());
    // While it drives the CMM the command opens no second one over it.
    EXPECT_FALSE(commands.Query(cmd::kMetrologyAxisMeasurement).Enabled());
    EXPECT_FALSE(commands.Execute(cmd::kMetrologyAxisMeasurement));
    EXPECT_EQ(op.setUps, 1);
    EXPECT_EQ(reinterpret_cast<CDlgAxisMeasSetup*>(app.Document().GetAxisMeasDialog()), dialog);

    dialog->AxisRadio(0)->click();
    dialog->ErrorTypeRadio(0)->click();
    dialog->AlignButton()->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(frame.CurrentViewId(), cmd::kViewLaser1D) << "the alignment runs in the 1-D laser view";
    EXPECT_FALSE(frame.ViewsEnabled());
    frame.Sink().Send(fw::msg::kAlign1dAborted);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->Setup().IsCollecting(), 0);
    EXPECT_TRUE(frame.ViewsEnabled());

    CAxisData axis(AT_RIGID, "X-Axis");
    axis.SetAOM(AOM_X);
    frame.Sink().Send(fw::msg::kRun1dStart, 0, DTB_PITCH, axis);
    EXPECT_NE(dynamic_cast<COrvaneViewDataColl1D*>(frame.CurrentView()), nullptr);
    EXPECT_EQ(app.Document().GetDisplayDataType(), DT_PITCH);
    frame.Sink().Post(fw::msg::kRun1dAborted);
    ASSERT_TRUE(PumpUntil([&] { return frame.CurrentViewId() == cmd::kViewLaser1D; }));

    dialog->OkButton()->click();
    ASSERT_TRUE(PumpUntil([&] { return app.Document().GetAxisMeasDialog() == nullptr; }));
    EXPECT_FALSE(commands.Query(cmd::kMetrologyAxisMeasurement).Checked());
    app.ExitInstance();
}

} // namespace
