// The calibration wizard's sheets, information page, 1-D data page and dialogs, pressed through
// their real controls on the offline CMM and laser.
#include "app/CommandIds.h"
#include "cmm/CMMCtrl.h"
#include "cmm/HomingWait.h"
#include "cmm/MachineHoming.h"
#include "cmm/offline/ProtocolOffline.h"
#include "docdialogs/ViewMeasOrder.h"
#include "equipment/ui/DlgSelectLaser.h"
#include "framework/core/FileIO.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Messages.h"
#include "framework/core/StringRC.h"
#include "framework/core/StringTable.h"
#include "framework/qt/BusyCursor.h"
#include "framework/qt/FrameClient.h"
#include "instruments/Laser1D.h"
#include "resources/StringIds.h"
#include "runs/Align1dRequest.h"
#include "runs/CalInfoChecks.h"
#include "runs/DataPage1dRules.h"
#include "runs/RangeVerifyRules.h"
#include "runs/RunEquipment.h"
#include "runs/ui/CalWizardLauncher.h"
#include "runs/ui/CheckMarker.h"
#include "runs/ui/DlgModifyParameters.h"
#include "runs/ui/DlgRangeVerify.h"
#include "runs/ui/PpCalibrationInfo.h"
#include "runs/ui/PpDataColl1d.h"
#include "runs/ui/PsCalWiz1d.h"
#include "runs/ui/PsCalWiz6d.h"
#include "tests/common/SystemCallFaults.h"
#include "tests/runs/ui/WizardFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>

#include <gmock/gmock.h>

using namespace wizard_test;
using Checks = CCalInfoChecks;
using ::testing::HasSubstr;

namespace {

// What the operator reads before a new document takes the place of the file at path.
std::string ReplaceNotice(const std::string& path, const std::string& copy) {
    // Fills the replace-existing-file resource string with the existing path first and the
    // numbered copy's name second. The tests compare prompt texts to it exactly, so the argument
    // order must follow the resource's placeholders. For example, ReplaceNotice(dataFolder +
    // "/SN123/SN123.ovd", "SN123#1.ovd") is the second message the operator reads when an SN123
    // file already exists.
    return fw::Format(fw::LoadString(ids::kStrReplaceExistingFile).c_str(), path.c_str(), copy.c_str());
}

// Adds a document and a tracked 1-D sheet to WizardFixture's equipment, folders, recorded prompts,
// frame messages and application data. The information page is reached through the sheet.
class CalWizard : public WizardFixture {
protected:
    // Each test starts with exactly one compatible template, Plan.cct, so the page chooses it by
    // itself. Tests that want none remove it, and tests that want more write further files before
    // Open.
    CalWizard() { WriteTemplate(templateFolder + "/Plan.cct", OfflineTemplate()); }
    // The QPointer reads null once the sheet has been deleted, whether by a test's own delete or
    // after close. Deleting null does nothing, so the destructor works whether or not the sheet
    // still exists.
    ~CalWizard() override { delete sheet.data(); }

