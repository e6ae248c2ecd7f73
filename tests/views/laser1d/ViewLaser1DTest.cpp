/*
 * Exercises the 1-D laser monitor view on its own and inside the main frame. Tests add fake or
 * offline devices through the fixture first, then build the view, click its radios and gauge,
 * query command states, or hand it frame messages. The fakes record each call as text, so the
 * tests compare the recorded strings and the keys the data page received. Jog keys go to one of
 * three places: nowhere with no 1-D wizard on the document, the data page when one is set, and the
 * alignment wizard once an alignment has started. The last test sends an alignment start through
 * the main frame and runs the alignment until the data page hears that it finished.
 */
#include "views/OrvaneViewLaser1D.h"

#include "app/CommandIds.h"
#include "document/OrvaneDoc.h"
#include "equipment/EquipmentMgr.h"
#include "framework/core/MessageSink.h"
#include "framework/core/Messages.h"
#include "framework/qt/CommandUi.h"
#include "runs/Align1dRequest.h"
#include "runs/DataPage1dKeys.h"
#include "runs/ui/AlignWiz1d.h"
#include "shell/Laser1DViewSetup.h"
#include "shell/MainFrame.h"
#include "tests/common/Laser1DFixture.h"
#include "tests/common/PumpUntil.h"
#include "widgets/ColorStatic.h"
#include "widgets/SensorCtrl.h"
#include "widgets/WndCmmComm.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

using namespace laser1d_test;
using P = CLaser1DPresenter;

namespace {

// Runs the event loop until done() holds (or the common bound against a hang passed).
bool PumpUntil(const std::function<bool()>& done) {
    return testing_support::PumpUntil(done);
}

// Records each jog key the view forwards as a word, so a test can check both the order and the
// count; collecting is what IsCollecting reports, which lets a test make the page refuse keys.
class DataPage : public CDataPage1dKeys {
public:
    bool IsCollecting() const override { return collecting; }
    void SetCmmKeyDone() override { keys.push_back("done"); }
    void SetCmmKeyPrint() override { keys.push_back("print"); }
    void SetCmmKeyToggle() override { keys.push_back("toggle"); }
    bool collecting = false;
    std::vector<std::string> keys;
};

// A positive X-axis alignment; the frame test below expects these values to put the Move Start at
// x = -240 and the Move End at x = 144 on the offline CMM.
CAlign1dRequest XLine() {
    CAlign1dRequest request;
    CAxisData& axis = request.axis;
    axis.SetAOM(AOM_X);
    axis.SetADS(ADS_POSITIVE);
    axis.SetLaserAlignedPositive(1);
    axis.SetNominalLimits(150.1, -250.1, 1.0);
    axis.SetLimits(150.0 + 0.1f, -250.0 - 0.1f);
    axis.SetStartOffset(10);
    axis.SetStopOffset(5);
    axis.SetHysteresisIncrement(1);
    return request;
}

class ViewLaser1DTest : public EquipmentFixture {
protected:
    // Built on first use, so a test can add its devices before the view is made; the test without
    // a laser calls it with no devices at all.
    COrvaneViewLaser1D& View() {
        if (!m_view) {
            COrvaneViewLaser1D::Links links;
            links.frame = &frame;
            // The data page is handed over as a getter, so the view reaches the fixture's page
            // each time it calls it.
            links.dataPage = [this] { return &page; };
            links.statusPane3 = [this](const std::string& text) { pane3 = text; };
            m_view = std::make_unique<COrvaneViewLaser1D>(doc, equipment.get(), std::move(links));
            m_view->resize(1100, 700);
            m_view->show();
            // A poll interval of 1 keeps the wizard's busy periods short for PumpUntil.
            m_view->Wizard()->SetPollInterval(1);
        }
        return *m_view;
    }
    // Fills a CommandUi the way the frame does when it updates menus, so a test can read its
    // enabled and checked state.
    fw::qt::CommandUi Query(unsigned id) {
        fw::qt::CommandUi ui(id);
        View().OnUpdateCommand(ui);
        return ui;
    }
    // Delivers the message straight to the view's frame handler with zero parameters; the frame
    // sink only sees what the view passes on.
    void Send(uint32_t id, std::any data = {}) {
        View().OnFrameMessage(fw::Message{id, 0, 0, std::move(data)});
    }

