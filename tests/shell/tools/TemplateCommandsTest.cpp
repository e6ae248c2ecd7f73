/*
 * Runs the template and fixture-file commands of CTemplateCommands end to end. Each test calls
 * OnCommand while a ModalScript acts in every modal window the command opens, then checks what the
 * window showed, the calibrator settings, the files written and the messages the fixture's
 * scripted prompt recorded. The fixture points the template folder and the laser configuration
 * path into a temporary folder and seeds five calibrator names, so each test starts from known
 * settings. OnUpdateCommand is read for enablement, and CFixtureFiles and TemplateNaming are also
 * called directly to check how serials and names become paths.
 */
#include "shell/TemplateCommands.h"
#include "shell/FixtureFiles.h"

#include "tests/common/TestHome.h"
#include "tests/docdialogs/DialogDriver.h"
#include "tests/shell/tools/ToolsFixture.h"

#include "app/CommandIds.h"
#include "docdialogs/DlgCmmCalibrationTemplate.h"
#include "docdialogs/DlgCompareTemplate.h"
#include "docdialogs/DlgFixCorrData.h"
#include "docdialogs/TemplateNaming.h"
#include "document/CmmCalibrationTemplate.h"
#include "document/FixCorrData.h"
#include "document/RecordFile.h"
#include "equipment/EquipmentMgr.h"
#include "framework/core/FileIO.h"
#include "framework/core/Format.h"
#include "framework/qt/CommandUi.h"
#include "framework/qt/QtText.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// Plays the operator in the modal windows a command opens, one step per window, in order.
class ModalScript {
public:
    using Step = std::function<void(QWidget*)>;
    // The timer fires inside the nested event loop of whatever modal window the command opens.
    // That is how the steps run while OnCommand is still on the stack and has not returned.
    explicit ModalScript(std::deque<Step> steps) : m_steps(std::move(steps)) {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // The window handled last is skipped, so a window that stays active for a few ticks
            // after its step takes only one step. Windows that appear after the last step are left
            // alone.
            if (!modal || modal == m_last || m_steps.empty())
                return;
            m_last = modal;
            // The step is taken off the queue before it runs. A step that opens another modal
            // window, whose loop fires this timer again, then finds the queue already advanced.
            Step step = std::move(m_steps.front());
            m_steps.pop_front();
            step(modal);
        });
        m_timer.start();
    }
    // A false result after OnCommand means some expected window never appeared.
    bool Done() const { return m_steps.empty(); }

private:
    std::deque<Step> m_steps;
    QTimer m_timer;
    // Only compared with the active modal widget and never dereferenced.
    QWidget* m_last = nullptr;
};

// accept is queued rather than called, so the file dialog closes from its own event loop after the
// step returns, not inside the timer callback.
ModalScript::Step ChooseFile(const std::string& path) {
    return [path](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(fw::qt::ToQPath(path));
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    };
}