    // Builds a 1-D sheet on the given document with the fixture's equipment and starts it on page
    // index 0, the information page. Only the latest sheet is tracked, so tests that open another
    // sheet delete the previous one first; otherwise it would outlive the fixture's destructor.
    CPsCalWiz1d& Open(COrvaneDoc& document) {
        sheet = new CPsCalWiz1d(document, equipment.get());
        sheet->Start(0);
        return *sheet;
    }
    // Valid only while a sheet exists, because it dereferences the tracked pointer.
    CPpCalibrationInfo& Info() { return sheet->InfoPage(); }
    // Keys are sent one by one after clearing, rather than with setText, so the edit gets key
    // events as when the operator types and the page's checks run on each change.
    void Type(QLineEdit* edit, const QString& text) {
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // A calibration information every check accepts.
    void FillValid(const QString& serial) {
        // The template and humidity keep their defaults, which the checks already accept.
        Type(Info().SerialEdit(), serial);
        // A name of two words; the first test shows that one word ("Smith") and a short one ("Jo
        // ") are refused.
        Type(Info().PersonelCombo()->lineEdit(), "J Smith");
    }

    // The document most tests hand to Open.
    COrvaneDoc doc;
    // Tracked so a test can tell whether the sheet is gone after close, and so the destructor
    // never deletes it twice.
    QPointer<CPsCalWiz1d> sheet;
};

// Walks the information page: its defaults when opened, each field's check, a Next that must be
// refused, and the document created and saved by a real Next click.
TEST_F(CalWizard, TheChecksOfTheInformationPage) {
    Open(doc);
    // The 1-D sheet hides its Cancel button.
    EXPECT_FALSE(sheet->CancelButton()->isVisible());
    EXPECT_EQ(Info().TemplateCombo()->currentText(), "Plan.cct") << "the one compatible template is chosen";
    EXPECT_TRUE(Info().TemplateValid());
    // The serial starts as the offline controller's serial number, not as an empty field.
    EXPECT_EQ(Info().SerialEdit()->text(), "12345678") << "the controller's serial number";

    // Each row gives the name typed and whether the personnel check should accept it.
    const struct {
        const char* text;
        bool valid;
    } calibrators[] = {{"Smith", false}, {"J Smith", true}, {"Jo ", false}};
    for (const auto& c : calibrators) {
        Type(Info().PersonelCombo()->lineEdit(), c.text);
        // PersonelValid returns an int, so it is compared as non-zero against the expected bool.
        EXPECT_EQ(Info().PersonelValid() != 0, c.valid) << c.text;
    }
    const struct {
        const char* text;
        bool valid;
    } serials[] = {{"AB", false}, {"ABC", true}, {"../x", false}};
    // A valid name first, so Next's enabled state in the loop depends on the serial alone.
    Type(Info().PersonelCombo()->lineEdit(), "J Smith");
    for (const auto& c : serials) {
        Type(Info().SerialEdit(), c.text);
        // The loop ends on "../x", which is refused because it could not serve as a file name.
        EXPECT_EQ(Info().SerialValid() != 0, c.valid) << c.text;
        EXPECT_EQ(sheet->NextButton()->isEnabled(), c.valid) << c.text;
    }
    // The proceed text tells why Next is disabled, and it reflects the last serial typed.
    EXPECT_EQ(Info().ProceedText()->text(), Checks::kUnsafeSerial);
    // Next is refused however it is reached while the serial cannot name the file.
    sheet->OnNext();
    EXPECT_EQ(sheet->ActiveIndex(), 0);
    // A document that stays uninitialised has no axes, so zero proves nothing was started.
    EXPECT_EQ(doc.GetAxisCount(), 0);

    Type(Info().SerialEdit(), "SN123");
    EXPECT_EQ(Info().ProceedText()->text(), Checks::kProceed);
    // Humidity 0 is refused and disables Next; 10 is accepted and enables it again.
    Info().HumiditySlider()->setValue(0);
    EXPECT_FALSE(Info().HumidityValid());
    EXPECT_FALSE(sheet->NextButton()->isEnabled());
    Info().HumiditySlider()->setValue(10);
    EXPECT_TRUE(sheet->NextButton()->isEnabled());

    // A real mouse click on the button, as the operator would press it.
    QTest::mouseClick(sheet->NextButton(), Qt::LeftButton);
    EXPECT_EQ(sheet->ActiveIndex(), 1);
    // The document's path is made from the serial as dataFolder/serial/serial.ovd.
    const std::string path = dataFolder + "/SN123/SN123.ovd";
    EXPECT_EQ(doc.GetPathName(), path);
    COrvaneDoc saved;
    // A separate document opened from disk proves the file was written on leaving the first page.
    ASSERT_TRUE(saved.OnOpenDocument(path)) << "the file exists from the first page on";
    EXPECT_EQ(saved.GetCalInfo().GetKind(), CCalInfo::kKindCalibrationWizard);
    EXPECT_EQ(saved.GetCalInfo().GetCmmSerialNo(), "SN123");
    EXPECT_EQ(saved.GetCalInfo().GetFileBaseName(), "SN123");
    // The saved humidity is checked against this fixed value, not against the slider position set
    // above.
    EXPECT_EQ(saved.GetCalInfo().GetHumidity(), 50);
    EXPECT_EQ(saved.GetCalInfo().GetCalPersonel(), "J Smith");
    // The three axes come from the offline template.
    EXPECT_EQ(saved.GetAxisCount(), 3);
    // The accepted name is stored first in the application data's personnel list.
    EXPECT_EQ(appData.GetCalPersonel(0), "J Smith");
}

// Every refused field shows its reason label, and accepting the value hides the label again.
TEST_F(CalWizard, ARefusedFieldSaysWhatItExpects) {
    Open(doc);
    QLineEdit* personel = Info().PersonelCombo()->lineEdit();
    QSlider* humidity = Info().HumiditySlider();
    const struct {
        // enter makes the change, reason is the label that must answer it, and refused is whether
        // that label should be shown.
        std::function<void()> enter;
        QLabel* reason;
        bool refused;
    } cases[] = {
        {[&] { Type(personel, "Tester"); }, Info().PersonelReason(), true},
        {[&] { Type(personel, "Ann Tester"); }, Info().PersonelReason(), false},
        {[&] {
             // A one-word name chosen from the list is refused in the same words.
             Info().PersonelCombo()->addItem("Tester");
             // The last index picks the item just added. The handler is then called directly so
             // the check runs on the chosen entry, as it does when the operator picks from the
             // list.
             Info().PersonelCombo()->setCurrentIndex(Info().PersonelCombo()->count() - 1);
             Info().OnChangeComboPersonel();
         },
         Info().PersonelReason(), true},
        {[&] { Type(personel, "Ann Tester"); }, Info().PersonelReason(), false},
        {[&] { Type(Info().SerialEdit(), "AB"); }, Info().SerialReason(), true},
        {[&] { Type(Info().SerialEdit(), "ABC"); }, Info().SerialReason(), false},
        {[&] { humidity->setValue(0); }, Info().HumidityReason(), true},
        {[&] { humidity->setValue(10); }, Info().HumidityReason(), false},
    };
    // The cases share one page and run in order. Each refused entry is followed by an accepted
    // one, so the fields end valid and Next is enabled at the end.
    for (const auto& c : cases) {
        c.enter();
        // isHidden, not isVisible, is used because the labels' own hidden state counts here,
        // whatever their parent's visibility.
        EXPECT_EQ(!c.reason->isHidden(), c.refused) << c.reason->text().toStdString();
    }
    // Hidden labels still hold their text, so each reason can be compared after the loop.
    EXPECT_EQ(Info().PersonelReason()->text(), Checks::kPersonelExpected);
    // The combo's tooltip gives the expected form even before any input.
    EXPECT_EQ(Info().PersonelCombo()->toolTip(), Checks::kPersonelExpected)
        << "said before anything is typed";
    EXPECT_EQ(Info().SerialReason()->text(), Checks::kSerialExpected);
    EXPECT_EQ(Info().HumidityReason()->text(), Checks::kHumidityExpected);
    EXPECT_TRUE(sheet->NextButton()->isEnabled());
}

// A first sheet saves SN123.ovd under "A Former". A second sheet for the same serial asks whether
// to load that file, and the default answers keep the old file as SN123#1.ovd and write the new
// document at the original path. A third sheet answers Yes and loads the file.
TEST_F(CalWizard, AnExistingFileOfTheSerialIsKeptWhenTheOperatorStartsANewDocument) {
    Open(doc);
    FillValid("SN123");
    // Replaces the name FillValid typed, so the first file can be told apart from the later one.
    Type(Info().PersonelCombo()->lineEdit(), "A Former");
    sheet->OnNext();
    const std::string path = dataFolder + "/SN123/SN123.ovd";
    ASSERT_TRUE(fw::Paths::Exists(path));
    // Deleted before the next Open, because Open replaces the tracked pointer.
    delete sheet.data();

    COrvaneDoc second;
    Open(second);
    FillValid("SN123");
    // Clears the record, so Texts() holds only the messages of the coming Next.
    prompt.Clear();
    sheet->OnNext();
    // Two messages in order: whether to load the existing data, then the notice naming the copy
    // that keeps the old file.
    ASSERT_EQ(Texts(), (std::vector<std::string>{Checks::kLoadExisting, ReplaceNotice(path, "SN123#1.ovd")}));
    // The load question offers Yes and No, and its second button, No, is the default.
    EXPECT_EQ(prompt.Calls()[0].style, fw::MB_YESNO | fw::MB_ICONQUESTION | fw::MB_DEFBUTTON2);
    EXPECT_EQ(second.GetPathName(), path)
        << "the default answers No and OK start a new document under the name";
    COrvaneDoc current, kept;
    ASSERT_TRUE(current.OnOpenDocument(path));
    // The copy was written before the new document took its name.
    ASSERT_TRUE(kept.OnOpenDocument(dataFolder + "/SN123/SN123#1.ovd"));
    EXPECT_EQ(current.GetCalInfo().GetCalPersonel(), "J Smith");
    EXPECT_EQ(kept.GetCalInfo().GetCalPersonel(), "A Former") << "the numbered copy keeps the old version";

    EXPECT_FALSE(fw::Paths::Exists(dataFolder + "/SN123/SN123#3.ovd"))
        << "no second copy of the same version";

    // Yes loads the existing file.
    delete sheet.data();
    // A third document to show the other answer on the same file.
    COrvaneDoc third;
    Open(third);
    FillValid("SN123");
    // Yes to the load question opens the existing file instead of starting a new document.
    prompt.QueueAnswer(fw::IDYES);
    sheet->OnNext();
    EXPECT_EQ(third.GetPathName(), path);
    // The loaded document carries the personnel of the file as it is now, the second sheet's "J
    // Smith".
    EXPECT_EQ(third.GetCalInfo().GetCalPersonel(), "J Smith");
}

// Before a new document takes the place of a file with runs, the operator reads which numbered
// copy keeps the file, and Cancel turns back with nothing written.
TEST_F(CalWizard, NoToLoadingTheExistingDataNamesTheCopyThatKeepsItBeforeAnythingIsWritten) {
    // Creates SN123.ovd, which the measured runs below are then added to.
    Open(doc);
    FillValid("SN123");
    sheet->OnNext();
    delete sheet.data();
    // Three runs measured since: their save leaves the file and its numbered copy SN123#2.ovd alike.
    const std::string folder = dataFolder + "/SN123";
    const std::string path = folder + "/SN123.ovd";
    {
        // Scoped, so the measuring document is destroyed before the wizard opens the same file.
        COrvaneDoc measured;
        ASSERT_TRUE(measured.OpenDocument(path));
        CAxisData axis = measured.GetAxis(0);
        // 3 runs × 3 steps × 2 directions: each run gets X positions 0, 100 and 200 mm, outward
        // and back.
        for (int run = 0; run < 3; ++run)
            for (int i = 0; i < 3; ++i)
                for (enRunDir dir : {RUN_OUTWARD, RUN_RETURN})
                    axis.AddTail(run, CStepData(AOM_X, 100.0 * i, 0, 0, 0, 0, 0, 0, 0, 0, CWeatherData()),
                                 dir, DTB_ALL);
        measured.SetAxisData(&axis, true);
    }
    // The file's bytes after the runs were added, to prove later that Cancel wrote nothing.
    std::vector<uint8_t> before;
    ASSERT_TRUE(fw::ReadFileBytes(path, before));
    // No third copy exists yet, so one appearing later would mean a write.
    ASSERT_FALSE(fw::Paths::Exists(folder + "/SN123#3.ovd"));

    COrvaneDoc second;
    Open(second);
    FillValid("SN123");
    prompt.Clear();
    // Answers queue in prompt order: No to loading the existing data, then Cancel on the replace
    // notice.
    prompt.QueueAnswer(fw::IDNO);
    prompt.QueueAnswer(fw::IDCANCEL);
    // The real Next button, so the sheet's own click path asks both questions.
    QTest::mouseClick(sheet->NextButton(), Qt::LeftButton);
    // The notice names SN123#2.ovd, the copy that already matches the file, so no new copy needs
    // writing.
    ASSERT_EQ(Texts(), (std::vector<std::string>{Checks::kLoadExisting, ReplaceNotice(path, "SN123#2.ovd")}));
    // The second message is the confirmation asked before the file is replaced.
    EXPECT_EQ(prompt.Calls()[1].title, Checks::kCaptionConfirmation);
    EXPECT_EQ(prompt.Calls()[1].style, fw::MB_OKCANCEL | fw::MB_ICONEXCLAMATION);
    EXPECT_EQ(sheet->ActiveIndex(), 0) << "Cancel stays on the page";
    // No axes: the new document was never initialised.
    EXPECT_EQ(second.GetAxisCount(), 0);
    std::vector<uint8_t> after;
    ASSERT_TRUE(fw::ReadFileBytes(path, after));
    // Byte-for-byte equal, so neither the file nor its contents were replaced.
    EXPECT_EQ(after, before) << "nothing was written";
    EXPECT_FALSE(fw::Paths::Exists(folder + "/SN123#3.ovd"));

    // Next again, No and OK: the new document takes the file's place, and the copy keeps the runs.
    prompt.Clear();
    QTest::mouseClick(sheet->NextButton(), Qt::LeftButton);
    ASSERT_EQ(Texts(), (std::vector<std::string>{Checks::kLoadExisting, ReplaceNotice(path, "SN123#2.ovd")}));
    EXPECT_EQ(sheet->ActiveIndex(), 1);
    COrvaneDoc current, kept;
    ASSERT_TRUE(current.OnOpenDocument(path));
    // The new document at the path has no data for run 0 outward.
    EXPECT_TRUE(current.GetAxis(0).IsEmpty(0, RUN_OUTWARD));
    ASSERT_TRUE(kept.OnOpenDocument(folder + "/SN123#2.ovd"));
    // The copy still holds run 2's three outward steps, one for each position written above.
    EXPECT_EQ(kept.GetAxis(0).GetCount(2, RUN_OUTWARD), 3);
}

// A file without numbered copies must first be copied before a new document replaces it. When the
// copy fails, the operator reads why and the file is left as it was; once space returns, the copy
// is written.
TEST_F(CalWizard, AFileFromElsewhereIsKeptAsANumberedCopyBeforeANewDocumentReplacesIt) {
    Open(doc);
    FillValid("SN123");
    Type(Info().PersonelCombo()->lineEdit(), "A Former");
    sheet->OnNext();
    delete sheet.data();
    // As if the file had been brought from another machine, without its numbered copies.
    const std::string folder = dataFolder + "/SN123";
    // Removes the numbered copy the first save left, so SN123.ovd stands alone.
    ASSERT_TRUE(std::remove((folder + "/SN123#1.ovd").c_str()) == 0);

    COrvaneDoc second;
    Open(second);
    FillValid("SN123");
    // A copy that cannot be written is told with its cause, and nothing takes the file's place.
    std::vector<uint8_t> before, after;
    ASSERT_TRUE(fw::ReadFileBytes(folder + "/SN123.ovd", before));
    // Writes into this folder now fail with ENOSPC; the empty string stops that right after
    // OnNext, so the retry below can write.
    testing_support::SystemCallFaults::FillFolder(folder);
    prompt.Clear();
    sheet->OnNext();
    testing_support::SystemCallFaults::FillFolder("");
    // The load question, the replace notice, then the failure message.
    ASSERT_EQ(Texts().size(), 3u);
    // The failure names the file that was not kept and the system's text for ENOSPC.
    EXPECT_EQ(Texts()[2], fw::Format(fw::LoadString(ids::kStrExistingNotKept).c_str(),
                                     (folder + "/SN123.ovd").c_str(), std::strerror(ENOSPC)));
    EXPECT_EQ(sheet->ActiveIndex(), 0);
    ASSERT_TRUE(fw::ReadFileBytes(folder + "/SN123.ovd", after));
    // The original file is unchanged and no copy was left behind.
    EXPECT_EQ(after, before);
    EXPECT_FALSE(fw::Paths::Exists(folder + "/SN123#1.ovd"));

    // With space again, the same Next writes SN123#1.ovd and then the new document.
    sheet->OnNext();
    EXPECT_EQ(sheet->ActiveIndex(), 1);
    COrvaneDoc kept, current;
    ASSERT_TRUE(kept.OnOpenDocument(folder + "/SN123#1.ovd"));
    EXPECT_EQ(kept.GetCalInfo().GetCalPersonel(), "A Former");
    ASSERT_TRUE(current.OnOpenDocument(folder + "/SN123.ovd"));
    EXPECT_EQ(current.GetCalInfo().GetCalPersonel(), "J Smith");
}

// A template whose values the editor does not take is not offered; the page says which and why.
TEST_F(CalWizard, ATemplateWithAValueTheEditorDoesNotTakeIsNamedWithItsField) {
    // Plan.cct again, so the combo still has a usable template next to the refused one.
    WriteTemplate(templateFolder + "/Plan.cct", OfflineTemplate());
    CCmmCalibrationTemplate spoilt = OfflineTemplate();
    // Far outside the editor's range of 1 to 20 samples that the expected message states.
    spoilt.GetAxisList()[0].SetNoOfSamplesPerStep(2147483647u);
    WriteTemplate(templateFolder + "/Endless.cct", spoilt);
    Open(doc);
    // The unreadable-template text names the file, the field, the axis, the value and the range
    // the editor accepts.
    const std::string shown = Info().UnreadableText()->text().toStdString();
    EXPECT_THAT(shown,
                HasSubstr("Endless.cct cannot be used: The template's Samples per Step of the X - Axis "
                          "is 2147483647; the template editor takes 1 to 20."));
    // isVisibleTo the page checks the label against the page itself, whether or not the sheet is
    // on screen.
    EXPECT_TRUE(Info().UnreadableText()->isVisibleTo(&Info()));
    EXPECT_EQ(Info().TemplateCombo()->findText("Endless.cct"), -1) << "not offered";
    EXPECT_NE(Info().TemplateCombo()->findText("Plan.cct"), -1);
}

TEST_F(CalWizard, ATemplateLongerThanTheCmmWarnsAndAnUnreadableOneIsNamed) {
    CCmmCalibrationTemplate longX = OfflineTemplate();
    // Nominal length 150.25 − (−250.25) = 400.5 mm. The offline X axis is 400 mm, so the warning
    // shows Difference = −0.500 mm.
    longX.GetAxisList()[0].SetNominalLimits(150.25, -250.25, 1.0);
    WriteTemplate(templateFolder + "/Plan.cct", longX);
    // Plain text that the template reader cannot parse, so the page must name the file.
    std::ofstream(templateFolder + "/Broken.cct") << "damaged";
    Open(doc);
    EXPECT_THAT(Info().UnreadableText()->text().toStdString(), HasSubstr("Broken.cct"));
    EXPECT_TRUE(Info().UnreadableText()->isVisibleTo(&Info()));
    FillValid("SN7");
    prompt.Clear();
    // Leaving the page checks the chosen template's axes against the CMM and shows the warning
    // first.
    sheet->OnNext();
    ASSERT_FALSE(prompt.Calls().empty());
    EXPECT_EQ(prompt.Calls()[0].text, std::string(Checks::kShortAxesIntro) +
                                          "X-Axis: Nominal = 400.500 mm, Difference = -0.500 mm\n");
    // The caption is "Warning", and the page still moves on.
    EXPECT_EQ(prompt.Calls()[0].title, "Warning");
    EXPECT_EQ(sheet->ActiveIndex(), 1) << "a short axis only warns";
}

TEST_F(CalWizard, WithoutAFittingTemplateThePageOffersTheEditorAndChoosesWhatItSaved) {
    // Without Plan.cct no template fits, so the page shows its no-template entry and offers the
    // editor.
    std::remove((templateFolder + "/Plan.cct").c_str());
    Open(doc);
    EXPECT_EQ(Info().TemplateCombo()->currentText(), Checks::kNoTemplate);
    EXPECT_TRUE(Info().NoTemplateText()->isVisibleTo(&Info()));
    ASSERT_TRUE(Info().CreateTemplateButton()->isVisibleTo(&Info()));

    // The operator cancels the editor: nothing changes.
    std::vector<CCmmCalibrationTemplate> starts;
    std::string written;
    // The maker stands in for the editor. It records the template it was started with, writes a
    // file when `written` names one, and returns that path, or an empty string, which the page
    // reads as the editor being cancelled.
    Info().SetTemplateMaker([&](const CCmmCalibrationTemplate& start, const std::string& folder, QWidget*) {
        starts.push_back(start);
        if (!written.empty())
            WriteTemplate(folder + "/" + written, OfflineTemplate());
        return written.empty() ? std::string() : folder + "/" + written;
    });
    // `written` is empty, so this is the cancelled case.
    Info().CreateTemplateButton()->click();
    EXPECT_EQ(Info().TemplateCombo()->currentText(), Checks::kNoTemplate);
    EXPECT_FALSE(Info().TemplateValid());

    // Saved: the list holds it, chosen, and the offer is gone.
    written = "Offline bridge.cct";
    Info().CreateTemplateButton()->click();
    // Both clicks reached the maker.
    ASSERT_EQ(starts.size(), 2u);
    // The editor starts from a template whose family is the connected CMM's type.
    EXPECT_EQ(starts[0].GetFamily(), equipment->GetCMMCtrl()->GetCmmType())
        << "the editor starts with the CMM";
    // The saved file is added to the list and chosen.
    EXPECT_EQ(Info().TemplateCombo()->currentText(), "Offline bridge.cct");
    EXPECT_TRUE(Info().TemplateValid());
    EXPECT_FALSE(Info().CreateTemplateButton()->isVisibleTo(&Info()));
    EXPECT_FALSE(Info().NoTemplateText()->isVisibleTo(&Info()));
}

TEST_F(CalWizard, ASavedTemplateThatDoesNotFitTheCmmNamesWhatDiffers) {
    std::remove((templateFolder + "/Plan.cct").c_str());
    Open(doc);
    // Saves a template that differs from the CMM in one constant and one limit and returns its
    // path, as a real save would.
    Info().SetTemplateMaker([](const CCmmCalibrationTemplate&, const std::string& folder, QWidget*) {
        CCmmCalibrationTemplate fast = OfflineTemplate();
        // Reported in the expected text as Max. Velocity X, template 150 against the CMM's 100
        // mm/s.
        fast.SetCmmConst(0, 150.0);
        // A positive limit of 300 against the CMM's 150, outside the ±0.50 shown in the message.
        fast.GetAxisList()[0].SetNominalLimits(300.0, -250.0, 1.0);
        WriteTemplate(folder + "/Fast.cct", fast);
        return folder + "/Fast.cct";
    });
    prompt.Clear();
    Info().CreateTemplateButton()->click();
    // Exactly one message, listing every value that differs.
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_EQ(prompt.Calls()[0].text,
              "The template \"Fast.cct\" was saved, but it does not fit the connected CMM and cannot be "
              "chosen.\nWhat differs:\n   Pos. SW Limit X: template 300.00 (+/- 0.50), CMM 150.00\n"
              "   Max. Velocity X: template 150.00, CMM 100.00 mm/s\n");
    // The saved template is not chosen, so the page still has no valid template.
    EXPECT_FALSE(Info().TemplateValid());
}

TEST_F(CalWizard, SeveralTemplatesShowThePromptUntilTheListOpensAndTheLastChoiceCounts) {
    // A second compatible template, told apart by its description.
    CCmmCalibrationTemplate second = OfflineTemplate();
    second.SetGeneralInfo("The second plan", "", "", "", "");
    WriteTemplate(templateFolder + "/Second.cct", second);
    Open(doc);
    QComboBox* combo = Info().TemplateCombo();
    // With two candidates the combo shows a prompt entry instead of choosing one.
    EXPECT_EQ(combo->currentText(), Checks::kMultipleTemplates);
    EXPECT_FALSE(Info().TemplateValid());
    // Opening the list removes the prompt entry, leaving only the two real templates.
    combo->showPopup();
    combo->hidePopup();
    EXPECT_EQ(combo->findText(Checks::kMultipleTemplates), -1);
    ASSERT_EQ(combo->count(), 2);

    for (const char* name : {"Plan.cct", "Second.cct"}) {
        combo->setCurrentIndex(combo->findText(name));
        // setCurrentIndex alone does not emit activated, so it is emitted here, as the operator's
        // choice would.
        emit combo->activated(combo->currentIndex());
        EXPECT_TRUE(Info().TemplateValid()) << name;
    }
    // The last choice made counts for both the template and the description shown.
    EXPECT_EQ(Info().Template().GetDescription(), "The second plan");
    EXPECT_EQ(Info().DescriptionText()->text(), "The second plan");
}

TEST_F(CalWizard, TheDataPageTakesTheKindFromTheList) {
    // A document with one X axis whose measurement order starts with roll.
    CCmmCalibrationTemplate plan = OfflineTemplate();
    // Only the X axis, so the measurement order concerns one axis.
    plan.GetAxisList().resize(1);
    CAxisData& x = plan.GetAxisList()[0];
    // Roll gets index 0 and every other data type 1000, so roll comes first in the order.
    for (int type = 0; type < kNoOfDataTypes; ++type)
        x.SetMeasIndex(type, type == DT_ROLL ? 0u : 1000u);
    const struct {
        int rollMethod;
        unsigned bits;
        enMeasMode mode;
        const char* text;
    } cases[] = {{1, 8, MEAS_MODE_STRAIGHTNESS_SHORT, "X - Axis Roll (using Straightness)"},
                 {0, 16, MEAS_MODE_ANGULAR, "X - Axis Roll (using Levels)"}};
    for (const auto& c : cases) {
        x.SetRollMethod(enRollMethod(c.rollMethod));
        COrvaneDoc document;
        document.Initialize(plan, Checks::MakeCalInfo("J Smith", "SN9", "Plan.cct", 10), true);
        Open(document);
        // Page 1 is the data page; it can be reached because the document is already initialised.
        ASSERT_TRUE(sheet->SetActivePage(1));
        CPpDataColl1d& page = sheet->DataPage1d();
        // Only Back is offered on the data page.
        EXPECT_EQ(sheet->WizardButtons(), unsigned(CWizardSheet::kBack));
        EXPECT_EQ(page.SelectedBits(), c.bits) << "the list preselects the pair to measure next";
        // Re-preselected after the document update, not left at an old choice.
        page.OnDocUpdate();
        EXPECT_EQ(page.SelectedBits(), c.bits) << "and again after the document changed";
        // The frame's selection message, sent as here, clears the selection and disables Run.
        page.OnFrameMessage(fw::Message{fw::msg::kMeasOrderSelection, 6, 0, {}});
        EXPECT_EQ(page.SelectedBits(), 0u);
        EXPECT_EQ(page.SelectionText()->text(), CDataPage1dRules::kNoSelection);
        EXPECT_FALSE(page.RunButton()->isEnabled());
        // Choosing the first entry of the order restores the roll selection.
        page.MeasOrderList()->Choose(0);
        EXPECT_EQ(page.SelectedBits(), c.bits);
        EXPECT_EQ(page.SelectionText()->text().toStdString(), c.text);
        enMeasMode mode = MEAS_MODE_VELOCITY;
        // The selection has switched the laser to the mode that the roll method needs.
        equipment->GetLaser1D()->GetMeasurementMode(mode);
        EXPECT_EQ(mode, c.mode);
        EXPECT_TRUE(page.RunButton()->isEnabled());
        // Opening the data page adds a start-of-data-collection line to the comments.
        EXPECT_THAT(document.GetCalInfo().GetComments(), HasSubstr("\r\nStart of data collection: "));
        // Deleted at the end of each pass, so the next pass's Open tracks a new sheet and this one
        // doesn't live on.
        delete sheet.data();
    }
}

TEST_F(CalWizard, LevelRollWithoutALevelIsRefusedBeforeTheDirectionQuestionWhileTheSheetShows) {
    CCmmCalibrationTemplate plan = OfflineTemplate();
    plan.GetAxisList().resize(1);
    CAxisData& x = plan.GetAxisList()[0];
    // With this roll method and roll first, the selection is the level-based roll.
    x.SetRollMethod(RM_DIRECT);
    for (int type = 0; type < kNoOfDataTypes; ++type)
        x.SetMeasIndex(type, type == DT_ROLL ? 0u : 1000u);
    COrvaneDoc document;
    document.Initialize(plan, Checks::MakeCalInfo("J Smith", "SN9", "Plan.cct", 10), true);
    Open(document);
    ASSERT_TRUE(sheet->SetActivePage(1));
    CPpDataColl1d& page = sheet->DataPage1d();
    page.MeasOrderList()->Choose(0);
    ASSERT_EQ(page.SelectedBits(), unsigned(DTB_ROLL_LEVEL));
    // The offline equipment has no level controller, which is the case being tried.
    ASSERT_EQ(equipment->GetLevelCtrl(), nullptr);
    prompt.Clear();
    frame.messages.clear();
    // Run is refused before any direction question, with one message.
    QTest::mouseClick(page.RunButton(), Qt::LeftButton);
    EXPECT_EQ(Texts(), std::vector<std::string>{CRunEquipment::kNoLevelConnected});
    EXPECT_TRUE(sheet->isVisible()) << "the sheet stays where the operator can act on the message";
    EXPECT_FALSE(page.IsCollectingData());
    // No message reached the frame, so no run was started.
    EXPECT_TRUE(frame.messages.empty()) << "no run started";
}

TEST_F(CalWizard, AnAxisWithTooFewStepsForTheMapIsToldBeforeTheRunAndNoStartsNothing) {
    // Its 400 mm at 100 mm increments gives 4 steps per direction, one fewer than the map needs.
    CCmmCalibrationTemplate plan = OfflineTemplate(); // X: 400 mm in increments of 100 mm
    plan.GetAxisList().resize(1);
    COrvaneDoc document;
    document.Initialize(plan, Checks::MakeCalInfo("J Smith", "SN9", "Plan.cct", 10), true);
    Open(document);
    ASSERT_TRUE(sheet->SetActivePage(1));
    CPpDataColl1d& page = sheet->DataPage1d();
    // A document with only X preselects the linear measurement.
    ASSERT_EQ(page.SelectedBits(), unsigned(DTB_LINEAR));
    prompt.Clear();
    frame.messages.clear();
    // No to starting the run anyway.
    prompt.QueueAnswer(fw::IDNO);
    QTest::mouseClick(page.RunButton(), Qt::LeftButton);
    EXPECT_EQ(Texts(),
              std::vector<std::string>{"The X - Axis takes only 4 steps in each direction of a run: the "
                                       "error map needs at least 5 steps per axis, so F9 cannot calculate "
                                       "a map from its data.\n\nStart the run anyway?"});
    // The sheet stays shown, nothing is collecting, and no run message went to the frame.
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_FALSE(page.IsCollectingData());
    EXPECT_TRUE(frame.messages.empty()) << "no run started";
}

TEST_F(CalWizard, ViewGraphAndViewTableHideTheSheetAndSayHowToBringItBack) {
    COrvaneDoc document;
    document.Initialize(OfflineTemplate(), Checks::MakeCalInfo("J Smith", "SN9", "Plan.cct", 10), true);
    Open(document);
    ASSERT_TRUE(sheet->SetActivePage(1));
    CPpDataColl1d& page = sheet->DataPage1d();
    for (const auto& [button, view] :
         {std::pair{page.GraphButton(), cmd::kViewGraph}, std::pair{page.TableButton(), cmd::kViewTable}}) {
        SCOPED_TRACE(view);
        // Restored first, since the previous pass's click hid the sheet.
        sheet->Restore();
        frame.messages.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        // The view command first, then the text for the message pane.
        ASSERT_EQ(frame.Ids(), (std::vector<uint32_t>{view, fw::msg::kRunStatusText}));
        // wParam 0 sends the text to the message pane.
        EXPECT_EQ(frame.messages[1].wParam, 0) << "the message pane";
        const CStringRC* text = fw::msg::Get<fw::msg::kRunStatusText>(frame.messages[1]);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->m_str,
                  "The calibration wizard is hidden while you look at the view: press F12 to bring it back.");
        // The sheet hides while the view is shown.
        EXPECT_FALSE(sheet->isVisible());
    }
}

TEST_F(CalWizard, WhileAligningTheSheetStaysOpenAndTheBackAndTheListAreRefused) {
    COrvaneDoc document;
    document.Initialize(OfflineTemplate(), Checks::MakeCalInfo("J Smith", "SN9", "Plan.cct", 10), true);
    Open(document);
    ASSERT_TRUE(sheet->SetActivePage(1));
    CPpDataColl1d& page = sheet->DataPage1d();
    // The second entry selects bits 1, and its axis turns out to be Y.
    page.MeasOrderList()->Choose(1);
    ASSERT_EQ(page.SelectedBits(), 1u);
    frame.messages.clear();
    // Align sends one start request to the frame, carrying the axis to align.
    QTest::mouseClick(page.AlignButton(), Qt::LeftButton);
    ASSERT_EQ(frame.Ids(), std::vector<uint32_t>{fw::msg::kAlign1dStart});
    const auto* request = fw::msg::Get<fw::msg::kAlign1dStart>(frame.messages[0]);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->axis.GetAOM(), AOM_Y);
    // Aligning counts as collecting, so Run is disabled.
    EXPECT_TRUE(page.IsCollectingData());
    EXPECT_FALSE(page.RunButton()->isEnabled());

