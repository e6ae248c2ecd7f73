/*
 * Drives the equipment manager dialog, the laser selection dialog and the equipment commands on a
 * real main frame, with a CEquipmentMgr built from the built-in drivers plus test drivers. The
 * fixture creates the dialog on the first widget lookup, finds widgets by object name and reads
 * the property list as name/value rows. For the serial-controller timing tests, SlowTextsCmm runs
 * a static hook while it is asked for the controller type, and PaintedText records what a widget
 * last painted. Together they let a test compare what the operator saw at that moment with the
 * final state.
 */
#include "equipment/ui/DlgEquipment.h"
#include "equipment/ui/DlgSelectLaser.h"

#include "tests/instruments/equipment/TestDrivers.h"
#include "tests/shell/FrameFixture.h"

#include "app/CommandIds.h"
#include "equipment/BuiltInDrivers.h"
#include "equipment/EquipmentMgr.h"
#include "framework/qt/BusyCursor.h"
#include "shell/EquipmentCommands.h"
#include "shell/FrameEquipmentUi.h"
#include "standins/cmmcontroller/KavorController.h"
#include "standins/cmmcontroller/MachineModel.h"

#include <gmock/gmock.h>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using shell_test::PumpUntil;
using testing::StartsWith;

namespace {

// A serial controller that takes its time over its texts, as a real one does over its line: while
// the dialog reads them, the test looks at what the operator sees.
class SlowTextsCmm : public eqtest::TestCmm {
public:
    // The hook is static so a test can set it before the driver factory makes the instance. Tests
    // reset it to nullptr right after the click, so no later call reaches their captured locals.
    static inline std::function<void()> whileAnswering;
    std::string GetCmmType() override {
        // The hook runs only once connected, so type queries made before the connect leave it
        // untouched.
        if (IsConnected() && whileAnswering)
            whileAnswering();
        return "Test controller";
    }
};

// What a widget last painted: the text is taken whenever a paint reaches the widget.
class PaintedText : public QObject {
public:
    // The text function is evaluated at paint time, not here, so Last reflects the widget's state
    // as it was drawn.
    PaintedText(QWidget& widget, std::function<QString()> text) : m_text(std::move(text)) {
        widget.installEventFilter(this);
    }
    const QString& Last() const { return m_last; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            m_last = m_text();
        // Returning false lets the paint go on to the widget; the filter only watches.
        return false;
    }

private:
    std::function<QString()> m_text;
    QString m_last;
};

// The Equipment Manager on a main frame whose status panes show the devices, with the built-in
// drivers and a test 6-D laser.
class EquipmentDialogs : public shell_test::FrameFixture {
protected:
    // more registers test drivers of the fixture's own beside the built-in ones.
    explicit EquipmentDialogs(const std::function<void(CDriverFactory&)>& more = {}) {
        // The 6-D test laser is registered after the built-ins, and more runs after both, as the
        // slow controller fixture uses it for EQUIP_KAVOR_RS232.
        CDriverFactory factory = BuiltInDrivers();
        factory.Register<eqtest::TestLaser6D>(EQUIP_API6D_RS232);
        if (more)
            more(factory);
        mgr = std::make_unique<CEquipmentMgr>(std::move(factory));
        mgr->InstallInto(context);
        equipment = mgr.get();
        ui = std::make_unique<CFrameEquipmentUi>(Frame());
        mgr->SetUserInterface(ui.get());
    }
    // The frame is destroyed here, before the members dialog, ui and mgr are released.
    ~EquipmentDialogs() override { DestroyFrame(); }

