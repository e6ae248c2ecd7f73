#include "shell/OptionsRules.h"
#include "shell/PpNotifications.h"
#include "shell/PsOptions.h"

#include "tests/common/TestHome.h"
#include "tests/shell/FrameFixture.h"

#include "framework/core/MemorySettingsStore.h"
#include "framework/core/MessageSink.h"
#include "framework/core/Messages.h"

#include <gmock/gmock.h>

#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

using shell_test::PumpUntil;

namespace {

namespace fs = std::filesystem;

TEST(OptionsRules, OnlyTheCnfSuffixIsRemovedOnce) {
    for (auto [chosen, stored] :
         std::vector<std::pair<std::string, std::string>>{{"/L/conf.cnf", "/L/conf"},
                                                          {"/L/a.conf.cnf", "/L/a.conf"},
                                                          {"/L/a.cnf.cnf", "/L/a.cnf"},
                                                          {"/L/plain", "/L/plain"},
                                                          {".cnf", ""}})
        EXPECT_EQ(COptionsRules::WithoutCnf(chosen), stored) << chosen;
}

// The notification program replaced by a fake on PATH that writes its arguments, one a line.
class Notifications : public shell_test::FrameFixture {
protected:
    Notifications() : m_oldPath(std::getenv("PATH") ? std::getenv("PATH") : "") {}
    ~Notifications() override { setenv("PATH", m_oldPath.c_str(), 1); }

    void InstallFake() {
        const fs::path fake = bin / COptionsRules::kNotifier;
        std::ofstream(fake) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << (bin / "args").string() << "'\n";
        chmod(fake.c_str(), 0755);
    }
    std::string Args() {
        std::ifstream in(bin / "args");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void PressTest(const std::string& destination) {
        CPpNotifications page;
        page.Show(destination);
        setenv("PATH", bin.c_str(), 1);
        QTest::mouseClick(page.findChild<QPushButton*>("testButton"), Qt::LeftButton);
        setenv("PATH", m_oldPath.c_str(), 1);
    }

    fs::path bin = testing_support::MakeTempFolder("notify_bin");

private:
    std::string m_oldPath;
};

TEST_F(Notifications, TheDestinationReachesTheProgramAsOneArgument) {
    InstallFake();
    const fs::path witness = bin / "p";
    PressTest("lab pc; touch " + witness.string());
    ASSERT_TRUE(PumpUntil([&] { return fs::exists(bin / "args") && !Args().empty(); }));
    EXPECT_EQ(Args(), "--\nlab pc; touch " + witness.string() + "\nOrvane Notification Test!\n");
    EXPECT_FALSE(fs::exists(witness));
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_THAT(prompt.Calls()[0].text, testing::HasSubstr("handed to the notification program"));
}

TEST_F(Notifications, AMissingProgramIsReported) {
    PressTest("lab-pc");
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_EQ(prompt.Calls()[0].text,
              "An error occured during the test,\nplease try a different destination \nand "
              "check your network settings.");
}

class OptionsSheet : public shell_test::FrameFixture {
protected:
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
    appData.SetCnfFilePathName("/L/old");
    const auto before = Defaults();
    {
        CPsOptions sheet(appData);
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(
                PumpUntil([] { return dynamic_cast<QFileDialog*>(QApplication::activeModalWidget()); }));
            QApplication::activeModalWidget()->findChild<QLineEdit*>()->setText("/");
            static_cast<QDialog*>(QApplication::activeModalWidget())->reject();
        });
        QTest::mouseClick(sheet.findChild<QPushButton*>("dataFolderBrowse"), Qt::LeftButton);
        sheet.findChild<QLineEdit*>("configFile")->setText("/L/a.conf.cnf");
        QTimer::singleShot(0, [&] { sheet.findChild<QPushButton*>("cancelButton")->click(); });
        EXPECT_EQ(sheet.exec(), QDialog::Rejected);
    }
    EXPECT_EQ(Defaults(), before);

    CPsOptions sheet(appData);
    EXPECT_EQ(sheet.findChild<QLineEdit*>("configFile")->text(), "/L/old.cnf");
    sheet.findChild<QLineEdit*>("configFile")->setText("/L/conf.cnf");
    sheet.findChild<QRadioButton*>("compTypeDat")->click();
    QTimer::singleShot(0, [&] { sheet.findChild<QPushButton*>("okButton")->click(); });
    EXPECT_EQ(sheet.exec(), QDialog::Accepted);
    EXPECT_EQ(appData.GetCnfFilePathName(), "/L/conf");
    EXPECT_EQ(appData.GetVolCompFileType(), 1u) << "the operator's comp-file type is kept";
}

TEST_F(OptionsSheet, ApplyTellsTheFrameTheTreeWidthWithItsUnitsDigit) {
    fw::RecordingMessageSink frame;
    fw::AppContext& context = const_cast<fw::AppContext&>(fw::Context());
    context.mainWindow = &frame;
    appData.SetGraphTreeWidth(125);
    CPsOptions sheet(appData);
    QPushButton* apply = sheet.findChild<QPushButton*>("applyButton");
    EXPECT_FALSE(apply->isEnabled()) << "nothing changed yet";
    sheet.findChild<QLineEdit*>("configFile")->setText("/L/other.cnf");
    ASSERT_TRUE(apply->isEnabled());
    QTest::mouseClick(apply, Qt::LeftButton);
    EXPECT_FALSE(apply->isEnabled()) << "applied";
    const auto records = frame.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].message.id, fw::msg::kOptionsApply);
    EXPECT_EQ(std::any_cast<double>(records[0].message.data) * 10.0, 125.0);
    context.mainWindow = nullptr;
    // The frame takes it whole.
    Frame().Sink().Send(records[0].message);
    EXPECT_EQ(appData.GetGraphTreeWidth(), 125u);
}

} // namespace