    // While collecting, close is ignored.
    sheet->close();
    // The QPointer is still set, so the sheet was not destroyed.
    EXPECT_TRUE(sheet) << "closing is ignored while collecting";
    prompt.Clear();
    // Back is refused with a message, and the data page stays active.
    sheet->OnBack();
    EXPECT_EQ(sheet->ActiveIndex(), 1);
    EXPECT_EQ(Texts(), std::vector<std::string>{CPpDataColl1d::kCollecting});
    // A choice in the list while aligning does not change the working axis.
    page.MeasOrderList()->Choose(0);
    EXPECT_EQ(page.WorkingAxis().GetAOM(), AOM_Y) << "a choice while aligning changes nothing";

    // The frame's finished message ends collecting.
    page.OnFrameMessage(fw::Message{fw::msg::kAlign1dFinished, 0, 0, {}});
    EXPECT_FALSE(page.IsCollectingData());
    // Run becomes the default button, and the first property reads "Verified".
    EXPECT_TRUE(page.RunButton()->isDefault()) << "the jog box's Done starts the run next";
    EXPECT_EQ(page.PropertyList()->topLevelItem(0)->text(1), "Verified");
    // Back works again once collecting has ended.
    sheet->OnBack();
    EXPECT_EQ(sheet->ActiveIndex(), 0);
}