    CDlgEquipment& Dialog() {
        if (!dialog)
            dialog = std::make_unique<CDlgEquipment>(*mgr, ui.get(), true);
        return *dialog;
    }
    template <class T> T* Child(const char* name) {
        T* child = Dialog().findChild<T*>(name);
        // EXPECT rather than ASSERT, because gtest's ASSERT works only in functions returning
        // void. The name is streamed so the failure says which widget is missing.
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QPushButton* Connect() { return Child<QPushButton>("connectButton"); }
    QString Status() { return Child<QLabel>("statusText")->text(); }
    void ClickTreeItem(const QString& label) {
        auto* tree = Child<QTreeWidget>("equipmentTree");
        // The label must match exactly one item anywhere in the tree. A failed ASSERT returns from
        // this helper only.
        const auto items = tree->findItems(label, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(items.size(), 1) << label.toStdString();
        tree->setCurrentItem(items.front());
    }
    std::vector<std::pair<std::string, std::string>> PropertyRows() {
        std::vector<std::pair<std::string, std::string>> rows;
        auto* list = Child<QTreeWidget>("propertyList");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows.emplace_back(list->topLevelItem(i)->text(0).toStdString(),
                              list->topLevelItem(i)->text(1).toStdString());
        return rows;
    }

    // const_cast because tests install the manager into the context and swap its clock.
    fw::AppContext& context = const_cast<fw::AppContext&>(fw::Context());
    std::unique_ptr<CEquipmentMgr> mgr;
    std::unique_ptr<CFrameEquipmentUi> ui;
    std::unique_ptr<CDlgEquipment> dialog;
};

TEST_F(EquipmentDialogs, APortTextThatNamesNoPortIsRefusedInABox) {
    ClickTreeItem("HP [RS232]");
    auto* port = Child<QComboBox>("portBox");
    EXPECT_TRUE(port->isEnabled());
    EXPECT_EQ(port->currentText(), "  <Select>");
    // "CO" names no port, so Connect is refused with one message box, an empty status and no 1-D
    // laser.
    port->setEditText("CO");
    QTest::mouseClick(Connect(), Qt::LeftButton);
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_THAT(prompt.Calls()[0].text, StartsWith("Invalid RS232 communication string specified.\n"));
    EXPECT_EQ(Status(), "");
    EXPECT_EQ(mgr->GetLaser1D(), nullptr);
}

TEST_F(EquipmentDialogs, PropertiesAndButtonsFollowTheSelection) {
    ClickTreeItem("HP [RS232]");
    EXPECT_THAT(
        PropertyRows(),
        testing::IsSupersetOf({std::pair<std::string, std::string>("Connection", "RS232 (not connected)"),
                               {"Description", "HP Laser"},
                               {"Sensor Type", "1-D Laser"},
                               {"Sensor Model", "5518A"},
                               {"Manufacturer", "HP"}}));
    // Connection is the first row, whatever else the driver lists.
    EXPECT_EQ(PropertyRows().front().first, "Connection");
    EXPECT_EQ(Status(), "Not Connected");
    EXPECT_TRUE(Connect()->isEnabled());

    // Selecting a category item rather than a device disables the device buttons and empties the
    // properties.
    ClickTreeItem("LASER 1D");
    EXPECT_FALSE(Connect()->isEnabled());
    EXPECT_FALSE(Child<QPushButton>("resetButton")->isEnabled());
    EXPECT_FALSE(Child<QCheckBox>("startupBox")->isEnabled());
    EXPECT_TRUE(PropertyRows().empty());
    EXPECT_EQ(Child<QLabel>("statusText")->text(), "");
}

TEST_F(EquipmentDialogs, ConnectingTheOfflineDevicesShowsThemInTheStatusPanes) {
    const std::string cmmBefore = Frame().StatusText(1);
    ClickTreeItem("Offline Protocol [USB]");
    QTest::mouseClick(Connect(), Qt::LeftButton);
    ASSERT_NE(mgr->IsConnected(EQUIP_OFFLINE_CMM), 0u) << Status().toStdString();
    EXPECT_EQ(Connect()->text(), "Disconnect");
    ClickTreeItem("OFFLINE");
    QTest::mouseClick(Connect(), Qt::LeftButton);
    ASSERT_NE(mgr->IsConnected(EQUIP_OFFLINE_LASER), 0u) << Status().toStdString();
    EXPECT_THAT(Frame().StatusText(1), StartsWith("CMM:"));
    EXPECT_NE(Frame().StatusText(1), cmmBefore);
    // With both offline devices up, neither status pane 1 nor pane 3 ends in its not-connected
    // text.
    EXPECT_THAT(Frame().StatusText(1), testing::Not(testing::EndsWith("Not connected")));
    EXPECT_THAT(Frame().StatusText(3), testing::Not(testing::EndsWith("Not connected")));
    EXPECT_EQ(PropertyRows().front(), std::make_pair(std::string("Connection"), std::string("(USB)")));
}

// The Equipment Manager with a serial Kavor controller that takes its time over its texts.
class EquipmentDialogsSlowController : public EquipmentDialogs {
protected:
    EquipmentDialogsSlowController()
        : EquipmentDialogs(
              [](CDriverFactory& factory) { factory.Register<SlowTextsCmm>(EQUIP_KAVOR_RS232); }) {}
};

// A controller answers its texts over the line, which takes seconds: by then the dialog already
// shows that it is connected, so the operator does not press Connect again (which disconnects).
TEST_F(EquipmentDialogsSlowController, AConnectShowsTheConnectionBeforeTheControllersTextsAreRead) {
    Dialog().show();
    ClickTreeItem("Kavor Protocol [RS232]");
    auto* list = Child<QTreeWidget>("propertyList");
    PaintedText button(*Connect(), [this] { return Connect()->text(); });
    PaintedText connection(*list->viewport(), [list] {
        return list->topLevelItemCount() ? list->topLevelItem(0)->text(1) : QString();
    });
    // Waits until the button and the first property row have both painted, so the recorded values
    // start from the unconnected state.
    ASSERT_TRUE(PumpUntil([&] { return button.Last() == "Connect" && !connection.Last().isEmpty(); }));
    EXPECT_EQ(connection.Last().toStdString(), "RS232 (not connected)");

    std::string buttonShown, connectionShown;
    int answered = 0;
    // Records what was painted at the moment the driver is asked for its type, which happens
    // inside the click.
    SlowTextsCmm::whileAnswering = [&] {
        ++answered;
        buttonShown = button.Last().toStdString();
        connectionShown = connection.Last().toStdString();
    };
    Child<QComboBox>("portBox")->setEditText("COM3");
    QTest::mouseClick(Connect(), Qt::LeftButton);
    // Cleared before any assertion, so an early return cannot leave the hook pointing at this
    // test's locals.
    SlowTextsCmm::whileAnswering = nullptr;
    ASSERT_NE(mgr->IsConnected(EQUIP_KAVOR_RS232), 0u) << Status().toStdString();
    ASSERT_GT(answered, 0) << "the dialog read the controller's texts";
    // By the time the texts are read, the button has painted Disconnect and the connection row
    // shows the port, not the not-connected text.
    EXPECT_EQ(buttonShown, "Disconnect");
    EXPECT_EQ(connectionShown, "COM3");
    EXPECT_THAT(PropertyRows(),
                testing::Contains(std::make_pair(std::string("CMM Type"), std::string("Test controller"))));
    mgr->Disconnect(EQUIP_KAVOR_RS232);
}

// While the controller answers its texts the dialog says that it reads them, under the busy
// cursor; once they are read, the list paints them and the status the connect's outcome without
// another click.
TEST_F(EquipmentDialogsSlowController, AfterConnectTheListShowsTheTextsOnceReadAndSaysSoMeanwhile) {
    Dialog().show();
    ClickTreeItem("Kavor Protocol [RS232]");
    auto* list = Child<QTreeWidget>("propertyList");
    auto* statusText = Child<QLabel>("statusText");
    PaintedText status(*statusText, [statusText] { return statusText->text(); });
    PaintedText rows(*list->viewport(), [list] {
        QString texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts += list->topLevelItem(i)->text(0) + "=" + list->topLevelItem(i)->text(1) + ";";
        return texts;
    });
    // Status must have painted its current text before the connect, so statusShown starts from a
    // real paint.
    ASSERT_TRUE(PumpUntil([&] { return !status.Last().isEmpty() && status.Last() == Status(); }));
    std::string statusShown;
    bool busy = false;
    SlowTextsCmm::whileAnswering = [&] {
        statusShown = status.Last().toStdString();
        // Samples the busy cursor at the moment of the query.
        busy = fw::qt::BusyCursor::Shown();
    };
    Child<QComboBox>("portBox")->setEditText("COM3");
    QTest::mouseClick(Connect(), Qt::LeftButton);
    SlowTextsCmm::whileAnswering = nullptr;
    ASSERT_NE(mgr->IsConnected(EQUIP_KAVOR_RS232), 0u) << Status().toStdString();
    EXPECT_EQ(statusShown, "Orvane is reading the properties of the selected equipment...");
    EXPECT_TRUE(busy);
    // Once the click returns, the busy cursor is gone and the status shows the connect's outcome
    // instead of the reading message.
    EXPECT_FALSE(fw::qt::BusyCursor::Shown());
    EXPECT_NE(Status().toStdString(), statusShown) << "the connect's outcome is back";
    EXPECT_FALSE(Status().isEmpty());

    // The rows are painted later by the event loop, so PumpUntil waits for the CMM Type row;
    // Connection must still be the first row.
    ASSERT_TRUE(PumpUntil([&] { return rows.Last().contains("CMM Type=Test controller;"); }))
        << rows.Last().toStdString();
    EXPECT_TRUE(rows.Last().startsWith("Connection=COM3;")) << rows.Last().toStdString();
    ASSERT_TRUE(PumpUntil([&] { return status.Last() == Status(); })) << status.Last().toStdString();
    mgr->Disconnect(EQUIP_KAVOR_RS232);
}

TEST_F(EquipmentDialogs, ConnectingAOneDLaserLetsTheSixDGoAndClosingSavesIt) {
    // 2 is the port; the port box then shows COM2 for the stored port.
    ASSERT_EQ(mgr->InitializeEquipment(EQUIP_API6D_RS232, 2), 1);
    CEquipmentMgr::SetStoredPort(EQUIP_API6D_RS232, 2);
    ClickTreeItem("API-6D [RS232]");
    EXPECT_EQ(Child<QComboBox>("portBox")->currentText(), "COM2");
    EXPECT_TRUE(Child<QCheckBox>("startupBox")->isChecked());
    ClickTreeItem("OFFLINE");
    // Connecting the offline 1-D laser disconnects the 6-D one.
    QTest::mouseClick(Connect(), Qt::LeftButton);
    EXPECT_EQ(mgr->IsConnected(EQUIP_API6D_RS232), 0u);
    dialog.reset();
    // Destroying the dialog saves its settings: the 6-D entry ends as 0, and a missing entry reads
    // as -1, so absence fails.
    EXPECT_EQ(settings.FindInt("Defaults", "CommPortEquipType2").value_or(-1), 0);
}

TEST_F(EquipmentDialogs, MoreShowsTheLowerPart) {
    auto* more = Child<QCheckBox>("moreBox");
    Dialog().show();
    // The lower part is visible at first; one click on More hides it.
    EXPECT_TRUE(Child<QWidget>("lowerPart")->isVisible());
    QTest::mouseClick(more, Qt::LeftButton);
    EXPECT_FALSE(Child<QWidget>("lowerPart")->isVisible());
}

TEST_F(EquipmentDialogs, TheCommandOpensTheDialog) {
    bool opened = false;
    // ShowEquipmentDialog does not return until its dialog closes, so the check runs from a
    // zero-delay timer inside its event loop and closes the modal dialog itself.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(
            PumpUntil([] { return dynamic_cast<CDlgEquipment*>(QApplication::activeModalWidget()); }));
        opened = true;
        QApplication::activeModalWidget()->close();
    });
    ui->ShowEquipmentDialog(true);
    EXPECT_TRUE(opened);
}