    COrvaneDoc doc;
    fw::RecordingMessageSink frame;
    DataPage page;
    std::string pane3;

private:
    std::unique_ptr<COrvaneViewLaser1D> m_view;
};

// With no laser, the three timers still have their intervals, every radio is disabled, the
// comm-log command is off for want of a CMM, and System Info is the checked mode.
TEST_F(ViewLaser1DTest, WithoutLaserTheButtonsAreOffAndTheGaugeSaysSo) {
    EXPECT_EQ(View().TimerInterval(1), 500);
    EXPECT_EQ(View().TimerInterval(2), 4000);
    EXPECT_EQ(View().TimerInterval(3), 30000);
    EXPECT_EQ(View().Gauge()->Model().Title(), "LASER not alive");
    for (int b = 0; b < P::kButtonCount; ++b)
        EXPECT_FALSE(View().Radio(P::Button(b))->isEnabled());
    EXPECT_FALSE(Query(cmd::kToggleCommLog).Enabled()) << "no CMM";
    EXPECT_TRUE(Query(cmd::kSystemInfo).Checked());
}

TEST_F(ViewLaser1DTest, RadioButtonsAndGaugeActOnTheLaser) {
    FakeLaser& laser = AddLaser();
    laser.filter = FILTER_LONG;
    QRadioButton* angle = View().Radio(P::kAngle);
    ASSERT_TRUE(angle->isEnabled());
    // The radio's object name carries its control id as text.
    EXPECT_EQ(angle->objectName(), "1512");
    QTest::mouseClick(angle, Qt::LeftButton);
    EXPECT_EQ(laser.calls.back(), "SetMeasurementMode(1)");
    EXPECT_TRUE(angle->isChecked());
    EXPECT_FALSE(View().Radio(P::kLinear)->isChecked());
    EXPECT_EQ(View().Gauge()->Model().Title(), "Angle");
    // The gauge shows 1.5e-5 as "15.00".
    laser.value = 1.5e-5;
    View().Presenter().OnTimer(P::kTimerReading);
    EXPECT_EQ(View().Gauge()->Model().ReadingText(), "15.00");

    // From here the fake refuses settings; the radio must fall back to the long filter, and the
    // refusal raises exactly one prompt.
    laser.setResult = instr::kErrNotSupported;
    QTest::mouseClick(View().Radio(P::kFilterShort), Qt::LeftButton);
    EXPECT_FALSE(View().Radio(P::kFilterShort)->isChecked()) << "a refused setting never looks applied";
    EXPECT_TRUE(View().Radio(P::kFilterLong)->isChecked());
    EXPECT_EQ(prompt.Calls().size(), 1u);

    laser.calls.clear();
    // A double-click on the gauge resets the laser, but not between a run's start and its finish
    // message.
    QTest::mouseDClick(View().Gauge(), Qt::LeftButton);
    EXPECT_EQ(laser.calls, std::vector<std::string>{"Reset(1)"});
    Send(fw::msg::kRun1dStart);
    QTest::mouseDClick(View().Gauge(), Qt::LeftButton);
    EXPECT_EQ(laser.calls.size(), 1u) << "not while a run uses the laser";
    Send(fw::msg::kRun1dFinished);
    EXPECT_FALSE(View().Presenter().Collecting());
}

TEST_F(ViewLaser1DTest, EnvironmentFieldsShowTheWholeValue) {
    AddLaser();
    View().Presenter().OnTimer(P::kTimerEnvironment);
    // Field 4 must fit its whole text both at full size and when the view is shrunk.
    for (QSize size : {QSize(1100, 700), QSize(700, 450)}) {
        View().resize(size);
        CColorStatic* coeff = View().EnvironmentField(4);
        EXPECT_EQ(coeff->text(), QString::fromUtf8("11.50 ppm/\u00B0C"));
        EXPECT_LE(QFontMetrics(coeff->font()).horizontalAdvance(coeff->text()), coeff->width())
            << "cut off at " << size.width();
    }
    // The humidity text is padded on the left to a fixed width.
    EXPECT_EQ(View().EnvironmentField(2)->text(), "     45 %");
}

TEST_F(ViewLaser1DTest, TheOfflineLaserEnvironmentIsMarkedSimulatedInFull) {
    // The offline laser makes the environment panel title read as simulated; the full title must
    // fit at both sizes.
    ASSERT_EQ(equipment->InitializeEquipment(EQUIP_OFFLINE_LASER, 1), 1) << equipment->GetLatestErrors();
    View().Presenter().OnTimer(P::kTimerEnvironment);
    for (QSize size : {QSize(1100, 700), QSize(700, 450)}) {
        View().resize(size);
        CColorStatic* panel = View().EnvironmentPanel();
        EXPECT_EQ(panel->text(), "Environment (simulated)");
        EXPECT_LE(QFontMetrics(panel->font()).horizontalAdvance(panel->text()), panel->contentsRect().width())
            << "cut off at " << size.width();
    }
}

TEST_F(ViewLaser1DTest, InformationCommandsSwitchTheLowerArea) {
    AddCmm();
    AddLaser();
    EXPECT_TRUE(Query(cmd::kToggleCommLog).Enabled());
    View().OnCommand(cmd::kToggleCommLog);
    EXPECT_TRUE(View().CommWindow()->isVisible());
    EXPECT_TRUE(Query(cmd::kToggleCommLog).Checked());
    View().OnCommand(cmd::kSystemInfo);
    EXPECT_FALSE(View().CommWindow()->isVisible());

    // While aligning, the comm-log command switches between the log and the wizard instead of back
    // to System Info.
    Send(fw::msg::kAlign1dStart, XLine());
    EXPECT_TRUE(View().Wizard()->isVisible());
    View().OnCommand(cmd::kToggleCommLog);
    EXPECT_TRUE(View().CommWindow()->isVisible());
    EXPECT_FALSE(View().Wizard()->isVisible());
    View().OnCommand(cmd::kToggleCommLog);
    EXPECT_TRUE(View().Wizard()->isVisible()) << "while aligning the command goes back to the wizard";
}

TEST_F(ViewLaser1DTest, JogKeysGoToTheWizardOrTheDataPage) {
    WaitCmm& cmm = AddCmm();
    AddLaser();
    Send(fw::msg::kJogKeyDone);
    Send(fw::msg::kJogKeyPrint);
    EXPECT_TRUE(page.keys.empty()) << "no 1-D wizard open";

    int wizard = 0;
    // With a 1-D wizard set on the document, done, print and delete-point reach the data page as
    // done, print and toggle.
    doc.SetWizard1d(reinterpret_cast<CPsCalWiz1d*>(&wizard));
    Send(fw::msg::kJogKeyDone);
    Send(fw::msg::kJogKeyPrint);
    Send(fw::msg::kJogKeyDeletePoint);
    EXPECT_EQ(page.keys, (std::vector<std::string>{"done", "print", "toggle"}));
    page.collecting = true;
    Send(fw::msg::kJogKeyDone);
    EXPECT_EQ(page.keys.size(), 3u) << "a collecting page takes no keys";
    page.collecting = false;

    // Once an alignment has started, the keys go to the wizard: done runs the selected action (the
    // CMM records an EStop), and print advances to step 1. The data page gets neither key.
    Send(fw::msg::kAlign1dStart, XLine());
    Send(fw::msg::kJogKeyDone);
    ASSERT_TRUE(PumpUntil([&] { return !View().Wizard()->Busy(); }));
    EXPECT_EQ(cmm.calls.back(), "EStop(0,)");
    EXPECT_EQ(View().Wizard()->Steps().SelectedAction(), CAlignment1d::kReset);
    Send(fw::msg::kJogKeyPrint);
    EXPECT_EQ(View().Wizard()->Step(), 1u);
    EXPECT_EQ(page.keys.size(), 3u);

    // An abort ends the steps, is passed on to the frame as the only message it recorded, and
    // returns the view to System Info.
    Send(fw::msg::kAlign1dAborted);
    EXPECT_FALSE(View().Wizard()->Steps().Active());
    EXPECT_EQ(frame.Ids(), std::vector<uint32_t>{fw::msg::kAlign1dAborted}) << "passed on to the frame";
    EXPECT_EQ(View().Presenter().Mode(), P::kInfoSystem);
    // Cleared before the local int goes out of scope, so the document keeps no pointer to it.
    doc.SetWizard1d(nullptr);
}

// A 1-D alignment as the calibration wizard's data page starts it, through the main frame, on the
// offline laser and CMM.
class FrameAlignment : public EquipmentFixture {};

TEST_F(FrameAlignment, OfflineDevicesMoveAndHandBack) {
    CEquipmentMgr offline;
    ASSERT_EQ(offline.InitializeEquipment(EQUIP_OFFLINE_LASER, 1), 1);
    ASSERT_EQ(offline.InitializeEquipment(EQUIP_OFFLINE_CMM, 1), 1);
    COrvaneDoc doc;
    CMainFrame frame(appData, doc, &offline);
    // Registered so the frame can switch to the laser view when the alignment start arrives.
    RegisterLaser1DView(frame, &offline);
    // Subscribes only to the finished message and records the ids it receives.
    struct Page : fw::qt::FrameClient {
        std::vector<fw::qt::FrameSubscription> FrameMessages() const override {
            return {{fw::msg::kAlign1dFinished}};
        }
        intptr_t OnFrameMessage(const fw::Message& m) override {
            ids.push_back(m.id);
            return 0;
        }
        std::vector<uint32_t> ids;
    } dataPage;
    int wizard = 0;
    doc.SetWizard1d(reinterpret_cast<CPsCalWiz1d*>(&wizard));
    frame.SetReceiver(CMainFrame::kWizard1dPage, &dataPage);
    frame.show();

    frame.Sink().Send(fw::msg::kAlign1dStart, 0, 0, XLine());
    ASSERT_EQ(frame.CurrentViewId(), cmd::kViewLaser1D);
    auto* view = dynamic_cast<COrvaneViewLaser1D*>(frame.CurrentView());
    ASSERT_NE(view, nullptr);
    CAlignWiz1d& wiz = *view->Wizard();
    wiz.SetPollInterval(1);
    EXPECT_TRUE(wiz.isVisible());
    auto x = [&] {
        tagCMMPOS p;
        offline.GetCMMCtrl()->GetPosition(p);
        return p.x;
    };
    // The jog box's "done" runs Move Start, Reset, Move End in turn.
    frame.Sink().Send(fw::msg::kJogKeyDone);
    ASSERT_TRUE(PumpUntil([&] { return !wiz.Busy(); }));
    EXPECT_NEAR(x(), -240.0, 1e-3);
    frame.Sink().Send(fw::msg::kJogKeyDone);
    EXPECT_EQ(wiz.Steps().SelectedAction(), CAlignment1d::kMoveEnd);
    frame.Sink().Send(fw::msg::kJogKeyDone);
    ASSERT_TRUE(PumpUntil([&] { return !wiz.Busy(); }));
    EXPECT_NEAR(x(), 144.0, 1e-3);

    // Finish sends the finished message to the data page through the frame, returns the view to
    // System Info and hides the wizard.
    wiz.FinishButton()->click();
    ASSERT_TRUE(PumpUntil([&] { return !dataPage.ids.empty(); }));
    EXPECT_EQ(dataPage.ids, std::vector<uint32_t>{fw::msg::kAlign1dFinished});
    EXPECT_EQ(view->Presenter().Mode(), P::kInfoSystem);
    EXPECT_FALSE(wiz.isVisible());
    doc.SetWizard1d(nullptr);
    // Unset before dataPage is destroyed, so the frame holds no dangling receiver.
    frame.SetReceiver(CMainFrame::kWizard1dPage, nullptr);
}

} // namespace