// Another window's run (the single-axis measurement's): its log line is that window's to write.
TEST_F(CalWizard, ADataPageWithoutARunLeavesTheRunsLogLineToItsOwner) {
    // The sheet opens directly on its data page, which starts no run of its own.
    doc.Initialize(OfflineTemplate(), Checks::MakeCalInfo("J Smith", "SN9", "Plan.cct", 10), true);
    Open(doc);
    ASSERT_TRUE(sheet->SetActivePage(1));
    const std::string before = doc.GetCalInfo().GetComments();
    // A time-stamp line from another window's run reaches this page.
    sheet->DataPage1d().OnFrameMessage(
        fw::msg::Make<fw::msg::kRunTimeStamp>(0, 0, std::string("X-Axis, Run 0 (Linear): 00:02:00\r\n")));
    // The page leaves the comments as they were, since the run is not its own.
    EXPECT_EQ(doc.GetCalInfo().GetComments(), before);
}

TEST_F(CalWizard, BothSheetsOpenAtOneSizeAndKeepItAroundARun) {
    Open(doc);
    // The 1-D sheet's size when opened is the one every sheet must keep.
    const QSize opened = sheet->size();

    // A 6-D sheet on the same document, opened while the 1-D sheet exists.
    auto* sixD = new CPsCalWiz6d(doc, equipment.get());
    sixD->Start(0);
    EXPECT_EQ(sixD->size(), opened) << "the 6-D sheet opens at the 1-D sheet's size";
    delete sixD;

    COrvaneDoc started;
    started.Initialize(OfflineTemplate(), Checks::MakeCalInfo("J Smith", "SN9", "Plan.cct", 10), true);
    auto* again = new CPsCalWiz1d(started, equipment.get());
    // Starting at index 1 opens an initialised document on its data page.
    again->Start(1);
    ASSERT_EQ(again->ActiveIndex(), 1);
    EXPECT_EQ(again->size(), opened) << "on its data page too";
    delete again;

    // Hidden for a run, its pages change (here page 1's description grows), and it comes back as it was.
    sheet->Minimise();
    Info().DescriptionText()->setText(
        "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16\n17\n18\n19\n20");
    // Coming back restores the size it had before being hidden, however the pages changed
    // meanwhile.
    sheet->Restore();
    EXPECT_EQ(sheet->size(), opened);
}