// Selecting all first makes the typed text replace what the field held. A field missing by that
// object name fails the test and names the field.
void Type(QWidget* dialog, const char* field, const char* text) {
    auto* edit = dialog->findChild<QLineEdit*>(field);
    ASSERT_NE(edit, nullptr) << field;
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

class TemplateCommands : public tools_test::ToolsFixture {
protected:
    // Both paths point into the temporary folder. Fixture files go to the directory part of the
    // configuration path, which is why folder + "/1234.fcd" is expected further down.
    TemplateCommands() {
        appData.SetDefTemplatePath(folder);
        appData.SetCnfFilePathName(folder + "/laser");
        for (const char* name : {"Eve", "Dan", "Cay", "Bo", "Al"})
            appData.AddCalPersonel(name); // Al is the most recent
    }
    // Fails the test if OnUpdateCommand does not handle the id, then returns the enabled state it
    // set on the CommandUi.
    bool Enabled(unsigned id) {
        fw::qt::CommandUi ui(id);
        EXPECT_TRUE(commands.OnUpdateCommand(ui)) << id;
        return ui.Enabled();
    }
    // Reads each slot below GetMaxPersonel and skips empty ones, giving the stored names in slot
    // order.
    std::vector<std::string> Calibrators() const {
        std::vector<std::string> names;
        for (unsigned i = 0; i < appData.GetMaxPersonel(); ++i)
            if (std::string name = appData.GetCalPersonel(i); !name.empty())
                names.push_back(name);
        return names;
    }

    // Initialized before the constructor body runs, which reads it.
    std::string folder = testing_support::MakeTempFolder("files");
    CTemplateCommands commands{nullptr};
};

// No equipment is in the context here, so only the comparison, which needs a CMM, is off.
TEST_F(TemplateCommands, OnlyTheComparisonNeedsAConnectedCmm) {
    for (unsigned id : {cmd::kTemplateCreate, cmd::kTemplateEdit, cmd::kTemplateConvertV1,
                        cmd::kFixtureFileCreate, cmd::kFixtureFileEdit})
        EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_FALSE(Enabled(cmd::kTemplateCompare));
}

TEST_F(TemplateCommands, TheComparisonShowsTheConnectedCmm) {
    // The manager is installed through a scoped context for this test only. The offline CMM
    // supplies a known velocity limit to show beside the stored template.
    CEquipmentMgr mgr;
    fw::AppContext c = fw::Context();
    c.equipment = &mgr;
    fw::ScopedContext withEquipment(c);
    ASSERT_EQ(mgr.InitializeEquipment(EQUIP_OFFLINE_CMM, 1), 1);
    EXPECT_TRUE(Enabled(cmd::kTemplateCompare));
    CCmmCalibrationTemplate stored;
    stored.SetGeneralInfo("Bridge", "", "", "F", "Dan");
    ASSERT_TRUE(doc::WriteRecordFile(folder + "/bridge.cct", stored));
    QStringList texts;
    ModalScript script({[&](QWidget* modal) {
        auto* dialog = qobject_cast<CDlgCompareTemplate*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->Choose("bridge.cct");
        // Collects every cell of the property tree row by row, so the columns of one row sit next
        // to each other in texts.
        for (QTreeWidgetItemIterator it(dialog->Properties()); *it; ++it)
            for (int column = 0; column < (*it)->columnCount(); ++column)
                texts << (*it)->text(column);
        dialog->reject();
    }});
    commands.OnCommand(cmd::kTemplateCompare);
    EXPECT_TRUE(script.Done());
    // The label's row starts at its index, so the cell two places later is that row's third
    // column. For example, a label at index 9 puts the machine's value at index 11.
    const qsizetype row = texts.indexOf("Max. Velocity X");
    ASSERT_GE(row, 0);
    EXPECT_EQ(texts.value(row + 2), "100.00")
        << "the offline CMM's maximum: " << texts.join('|').toStdString();
}

// The stored template names Dan, but the editor offers the four most recent calibrators from
// settings, Al first. Eve, the oldest of the five added, is not among them.
TEST_F(TemplateCommands, EditOpensTheStoredTemplateWithTheFourRecentCalibrators) {
    CCmmCalibrationTemplate stored;
    stored.SetGeneralInfo("Bridge, 3 axes", "", "", "F", "Dan");
    const std::string path = folder + "/bridge.cct";
    ASSERT_TRUE(doc::WriteRecordFile(path, stored));
    std::string description;
    std::vector<std::string> offered;
    ModalScript script({ChooseFile(path), [&](QWidget* modal) {
                            auto* editor = qobject_cast<CDlgCmmCalibrationTemplate*>(modal);
                            ASSERT_NE(editor, nullptr);
                            description = editor->GetTemplate().GetDescription();
                            offered = editor->GetCreatorList();
                            editor->reject();
                        }});
    commands.OnCommand(cmd::kTemplateEdit);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(description, "Bridge, 3 axes");
    EXPECT_THAT(offered, ElementsAre("Al", "Bo", "Cay", "Dan"));
    // The settings, read slot by slot, match the four offered names, so rejecting the editor
    // rewrote nothing.
    EXPECT_EQ(Calibrators(), offered) << "Cancel changes nothing";
    EXPECT_TRUE(Messages().empty());
}

TEST_F(TemplateCommands, ANewTemplateIsWrittenAndItsCalibratorsBecomeTheSettings) {
    using namespace dialog_driver;
    std::vector<std::string> edited;
    ModalScript script({[&](QWidget* modal) {
        auto* editor = qobject_cast<CDlgCmmCalibrationTemplate*>(modal);
        ASSERT_NE(editor, nullptr);
        // Each field is filled through the editor's widgets by object name, one row of the axis
        // table at a time, before OK is pressed.
        Choose(Find<QComboBox>(editor, "model"), 0);
        dialog_driver::Type(Find<QComboBox>(editor, "family")->lineEdit(), "F");
        dialog_driver::Type(Find<QLineEdit>(editor, "configuration"), "C");
        dialog_driver::Type(Find<QComboBox>(editor, "creator")->lineEdit(), "Zed");
        Click(Find<QRadioButton>(editor, "tempLinear"));
        dialog_driver::Type(Find<QLineEdit>(editor, "vmax"), "520");
        dialog_driver::Type(Find<QLineEdit>(editor, "maxAccel"), "2000");
        auto* table = Find<QTreeWidget>(editor, "axisTable");
        for (int row = 0; row < table->topLevelItemCount(); ++row) {
            ClickRow(table, row);
            dialog_driver::Type(Find<QLineEdit>(editor, "positive"), "500");
            dialog_driver::Type(Find<QLineEdit>(editor, "negative"), "0");
            Choose(Find<QComboBox>(editor, "roll"), 0);
        }
        // If OK does not close the editor, the editor is rejected below so that OnCommand can
        // return.
        Click(Find<QPushButton>(editor, "ok"));
        // Read after OK, so the list includes Zed, the creator typed above.
        edited = editor->GetCreatorList();
        if (editor->isVisible())
            editor->reject();
    }});
    commands.OnCommand(cmd::kTemplateCreate);
    ASSERT_TRUE(script.Done());
    // The streamed Messages()[0] is evaluated only when the expectation fails, that is, only when
    // the list is non-empty, so the index is in range. The same holds further down.
    EXPECT_TRUE(Messages().empty()) << Messages()[0];
    ASSERT_FALSE(edited.empty());
    EXPECT_EQ(edited.front(), "Zed");
    // The editor's list may be longer than the settings keep. Trimming to GetMaxPersonel makes the
    // two comparable: for example, five names against a limit of four keep the first four.
    edited.resize(std::min<size_t>(edited.size(), appData.GetMaxPersonel()));
    EXPECT_EQ(Calibrators(), edited) << "in the editor's order";
    size_t written = 0;
    // Adding the comparison's bool counts each .cct file once.
    for (const auto& entry : fs::directory_iterator(folder))
        written += entry.path().extension() == ".cct";
    EXPECT_EQ(written, 1u) << "the editor writes the template into the template folder";
}

TEST_F(TemplateCommands, TemplatesAndFixtureFilesWorkUnderFoldersAndNamesBeyondAscii) {
    // Paths are the file system's UTF-8 bytes: a home "jösé", a template "Prüf.cct", a laser folder
    // "µm" that a new installation does not have yet.
    const std::string home = folder + "/j\xc3\xb6s\xc3\xa9";
    ASSERT_TRUE(fs::create_directories(home));
    appData.SetDefTemplatePath(home);
    // The µm folder does not exist yet, so creating a fixture file must also create it.
    appData.SetCnfFilePathName(home + "/\xc2\xb5m/xxxx");
    CCmmCalibrationTemplate stored;
    // The literal is split so that the hex escape ends before the next letter; otherwise the
    // following f would be read as part of the escape. The same applies to the other split
    // literals here.
    stored.SetGeneralInfo("Pr\xfc"
                          "f bridge",
                          "", "", "F", "Dan");
    const std::string path = home + "/Pr\xc3\xbc"
                                    "f.cct";
    ASSERT_TRUE(doc::WriteRecordFile(path, stored));
    std::string description;
    ModalScript edit({ChooseFile(path), [&](QWidget* modal) {
                          auto* editor = qobject_cast<CDlgCmmCalibrationTemplate*>(modal);
                          ASSERT_NE(editor, nullptr);
                          description = editor->GetTemplate().GetDescription();
                          editor->reject();
                      }});
    commands.OnCommand(cmd::kTemplateEdit);
    EXPECT_TRUE(edit.Done());
    EXPECT_EQ(description, "Pr\xfc"
                           "f bridge")
        << "record texts stay Latin-1";

    ModalScript create({[](QWidget* modal) {
        // Only the first value and the serial are typed; the other values keep the dialog's
        // defaults.
        Type(modal, "value0", "1");
        Type(modal, "serial", "1234");
        modal->findChild<QPushButton*>("ok")->click();
    }});
    commands.OnCommand(cmd::kFixtureFileCreate);
    EXPECT_TRUE(create.Done());
    CFixCorrData read;
    // The file lands in the µm folder, the directory part of the configuration path, and is named
    // after the serial.
    EXPECT_TRUE(read.Load(home + "/\xc2\xb5m/1234.fcd"));
    EXPECT_EQ(read.GetSkewX(), 1.0);
    EXPECT_TRUE(Messages().empty()) << Messages()[0];

    // A record's text that becomes a file name is converted once, to the same UTF-8 bytes.
    CFixCorrData named;
    named.SetSerialNo("\xb5"
                      "12");
    EXPECT_EQ(CFixtureFiles::Create(named, home), home + "/\xc2\xb5"
                                                         "12.fcd");
    std::string templatePath, message;
    // TemplatePath converts the name in the same way and joins it to the folder. The spaces in the
    // name are kept as they are.
    ASSERT_TRUE(TemplateNaming::TemplatePath(home, "Fam\xe9-C-LTC-12- 7- 5.cct", templatePath, message));
    EXPECT_EQ(templatePath, home + "/Fam\xc3\xa9-C-LTC-12- 7- 5.cct");
}

TEST_F(TemplateCommands, ADamagedTemplateIsReportedAndTheEditorOpensEmpty) {
    const std::string path = folder + "/damaged.cct";
    // The file exists but is not a record, so loading it fails. The editor still opens, holding an
    // empty template, and exactly one message is shown.
    std::ofstream(path) << "not a template";
    std::string description = "not opened";
    ModalScript script({ChooseFile(path), [&](QWidget* modal) {
                            auto* editor = qobject_cast<CDlgCmmCalibrationTemplate*>(modal);
                            ASSERT_NE(editor, nullptr);
                            description = editor->GetTemplate().GetDescription();
                            editor->reject();
                        }});
    commands.OnCommand(cmd::kTemplateEdit);
    EXPECT_EQ(description, "");
    EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(TemplateCommands, AFixtureFileIsNamedAfterASafeSerial) {
    struct Case {
        const char* serial;
        bool ok;
    } cases[] = {{"SN1", true},     {"", false},    {"..", false},
                 {"../SN1", false}, {"a/b", false}, {"a\\b", false}};
    for (const Case& c : cases)
        EXPECT_EQ(CFixtureFiles::PathFor(folder, c.serial).empty(), !c.ok) << c.serial;

    CFixCorrData data(1, 2, 3, 4, 5, 6);
    data.SetSerialNo("SN1");
    EXPECT_EQ(CFixtureFiles::Create(data, folder), folder + "/SN1.fcd");
    EXPECT_EQ(fs::file_size(folder + "/SN1.fcd"), 70u);
    data.SetSerialNo("../SN1");
    // The refused serial returns an empty path and writes nothing, not even in the folder above.
    EXPECT_EQ(CFixtureFiles::Create(data, folder), "");
    EXPECT_FALSE(fs::exists(fs::path(folder).parent_path() / "SN1.fcd"));
    EXPECT_EQ(CFixtureFiles::Create(data, ""), "") << "no laser folder set";
    // Only the two refused Create calls add messages; the six PathFor calls above showed none.
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_THAT(Messages()[0], ::testing::HasSubstr("\"../SN1\" cannot be used as a file name"));
    EXPECT_EQ(Messages()[1], CFixtureFiles::kNoFolder);
}

TEST_F(TemplateCommands, FixtureFilesAreCreatedInTheLaserFolderAndEditedInPlace) {
    ModalScript create({[](QWidget* modal) {
        const char* values[] = {"1", "2", "3", "4", "5", "6"};
        for (int i = 0; i < 6; ++i)
            Type(modal, fw::Format("value%d", i).c_str(), values[i]);
        Type(modal, "serial", "1234");
        modal->findChild<QPushButton*>("ok")->click();
    }});
    commands.OnCommand(cmd::kFixtureFileCreate);
    const std::string path = folder + "/1234.fcd";
    CFixCorrData read;
    ASSERT_TRUE(read.Load(path));
    EXPECT_EQ(read, [] {
        CFixCorrData expected(1, 2, 3, 4, 6, 5); // the dialog shows squareness YX, XZ, YZ
        expected.SetSerialNo("1234");
        return expected;
    }());

    // The edit reopens the same file and writes it back in place. Changing value1 sets skew Y to
    // 7.5, while the swapped squareness and the serial survive the load and save.
    ModalScript edit({ChooseFile(path), [](QWidget* modal) {
                          Type(modal, "value1", "7.5");
                          modal->findChild<QPushButton*>("ok")->click();
                      }});
    commands.OnCommand(cmd::kFixtureFileEdit);
    ASSERT_TRUE(read.Load(path));
    EXPECT_EQ(read.GetSkewY(), 7.5);
    EXPECT_EQ(read.GetSquareXZ(), 5.0);
    EXPECT_EQ(read.GetSerialNo(), "1234");
    EXPECT_TRUE(Messages().empty()) << Messages()[0];
}

} // namespace
