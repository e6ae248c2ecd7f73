/*
 * Tests the options rules and the two option pages against the settings they change. WithoutCnf
 * turns a chosen configuration file name into the stored one. TakeApply moves a tree width from an
 * Apply message into the application data and its saved defaults. The notifications page sends its
 * test message through fake programs on PATH, and the answer comes back as a single prompt call.
 * The options sheet keeps its choices on OK, drops them on Cancel and sends the frame one Apply
 * message.
 */
#include "app/OptionsRules.h"
#include "app/ui/PpNotifications.h"
#include "app/ui/PsOptions.h"

#include "tests/common/FakeProgram.h"
#include "tests/shell/FrameFixture.h"

#include "framework/core/MemorySettingsStore.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/MessageSink.h"
#include "framework/core/Messages.h"
#include "framework/core/Notifier.h"

#include <gmock/gmock.h>

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using shell_test::PumpUntil;

namespace {

// Each pair maps a chosen path to what is stored: only one trailing .cnf goes, so a.cnf.cnf keeps
// a.cnf, a name without the suffix stays whole, and .cnf alone leaves an empty string.
TEST(OptionsRules, OnlyTheCnfSuffixIsRemovedOnce) {
    for (auto [chosen, stored] :
         std::vector<std::pair<std::string, std::string>>{{"/L/conf.cnf", "/L/conf"},
                                                          {"/L/a.conf.cnf", "/L/a.conf"},
                                                          {"/L/a.cnf.cnf", "/L/a.cnf"},
                                                          {"/L/plain", "/L/plain"},
                                                          {".cnf", ""}})
        EXPECT_EQ(COptionsRules::WithoutCnf(chosen), stored) << chosen;
}

// TakeApply multiplies the carried width by ten: 12.5 becomes 125. A message whose third field is
// 21 with an empty payload also gives 210. An out-of-range 30.0 gives 300 in memory but 120 is
// saved, and a message of another id leaves the starting 170.
TEST(OptionsRules, TheSettingsTakeTheTreeWidthApplyCarries) {
    // message is fed to TakeApply, width is what the data must then hold, and saved is what
    // SaveRegistry must write for it.
    const struct {
        fw::Message message;
        unsigned width;
        int saved;
    } cases[] = {
        {fw::msg::Make<fw::msg::kOptionsApply>(0, 0, 15.0), 150, 150},
        {fw::msg::Make<fw::msg::kOptionsApply>(0, 0, 12.5), 125, 125},
        {fw::Message{fw::msg::kOptionsApply, 0, 21, {}}, 210, 210},    // whole tens, no fraction
        {fw::msg::Make<fw::msg::kOptionsApply>(0, 0, 30.0), 300, 120}, // out of range: saved as the default
        {fw::Message{fw::msg::kJogKeyDone, 0, 15, {}}, 170, 170},      // not Apply's: nothing changes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        // A fresh store each round, so a value saved by an earlier case can't satisfy FindInt.
        fw::MemorySettingsStore store;
        CAppData app;
        // Every case starts from 170, so a message TakeApply ignores shows up as 170 unchanged.
        app.SetGraphTreeWidth(170);
        COptionsRules::TakeApply(c.message, app);
        EXPECT_EQ(app.GetGraphTreeWidth(), c.width);
        // Saving is checked apart from the data: the out-of-range case keeps 300 in memory yet
        // writes the default.
        app.SaveRegistry(store);
        EXPECT_EQ(store.FindInt("Defaults", "GraphTreeWidth"), c.saved);
    }
}

// The test message through the page, with sendmail and the desktop's notifier replaced by fakes
// on PATH that write down what they received.
class Notifications : public shell_test::FrameFixture {
protected:
    // Presses the test button and waits for the outcome, which comes once the program has ended.
    void PressTest(const std::string& destination) {
        // The page lives only for this call, but the wait below keeps it alive until the outcome
        // has arrived.
        CPpNotifications page;
        page.Show(destination);
        QTest::mouseClick(page.findChild<QPushButton*>("testButton"), Qt::LeftButton);
        // The delivery label is read straight after the click, so it shows what the page chose
        // from the destination, not the outcome.
        delivery = page.findChild<QLabel*>("delivery")->text().toStdString();
        // The outcome is a prompt call, so waiting for the first one waits for the outside program
        // to end; callers clear prompt before each press so an earlier answer can't end the wait.
        ASSERT_TRUE(shell_test::PumpUntil([&] { return !prompt.Calls().empty(); }));
    }