TEST_F(CalWizard, TheSheetTellsTheMainWindowWhenItIsGone) {
    Open(doc);
    frame.messages.clear();
    // The sheet is not gone at once after close, so events are processed until the QPointer
    // clears.
    sheet->close();
    ASSERT_TRUE(PumpUntil([&] { return !sheet; }));
    // The frame is told that the 1-D sheet is gone.
    EXPECT_EQ(frame.Ids(), std::vector<uint32_t>{fw::msg::kWizard1dDestroyed});

    frame.messages.clear();
    // Deleting a 6-D sheet directly also tells the frame, with its own message.
    delete new CPsCalWiz6d(doc, equipment.get());
    EXPECT_EQ(frame.Ids(), std::vector<uint32_t>{fw::msg::kWizard6dDestroyed});
}

// ---- the launcher: homing, the sheets in the frame, the document's update ----

// A machine that must be homed and never finishes, homed under the homing's wait as the serial
// drivers home.
class UnhomedCmm : public CProtocolOffline {
public:
    // Reports the machine as unhomed but ready, so the launcher asks to home it.
    enCMMStatus GetHomedStatus(enHWStatusHomed& homed) override {
        homed = NOT_HOMED;
        return CMM_READY;
    }
    // The poll always answers busy, so the wait ends only by Abort or at the time limit; each stop
    // it makes is counted.
    enCMMStatus Home(int, int) override {
        return CHomingWait::Run(
            *this, "Homing", [] { return CMM_BUSY; },
            [this] {
                ++stops;
                return CMM_READY;
            });
    }
    // Counts the stops, one for each wait that ended.
    int stops = 0;
};