TEST_F(EquipmentDialogs, DeviceCommandsNeedTheirDevice) {
    CEquipmentCommands commands(*mgr, ui.get(), nullptr);
    // Each query asserts that the command is handled and returns only whether it is enabled.
    auto enabled = [&](unsigned id) {
        fw::qt::CommandUi state(id);
        EXPECT_TRUE(commands.OnUpdateCommand(state)) << id;
        return state.Enabled();
    };
    EXPECT_TRUE(enabled(cmd::kEquipmentManager));
    for (unsigned id :
         {cmd::kCmmReset, cmd::kCmmHome, cmd::kLaser1dZero, cmd::kLaser1dReset, cmd::kLaser6dZero})
        EXPECT_FALSE(enabled(id)) << id;
    // With both offline devices up, the CMM and 1-D laser commands become enabled, while the 6-D
    // zero stays off without a 6-D laser.
    ASSERT_EQ(mgr->InitializeEquipment(EQUIP_OFFLINE_CMM, 1), 1);
    ASSERT_EQ(mgr->InitializeEquipment(EQUIP_OFFLINE_LASER, 1), 1);
    for (unsigned id : {cmd::kCmmReset, cmd::kCmmHome, cmd::kLaser1dZero, cmd::kLaser1dReset})
        EXPECT_TRUE(enabled(id)) << id;
    EXPECT_FALSE(enabled(cmd::kLaser6dZero));
    EXPECT_TRUE(commands.OnCommand(cmd::kCmmHome));
    // Home on the offline CMM shows no message box.
    EXPECT_TRUE(prompt.Calls().empty()) << "the offline CMM has no emergency stop pressed";
}