    // Fake programs installed on PATH; each records the input and arguments it got so the cases
    // can compare them.
    testing_support::FakeProgramPath path;
    // Text of the delivery label seen by the last PressTest.
    std::string delivery;
};

// A destination with an at-sign goes by mail, and an empty one or local goes to the desktop
// notifier. One carrying a line break and a further header is refused before any program runs, so
// neither fake records anything.
TEST_F(Notifications, TheTestMessageTakesTheDeliveryThePageNames) {
    // Only the mail fake reads its standard input, since sendmail gets the message there while the
    // desktop notifier gets its text as arguments.
    path.Install(fw::Notifier::kMailProgram, testing_support::FakeProgramPath::kReadsInput);
    path.Install(fw::Notifier::kDesktopProgram);
    const struct {
        std::string destination;
        const char* delivery;
        std::string mail;    // what sendmail read
        std::string desktop; // what the notifier was given
        const char* answer;
    } cases[] = {
        {"lab@plant.example", "Notices go by e-mail (through the system's sendmail).",
         fw::Notifier::MailMessage("lab@plant.example", "Orvane Notification Test!"), "",
         "A test message has been sent successfully to lab@plant.example."},
        {"", "Notices appear on this computer's desktop.", "", "--\nOrvane\nOrvane Notification Test!\n",
         "A test message has been shown on this computer's desktop."},
        {"local", "Notices appear on this computer's desktop.", "", "--\nOrvane\nOrvane Notification Test!\n",
         "A test message has been shown on this computer's desktop."},
        {"lab@plant.example\nBcc: all@plant.example",
         "This is not an e-mail address: no notice can be sent to it.", "", "",
         "An error occured during the test,"},
    };
    for (const auto& c : cases) {
        // Both fakes' records are forgotten and prompt is cleared before each press, so the
        // expectations see only this case.
        for (const char* program : {fw::Notifier::kMailProgram, fw::Notifier::kDesktopProgram})
            path.Forget(program);
        prompt.Clear();
        PressTest(c.destination);
        EXPECT_EQ(delivery, c.delivery) << c.destination;
        EXPECT_EQ(path.Input(fw::Notifier::kMailProgram), c.mail) << c.destination;
        EXPECT_EQ(path.Args(fw::Notifier::kDesktopProgram), c.desktop) << c.destination;
        // One answer per press, and StartsWith lets the refused case carry further text after its
        // first line.
        ASSERT_EQ(prompt.Calls().size(), 1u);
        EXPECT_THAT(prompt.Calls()[0].text, testing::StartsWith(c.answer)) << c.destination;
    }
}

TEST_F(Notifications, TheWindowsGoOnWhileTheMailProgramWorksAndTheRealOutcomeIsTold) {
    // The mail fake waits before exiting with status 3, so the page can be looked at while the
    // program still runs.
    path.InstallWaiting(fw::Notifier::kMailProgram, testing_support::FakeProgramPath::kReadsInput, 3);
    CPpNotifications page;
    page.Show("lab@plant.example");
    auto* test = page.findChild<QPushButton*>("testButton");
    QTest::mouseClick(test, Qt::LeftButton);
    // Back at once, with the mail program still at work: nothing is told yet, and the button waits.
    ASSERT_TRUE(shell_test::PumpUntil([&] { return !path.Args(fw::Notifier::kMailProgram).empty(); }));
    EXPECT_TRUE(prompt.Calls().empty());
    EXPECT_FALSE(test->isEnabled());
    // Release lets the waiting fake exit; only then does the answer arrive, with the exit status
    // in its text and a stop icon, and the button comes back.
    path.Release(fw::Notifier::kMailProgram);
    ASSERT_TRUE(shell_test::PumpUntil([&] { return !prompt.Calls().empty(); }));
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_THAT(prompt.Calls()[0].text, testing::EndsWith("sendmail ended with exit code 3."));
    // Only the icon bits of the style are compared, so other flags in the box style don't matter.
    EXPECT_EQ(prompt.Calls()[0].style & fw::MB_ICONMASK, unsigned(fw::MB_ICONSTOP));
    EXPECT_TRUE(test->isEnabled());
}

TEST_F(Notifications, AMissingSendmailIsReportedWithTheSystemsText) {
    // A mail program that can't be started gives the fixed error text followed by the system's
    // text for a missing file.
    path.InstallUnstartable(fw::Notifier::kMailProgram);
    PressTest("lab@plant.example");
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_EQ(prompt.Calls()[0].text,
              "An error occured during the test,\nplease try a different destination \nand "
              "check your network settings.\n\nsendmail could not be started: No such file or directory");
    EXPECT_EQ(prompt.Calls()[0].style & fw::MB_ICONMASK, unsigned(fw::MB_ICONSTOP));
}

class OptionsSheet : public shell_test::FrameFixture {
protected:
    // Saves appData into a fresh store and returns every Defaults entry as text; an entry with no
    // text is read as an integer, and one with neither becomes 0, so two snapshots compare as
    // whole maps.
    std::map<std::string, std::string> Defaults() {
        fw::MemorySettingsStore store;
        appData.SaveRegistry(store);
        std::map<std::string, std::string> values;
        for (const std::string& name : store.Names("Defaults"))
            values[name] = store.FindText("Defaults", name)
                               .value_or(std::to_string(store.FindInt("Defaults", name).value_or(0)));
        return values;
    }
};

TEST_F(OptionsSheet, OkStoresTheChoicesAndCancelAfterBrowsingNothing) {
    // The stored path has no suffix; the sheet shows it with .cnf added, as the second half
    // checks.
    appData.SetCnfFilePathName("/L/old");
    const auto before = Defaults();
    {
        CPsOptions sheet(appData);
        // The file dialog is modal, so the code that answers it is queued to run inside the
        // click's own event loop: it waits for the dialog, types a path and rejects it.
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(
                PumpUntil([] { return dynamic_cast<QFileDialog*>(QApplication::activeModalWidget()); }));
            QApplication::activeModalWidget()->findChild<QLineEdit*>()->setText("/");
            static_cast<QDialog*>(QApplication::activeModalWidget())->reject();
        });
        QTest::mouseClick(sheet.findChild<QPushButton*>("dataFolderBrowse"), Qt::LeftButton);
        sheet.findChild<QLineEdit*>("configFile")->setText("/L/a.conf.cnf");
        // Cancel is queued the same way, to be pressed once exec has started its loop.
        QTimer::singleShot(0, [&] { sheet.findChild<QPushButton*>("cancelButton")->click(); });
        EXPECT_EQ(sheet.exec(), QDialog::Rejected);
    }
    // Neither the browse nor the typed file name may reach the settings after Cancel.
    EXPECT_EQ(Defaults(), before);

    CPsOptions sheet(appData);
    EXPECT_EQ(sheet.findChild<QLineEdit*>("configFile")->text(), "/L/old.cnf");
    sheet.findChild<QLineEdit*>("configFile")->setText("/L/conf.cnf");
    sheet.findChild<QRadioButton*>("compTypeDat")->click();
    QTimer::singleShot(0, [&] { sheet.findChild<QPushButton*>("okButton")->click(); });
    EXPECT_EQ(sheet.exec(), QDialog::Accepted);
    // OK stores the typed name without its .cnf suffix.
    EXPECT_EQ(appData.GetCnfFilePathName(), "/L/conf");
    EXPECT_EQ(appData.GetVolCompFileType(), 1u) << "the operator's comp-file type is kept";
}