class Launcher : public CalWizard {
protected:
    // The launcher works on the fixture's document and equipment.
    CCalWizardLauncher launcher{doc, equipment.get(), nullptr};
};

TEST_F(Launcher, TheHomingWaitEndsOnAbortOrAtTheBoundOfTheSettings) {
    UnhomedCmm cmm;
    // Sets the prompt to abort during the wait's pause, so the wait ends by Abort rather than by
    // time.
    prompt.AbortInPause(1);
    // Home returns false: the machine is still not homed.
    EXPECT_FALSE(launcher.Home(cmm));
    // Every ending adds the stopped text on its own line to the reason.
    const std::string stopped = std::string("\n") + CHomingWait::kStopped;
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{CMachineHoming::kNeedsHoming, CHomingWait::kAborted + stopped}))
        << "Abort stops the machine and says it is not homed";
    // Abort stopped the machine once.
    EXPECT_EQ(cmm.stops, 1);

    prompt.Clear();
    // The time limit from the settings, which the message below gives in minutes.
    appData.SetHomingTimeLimit(2);
    EXPECT_FALSE(launcher.Home(cmm));
    ASSERT_EQ(Texts().size(), 2u);
    EXPECT_EQ(Texts()[1], "The machine did not finish homing within 2 minutes." + stopped);
    // Ending at the bound stopped the machine again.
    EXPECT_EQ(cmm.stops, 2);
}