// The Home command's check mark asks the Kavor controller whether the machine is homed, but not
// while a run collects: the query resets a controller that reports an error, so a servo error that
// stopped the run's move half way would be gone before the run saw it.
TEST_F(EquipmentDialogs, HomeLeavesTheControllerToACollectingRun) {
    fw::RealClock realClock;
    fw::Clock* testClock = context.clock;
    // The machine model runs on its own time source; the real clock only governs the line's time
    // limits and is restored at the end.
    context.clock = &realClock; // the line's time limits
    double now = 0.0;
    cmm_standin::CMachineModel machine;
    machine.SetTimeSource([&] { return now; });
    cmm_standin::CKavorController controller;
    controller.UseMachine(machine, "");
    // COM3 is mapped to the controller's slave path, so port 3 opens the model's line.
    settings.SetText("Ports", "COM3", controller.SlavePath());
    ASSERT_EQ(mgr->InitializeEquipment(EQUIP_KAVOR_RS232, 3), 1) << mgr->GetLatestErrors();
    bool collecting = false;
    // The last argument reports whether a run is collecting; homeChecked reads it on each update.
    CEquipmentCommands commands(*mgr, ui.get(), nullptr, [&] { return collecting; });
    const auto homeChecked = [&] {
        fw::qt::CommandUi state(cmd::kCmmHome);
        EXPECT_TRUE(commands.OnUpdateCommand(state));
        EXPECT_TRUE(state.Enabled());
        return state.Checked();
    };
    EXPECT_TRUE(homeChecked());

    collecting = true;
    // The next move fails, leaving a servo error in the model once now moves on to 100.
    machine.FailNextMove();
    std::string why;
    ASSERT_TRUE(machine.MoveTo({100.0, 200.0, -50.0, 0.0}, why)) << why;
    now = 100.0;
    ASSERT_FALSE(machine.ErrorText().empty());
    // While collecting, the update asks the controller nothing. The mark keeps the last answer,
    // and the error survives for GetStatus to report CMM_ERROR.
    EXPECT_TRUE(homeChecked()) << "the mark stays as the controller last said";
    EXPECT_FALSE(machine.ErrorText().empty()) << "the servo error is still there";
    EXPECT_EQ(mgr->GetCMMCtrl()->GetStatus(0), CMM_ERROR) << "the run sees it";

    // Nor while the homing's wait watches the controller.
    collecting = false;
    // During homing the update also asks nothing, as the command count before and after shows.
    mgr->GetCMMCtrl()->SetHoming(true);
    const size_t asked = controller.Commands().size();
    EXPECT_TRUE(homeChecked());
    EXPECT_EQ(controller.Commands().size(), asked) << "nothing was asked";
    mgr->GetCMMCtrl()->SetHoming(false);

    mgr->Disconnect(EQUIP_KAVOR_RS232);
    context.clock = testClock;
}