TEST_F(OptionsSheet, ApplyTellsTheFrameTheTreeWidthWithItsUnitsDigit) {
    // A recording sink stands in for the main window, so the Apply message can be read back; the
    // pointer is set back to null before the sink goes out of scope.
    fw::RecordingMessageSink frame;
    // The shared context is handed out as const, so the test casts that away to swap the main
    // window.
    fw::AppContext& context = const_cast<fw::AppContext&>(fw::Context());
    context.mainWindow = &frame;
    appData.SetGraphTreeWidth(125);
    CPsOptions sheet(appData);
    QPushButton* apply = sheet.findChild<QPushButton*>("applyButton");
    // Apply starts disabled, an edit enables it, and applying disables it again.
    EXPECT_FALSE(apply->isEnabled()) << "nothing changed yet";
    sheet.findChild<QLineEdit*>("configFile")->setText("/L/other.cnf");
    ASSERT_TRUE(apply->isEnabled());
    QTest::mouseClick(apply, Qt::LeftButton);
    EXPECT_FALSE(apply->isEnabled()) << "applied";
    const auto records = frame.Records();
    // The click sends just the Apply message to the frame.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].message.id, fw::msg::kOptionsApply);
    const double* width = fw::msg::Get<fw::msg::kOptionsApply>(records[0].message);
    ASSERT_NE(width, nullptr);
    // The width travels divided by ten: 125 is sent as 12.5.
    EXPECT_EQ(*width * 10.0, 125.0);
    context.mainWindow = nullptr;
    // The settings take it whole.
    CAppData other;
    COptionsRules::TakeApply(records[0].message, other);
    EXPECT_EQ(other.GetGraphTreeWidth(), 125u);
}

} // namespace