// The wizard starts under the busy cursor; the operator chooses the laser with the arrow.
TEST_F(Launcher, TheLaserChoiceShowsTheArrow) {
    // Stays empty unless the dialog was seen, which tells a missing dialog apart from one shown
    // under the busy cursor.
    std::optional<bool> busyInChoice;
    QTimer answer;
    // Every 10 ms the timer looks for a visible laser-choice dialog, records whether the busy
    // cursor is shown, and rejects it.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* choice = dynamic_cast<CDlgSelectLaser*>(w); choice && choice->isVisible()) {
                busyInChoice = fw::qt::BusyCursor::Shown();
                choice->reject();
            }
    });
    answer.start(10);
    {
        // The busy cursor shows for this block, as it does while the wizard starts.
        const fw::qt::BusyCursor starting;
        // A rejected choice gives −1, and the busy cursor is back after the dialog.
        EXPECT_EQ(launcher.ChooseLaser(), -1);
        EXPECT_TRUE(fw::qt::BusyCursor::Shown());
    }
    // Inside the choice the cursor was the arrow.
    EXPECT_EQ(busyInChoice, std::optional<bool>(false));
}

TEST_F(Launcher, TheSheetsDataPageReceivesTheFramesMessagesAndTheDocumentsUpdate) {
    doc.Initialize(OfflineTemplate(), Checks::MakeCalInfo("J Smith", "SN9", "Plan.cct", 10), true);
    std::vector<std::pair<bool, fw::qt::FrameClient*>> receivers;
    // Records each sheet page handed to the frame and whether it belongs to the 6-D sheet.
    launcher.SetReceiver([&](bool sixD, fw::qt::FrameClient* page, QWidget*) {
        receivers.push_back({sixD, page});
    });
    launcher.Start();
    CPsCalWiz1d* wizard = launcher.Wizard1d();
    ASSERT_NE(wizard, nullptr);
    // Tracked so the fixture deletes the sheet.
    sheet = wizard;
    EXPECT_EQ(doc.GetWizard1d(), wizard);
    // An initialised document opens on the data page.
    EXPECT_EQ(wizard->ActiveIndex(), 1) << "a calibration started before goes on on its data page";
    ASSERT_EQ(receivers.size(), 1u);
    // The 1-D data page receives the frame's messages.
    EXPECT_EQ(receivers[0].second, &wizard->DataPage1d());
    // The first frame command shows the 1-D laser view.
    EXPECT_EQ(frame.Ids().front(), cmd::kViewLaser1D) << "the 1-D laser view is shown";

    // A run deleted from the menu: the page re-reads its axis once the command is over.
    CAxisData x = doc.GetAxis(0);
    // Changes the axis in the document as a command from the menu would.
    x.SetStartOffset(17);
    doc.SetAxisData(&x, false);
    // The page does not re-read at once, only after pending events have been processed.
    launcher.NotifyDataPages();
    EXPECT_NE(wizard->DataPage1d().WorkingAxis().GetStartOffset(), 17u);
    ASSERT_TRUE(PumpUntil([&] { return wizard->DataPage1d().WorkingAxis().GetStartOffset() == 17u; }));

    // A second start brings the open sheet to the front instead of making another.
    launcher.Start();
    EXPECT_EQ(launcher.Wizard1d(), wizard);
    EXPECT_EQ(receivers.size(), 1u);
}

TEST_F(Launcher, TheDocumentHoldsASheetUntilItGoes) {
    CCalWizardStart::SheetStart start;
    start.calTemplate = OfflineTemplate();
    // The sheet the launcher tracks for the given kind.
    const auto opened = [&](bool sixD) {
        return sixD ? static_cast<QWidget*>(launcher.Wizard6d()) : static_cast<QWidget*>(launcher.Wizard1d());
    };
    // The sheet the document holds for the given kind.
    const auto held = [&](bool sixD) {
        return sixD ? static_cast<QWidget*>(doc.GetWizard6d()) : static_cast<QWidget*>(doc.GetWizard1d());
    };
    // For each kind: once opened, the document holds the same sheet, and when the sheet is
    // deleted, it holds null.
    for (bool sixD : {false, true}) {
        SCOPED_TRACE(sixD ? "6-D" : "1-D");
        launcher.OpenWizard(sixD, start);
        ASSERT_NE(opened(sixD), nullptr);
        EXPECT_EQ(held(sixD), opened(sixD));
        delete opened(sixD);
        EXPECT_EQ(held(sixD), nullptr);
    }
    // A sheet that goes after the document has taken another leaves that one alone.
    launcher.OpenWizard(false, start);
    int other = 0;
    // The document now points at an unrelated address, as if it held another sheet.
    doc.SetWizard1d(reinterpret_cast<CPsCalWiz1d*>(&other));
    delete launcher.Wizard1d();
    // Deleting the launcher's sheet left the document's pointer as it was.
    EXPECT_EQ(doc.GetWizard1d(), reinterpret_cast<CPsCalWiz1d*>(&other));
    // Reset so the document never keeps the local int's address.
    doc.SetWizard1d(nullptr);
}

// ---- the dialogs of the data page ----

TEST(ModifyParameters, TheDialogIsWideEnoughForItsTitle) {
    CDlgModifyParameters dialog(OfflineTemplate().GetAxisList()[0]);
    dialog.show();
    // Processes events so the shown dialog's size settles before it is measured.
    QApplication::processEvents();
    QFont title = QApplication::font();
    // The width is measured in the application font made bold.
    title.setBold(true);
    EXPECT_EQ(dialog.windowTitle(), "Modify the Default Calibration Template Values");
    // The extra 100 leaves room for the title bar's buttons next to the title.
    EXPECT_GT(dialog.width(), QFontMetrics(title).horizontalAdvance(dialog.windowTitle()) + 100)
        << "the title and the title bar's buttons";
}