TEST_F(EquipmentDialogs, SelectLaserOffersTheAliveLasers) {
    {
        CDlgSelectLaser select(*mgr);
        // With no 1-D laser, exec returns Rejected without waiting for input.
        EXPECT_EQ(select.exec(), QDialog::Rejected) << "without a 1-D laser there is no choice";
    }
    ASSERT_EQ(mgr->InitializeEquipment(EQUIP_API6D_RS232, 2), 1);
    ASSERT_EQ(mgr->InitializeEquipment(EQUIP_OFFLINE_LASER, 1), 1);
    CDlgSelectLaser select(*mgr);
    auto* laser1D = select.findChild<QRadioButton*>("laser1D");
    auto* ok = select.findChild<QPushButton*>("okButton");
    EXPECT_EQ(laser1D->text().toStdString(), mgr->GetLaser1D()->GetInstrumentName());
    EXPECT_TRUE(laser1D->isEnabled());
    EXPECT_TRUE(select.findChild<QRadioButton*>("laser6D")->isEnabled());
    // Runs inside exec's loop: OK stays disabled until a laser is picked, and reject is only a
    // fallback so exec cannot hang if OK leaves the dialog open.
    QTimer::singleShot(0, [&] {
        EXPECT_FALSE(ok->isEnabled());
        laser1D->click();
        EXPECT_TRUE(ok->isEnabled());
        ok->click();
        if (select.isVisible())
            select.reject();
    });
    EXPECT_EQ(select.exec(), QDialog::Accepted);
    // Choice 1 is the 1-D laser radio button picked in the timer.
    EXPECT_EQ(select.Choice(), 1);
}

} // namespace