TEST(ModifyParameters, EachFieldRefusesWhatBreaksItsRuleAndOkWaits) {
    CAxisData axis = OfflineTemplate().GetAxisList()[0];
    const struct {
        // A pointer to the dialog's accessor, so one table covers every field.
        QLineEdit* (CDlgModifyParameters::*edit)() const;
        const char* text;
        bool accepted;
    } cases[] = {
        {&CDlgModifyParameters::AccelEdit, "0", false},
        {&CDlgModifyParameters::AccelEdit, "101", false},
        {&CDlgModifyParameters::AccelEdit, "1", true},
        {&CDlgModifyParameters::AccelEdit, "100", true},
        {&CDlgModifyParameters::LinearEdit, "0.1", false},
        {&CDlgModifyParameters::LinearEdit, "10", false},
        {&CDlgModifyParameters::LinearEdit, "0.11", true},
        {&CDlgModifyParameters::LinearEdit, "9.99", true},
        {&CDlgModifyParameters::IncrementEdit, "0", false},
        {&CDlgModifyParameters::IncrementEdit, "-20", true},
        {&CDlgModifyParameters::SpeedEdit, "101", false},
        {&CDlgModifyParameters::AngleEdit, "9.99", true},
    };
    for (const auto& c : cases) {
        // A new dialog for each case, so no earlier refusal lingers.
        CDlgModifyParameters dialog(axis);
        QLineEdit* edit = (dialog.*c.edit)();
        edit->setText(c.text);
        // editingFinished is emitted as when the field loses focus, which runs the field's check.
        emit edit->editingFinished();
        // An empty message means the value was accepted.
        EXPECT_EQ(dialog.MessageText()->text().isEmpty(), c.accepted) << c.text;
        // OK accepts only when every field passes.
        dialog.OnOK();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.text;
    }

    CDlgModifyParameters dialog(axis);
    // The sign of the increment gives the sense: −20 stores 20 with a negative sense.
    dialog.IncrementEdit()->setText("-20");
    // List index 4 gives 5 samples and index 2 gives 3 runs, as checked below.
    dialog.SamplesList()->setCurrentIndex(4);
    dialog.RunsList()->setCurrentIndex(2);
    dialog.OnOK();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Axis().GetNominalIncrement(), 20.0);
    EXPECT_EQ(dialog.Axis().GetADS(), ADS_NEGATIVE);
    EXPECT_EQ(dialog.Axis().GetNoOfSamplesPerStep(), 5u);
    EXPECT_EQ(dialog.Axis().GetReqNoOfRuns(), 3u);

    // An axis whose sense is still unknown keeps it when the increment is left alone.
    axis.SetADS(ADS_UNSET);
    CDlgModifyParameters untouched(axis);
    untouched.OnOK();
    EXPECT_EQ(untouched.Axis().GetADS(), ADS_UNSET);
}

TEST(ModifyParameters, FieldsShowTheDecimalsTheValuesCarry) {
    const struct {
        // The values set on the axis, and the texts the fields must show for them.
        double linear, angle, increment;
        enAxisDirectionSense sense;
        const char *linearText, *angleText, *incrementText;
    } cases[] = {
        {1.0, 3.0, 25.0, ADS_POSITIVE, "1", "3", "25"},
        {0.35, 1.125, 0.005, ADS_NEGATIVE, "0.35", "1.125", "-0.005"},
        {0.3, 2.5, 12.3456789, ADS_POSITIVE, "0.3", "2.5", "12.345679"},
    };
    for (const auto& c : cases) {
        CAxisData axis = OfflineTemplate().GetAxisList()[0];
        axis.SetStabilityLinear(c.linear);
        axis.SetStabilityAngle(c.angle);
        axis.SetNominalIncrement(c.increment);
        axis.SetADS(c.sense);
        CDlgModifyParameters dialog(axis);
        EXPECT_EQ(dialog.LinearEdit()->text().toStdString(), c.linearText);
        EXPECT_EQ(dialog.AngleEdit()->text().toStdString(), c.angleText);
        EXPECT_EQ(dialog.IncrementEdit()->text().toStdString(), c.incrementText);
        // What is shown passes the dialog's own checks unchanged.
        dialog.OnOK();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << dialog.MessageText()->text().toStdString();
        EXPECT_EQ(dialog.Axis().GetADS(), c.sense);
    }
}

// Only the shared fixture, with no sheet: the dialog is built directly.
class RangeVerify : public WizardFixture {};

TEST_F(RangeVerify, TheCmmPositionProposesTheOffsetAndUpdateStoresIt) {
    CCMMCtrl& cmm = *equipment->GetCMMCtrl();
    CAxisData axis = OfflineTemplate().GetAxisList()[0];
    // The X limits are 150.1 and −250.1, and the start offset is 5 before the dialog.
    axis.SetNominalLimits(150.1, -250.1, 1.0);
    axis.SetLimits(150.1, -250.1);
    axis.SetStartOffset(5);
    axis.SetADS(ADS_UNSET);
    {
        CDlgRangeVerify dialog(axis, &cmm);
        // The sense question answers 0, which the axis stores as positive.
        dialog.SetSenseQuestion([] { return 0; });
        // Runs once the dialog's exec loop has started, so the clicks act on the shown dialog.
        QTimer::singleShot(0, &dialog, [&] {
            // From −240.3 the negative limit −250.1 is 9.8 mm away, proposed as 10.
            cmm.MoveTo(-240.3f, 0.0f, 0.0f, 0.0f, 0);
            QTest::mouseClick(dialog.CheckStartButton(), Qt::LeftButton);
            QTest::mouseClick(dialog.UpdateButton(), Qt::LeftButton);
            dialog.accept();
        });
        ASSERT_EQ(dialog.exec(), QDialog::Accepted);
        // The proposed offset of 10 is shown in red, since it is above the axis's offset of 5.
        EXPECT_EQ(dialog.StartText()->text(), "10");
        EXPECT_THAT(dialog.StartText()->styleSheet().toStdString(), HasSubstr("255, 0, 0"))
            << "above the offset";
    }
    // The dialog wrote into the axis: the sense from the answer, and the offset that Update
    // stored.
    EXPECT_EQ(axis.GetADS(), ADS_POSITIVE) << "the question's answer";
    EXPECT_EQ(axis.GetStartOffset(), 10u);

    axis.SetADS(ADS_NEGATIVE);
    // With a negative sense, the start is checked near the positive end.
    CDlgRangeVerify dialog(axis, &cmm);
    QTimer::singleShot(0, &dialog, [&] {
        // From 120.2 the positive limit 150.1 is 29.9 mm away, proposed as 30.
        cmm.MoveTo(120.2f, 0.0f, 0.0f, 0.0f, 0);
        QTest::mouseClick(dialog.CheckStartButton(), Qt::LeftButton);
        // Checking the stop here is refused with one message.
        QTest::mouseClick(dialog.CheckStopButton(), Qt::LeftButton);
        dialog.accept();
    });
    prompt.Clear();
    dialog.exec();
    EXPECT_EQ(dialog.StartText()->text(), "30");
    EXPECT_EQ(Texts(), std::vector<std::string>{CRangeVerifyRules::kCheckNegative})
        << "stop needs sense 0 here";
}

} // namespace
