/*
 * Tests the sub-dialogs for optical offsets, standard deflection parameters, advanced parameters
 * and template comparison. File choice comes from an injected chooser callback and prompts go
 * through a prompt scope, so import, export and message boxes run without native dialogs. Grid
 * cells are edited with real clicks and keys on the CMSFlexGrid viewport. Each test checks what
 * the grid shows and what the dialog hands back after OK.
 */
#include "DialogDriver.h"

#include "cmm/offline/ProtocolOffline.h"
#include "docdialogs/DlgAdvancedParameters.h"
#include "docdialogs/DlgCompareTemplate.h"
#include "docdialogs/DlgOpticalOffsets.h"
#include "docdialogs/DlgStdDeflectionPars.h"
#include "docdialogs/MSFlexGrid.h"
#include "docdialogs/TemplateComparison.h"
#include "document/CmmCalibrationTemplate.h"
#include "document/RecordFile.h"
#include "framework/core/FileIO.h"
#include "framework/core/MessageBoxStyle.h"
#include "tests/common/TestHome.h"
#include "widgets/IconListBox.h"

#include <QLabel>
#include <QPushButton>

using namespace dialog_driver;

namespace {

// visualItemRect is in viewport coordinates, so the click is sent to the viewport at the cell's
// centre.
void ClickCell(CMSFlexGrid* grid, int row, int col) {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualItemRect(grid->item(row, col)).center());
}

// A single click first makes the cell current, then a double click on the same point follows.
void DoubleClickCell(CMSFlexGrid* grid, int row, int col) {
    const QPoint at = grid->visualItemRect(grid->item(row, col)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

// Every file dialog answers this path.
RecordFileChooser Answer(const std::string& path) {
    return [path](QWidget*, const RecordFileKind&, bool, std::string& chosen) {
        chosen = path;
        return true;
    };
}

constexpr int kHorStrRow = 3; // "Hor. Str." row of the offsets grid

} // namespace

TEST(CDlgOpticalOffsets, ExportOfAnEmptyRecord) {
    PromptScope prompts;
    const std::string path = testing_support::MakeTempFolder("ofs") + "/a.ofs";
    CDlgOpticalOffsets dialog;
    dialog.SetFileChooser(Answer(path));
    Show(&dialog);
    // OK stays disabled while the description is empty and enables once one letter is typed.
    EXPECT_FALSE(Find<QPushButton>(&dialog, "ok")->isEnabled()); // no description yet
    Type(dialog.Description(), "A");
    EXPECT_TRUE(Find<QPushButton>(&dialog, "ok")->isEnabled());
    Click(Find<QPushButton>(&dialog, "export"));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fw::ReadFileBytes(path, bytes));
    // Only the size and the leading tag bytes of the written record are compared.
    EXPECT_EQ(bytes.size(), 602u);
    const std::string tag = std::string("\xFF\xFF\x01\x00\x12\x00", 6) + "COpticalOffsetData";
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + tag.size()), tag);

    // A second export asks before it replaces the file.
    Type(dialog.Description(), "B");
    // The second export to the same path raises one prompt. Answering IDNO leaves the file alone,
    // so reading it back still gives "A" rather than "B".
    prompts.prompt.QueueAnswer(fw::IDNO);
    Click(Find<QPushButton>(&dialog, "export"));
    ASSERT_EQ(prompts.prompt.Calls().size(), 1u);
    std::shared_ptr<COpticalOffsetData> read;
    ASSERT_TRUE(doc::ReadRecordFile(path, read));
    EXPECT_EQ(read->GetAdapterDescription(), "A");
}

// Forty-eight values of -1234.567 make long cell texts. The import must neither resize the dialog
// nor move OK.
TEST(CDlgOpticalOffsets, AnImportKeepsTheDialogsSizeAndItsButtons) {
    PromptScope prompts;
    COpticalOffsetData wide;
    wide.SetAdapterDescription("Long arm adapter");
    for (int i = 0; i < 48; ++i)
        wide.SetOffsetData(-1234.567, i);
    const std::string path = testing_support::MakeTempFolder("ofs") + "/wide.ofs";
    ASSERT_TRUE(doc::WriteRecordFile(path, wide));
    CDlgOpticalOffsets dialog;
    dialog.SetFileChooser(Answer(path));
    Show(&dialog);
    const QSize size = dialog.size();
    const QPoint ok = Find<QPushButton>(&dialog, "ok")->pos();
    Click(Find<QPushButton>(&dialog, "import"));
    // Pending events are processed so any queued relayout happens before the size is measured.
    QApplication::processEvents();
    EXPECT_EQ(dialog.Grid()->TextMatrix(kHorStrRow, 6), "-1234.567");
    EXPECT_EQ(dialog.size(), size);
    EXPECT_EQ(Find<QPushButton>(&dialog, "ok")->pos(), ok);
}

TEST(CDlgOpticalOffsets, OnlyEditedCellsAreStored) {
    COpticalOffsetData data;
    data.SetAdapterDescription("Adapter");
    // Offsets run 12 per grid row starting at row 2, column 1: index = 12 * (row - 2) + (col - 1).
    // So row 3, column 6 is 17; row 5, column 4 is 39; row 2, column 1 is 0.
    const int index = 12 * 1 + 5; // horizontal straightness, column 6
    ASSERT_EQ(CDlgOpticalOffsets::OffsetIndex(kHorStrRow, 6), index);
    data.SetOffsetData(1.23456, index);
    data.SetOffsetData(7.0, 40);
    {
        CDlgOpticalOffsets dialog;
        dialog.SetOffsetData(data);
        Show(&dialog);
        // Cells show three decimals, yet an unedited cell hands back the full 1.23456 after OK.
        EXPECT_EQ(dialog.Grid()->TextMatrix(kHorStrRow, 6), "1.235");
        EXPECT_EQ(dialog.Grid()->TextMatrix(0, 4), "Y - Axis");
        EXPECT_EQ(dialog.Grid()->TextMatrix(1, 6), "in Z");
        EXPECT_EQ(dialog.Grid()->TextMatrix(kHorStrRow, 0), "Hor. Str.");
        Click(Find<QPushButton>(&dialog, "ok"));
        EXPECT_EQ(dialog.GetOffsetData().GetOffsetData(index), 1.23456);
    }
    {
        CDlgOpticalOffsets dialog;
        dialog.SetOffsetData(data);
        Show(&dialog);
        CMSFlexGrid* grid = dialog.Grid();
        ClickCell(grid, kHorStrRow, 6);
        // Editing continues the shown text: Backspace turns "1.235" into "1.23" and '5' restores
        // "1.235". The letter and a second point are refused, and the edited cell then stores
        // 1.235.
        QTest::keyClick(grid, Qt::Key_Backspace);
        QTest::keyClick(grid, '5');
        QTest::keyClick(grid, 'x'); // ignored
        QTest::keyClick(grid, '.'); // a second point is ignored
        EXPECT_EQ(grid->TextMatrix(kHorStrRow, 6), "1.235");
        DoubleClickCell(grid, 5, 4); // roll, Y in X: a lone minus sign stores 0
        QTest::keyClick(grid, '-');
        EXPECT_EQ(grid->TextMatrix(5, 4), "-");
        Click(Find<QPushButton>(&dialog, "ok"));
        EXPECT_EQ(dialog.GetOffsetData().GetOffsetData(index), 1.235);
        EXPECT_EQ(dialog.GetOffsetData().GetOffsetData(39), 0.0);
        // Index 40 has no grid cell touched in this block, so its 7.0 passes through unchanged.
        EXPECT_EQ(dialog.GetOffsetData().GetOffsetData(40), 7.0);
    }
}

TEST(CDlgOpticalOffsets, ImportReplacesTheRecordOrReportsTheFile) {
    PromptScope prompts;
    const std::string folder = testing_support::MakeTempFolder("ofs");
    COpticalOffsetData stored;
    stored.SetAdapterDescription("From file");
    stored.SetOffsetData(2.5, 0);
    ASSERT_TRUE(doc::WriteRecordFile(folder + "/good.ofs", stored));
    ASSERT_TRUE(fw::WriteFileAtomic(folder + "/bad.ofs", std::string("\xFF\xFF\x01\x00\x12\x00garbage", 13)));
    CStdDeflection other;
    ASSERT_TRUE(doc::WriteRecordFile(folder + "/other.ofs", other));

    COpticalOffsetData data;
    data.SetAdapterDescription("Mine");
    CDlgOpticalOffsets dialog;
    dialog.SetOffsetData(data);
    Show(&dialog);
    // A corrupt file, a record of another type and a missing file all give the same message and
    // leave the description "Mine".
    for (const char* name : {"bad.ofs", "other.ofs", "missing.ofs"}) {
        dialog.SetFileChooser(Answer(folder + "/" + name));
        Click(Find<QPushButton>(&dialog, "import"));
        EXPECT_EQ(prompts.Texts().back(), "There was a problem reading the optical offsets file.\nPlease "
                                          "make sure the file is not corrupt and "
                                          "try again.")
            << name;
        EXPECT_EQ(dialog.Description()->text(), "Mine");
    }
    dialog.SetFileChooser(Answer(folder + "/good.ofs"));
    Click(Find<QPushButton>(&dialog, "import"));
    EXPECT_EQ(dialog.Description()->text(), "From file");
    // The good file replaces the record: offset 0 of 2.5 shows at row 2, column 1 as "2.500".
    EXPECT_EQ(dialog.Grid()->TextMatrix(2, 1), "2.500");
}

TEST(CDlgOpticalOffsets, ReadOnly) {
    COpticalOffsetData data;
    data.SetAdapterDescription("A");
    CDlgOpticalOffsets dialog;
    dialog.SetOffsetData(data);
    dialog.SetReadOnly(true);
    Show(&dialog);
    // Read-only adds a title suffix, disables OK and import, and keeps export usable.
    EXPECT_TRUE(dialog.windowTitle().endsWith(" (Read only)"));
    EXPECT_FALSE(Find<QPushButton>(&dialog, "ok")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(&dialog, "import")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>(&dialog, "export")->isEnabled());
}

// Parameter (i, j) appears at grid row i + 1, column j, with a sign, one mantissa decimal and a
// two-digit exponent. For example 1.2345e-5 shows as "+1.2e-05", but unedited it comes back
// unrounded.
TEST(CDlgStdDeflectionPars, CoefficientsKeepTheirValueUnlessEdited) {
    CStdDeflection data;
    data.SetParameter(0, 1, 1.2345e-5);
    data.SetParameter(4, 5, -2.0);
    {
        CDlgStdDeflectionPars dialog;
        dialog.SetStdDeflection(data);
        Show(&dialog);
        EXPECT_EQ(dialog.Grid()->TextMatrix(1, 1), "+1.2e-05");
        EXPECT_EQ(dialog.Grid()->TextMatrix(5, 5), "-2.0e+00");
        EXPECT_EQ(dialog.Grid()->TextMatrix(0, 3), "#3");
        EXPECT_EQ(dialog.Grid()->TextMatrix(5, 0), "Pitch");
        Click(Find<QPushButton>(&dialog, "ok"));
        EXPECT_EQ(dialog.GetStdDeflection().GetParameter(0, 1), 1.2345e-5);
    }
    {
        CDlgStdDeflectionPars dialog;
        dialog.SetStdDeflection(data);
        Show(&dialog);
        CMSFlexGrid* grid = dialog.Grid();
        DoubleClickCell(grid, 1, 1);
        QTest::keyClicks(grid, "1.2e-5");
        // Typed exponent letters are shown upper case, and the edited cell then stores 1.2e-5
        // while the untouched (4, 5) keeps -2.0.
        EXPECT_EQ(grid->TextMatrix(1, 1), "1.2E-5");
        Click(Find<QPushButton>(&dialog, "ok"));
        EXPECT_DOUBLE_EQ(dialog.GetStdDeflection().GetParameter(0, 1), 1.2e-5);
        EXPECT_EQ(dialog.GetStdDeflection().GetParameter(4, 5), -2.0);
    }
    {
        CDlgStdDeflectionPars dialog;
        dialog.SetReadOnly(true);
        Show(&dialog);
        EXPECT_FALSE(Find<QPushButton>(&dialog, "ok")->isEnabled());
        // Unlike the offsets dialog, read-only here keeps import enabled.
        EXPECT_TRUE(Find<QPushButton>(&dialog, "import")->isEnabled());
    }
}

// A parameter exported by one dialog is imported by another through the same path, with no prompts
// raised.
TEST(CDlgStdDeflectionPars, ExportAndImportThroughTheFile) {
    PromptScope prompts;
    const std::string path = testing_support::MakeTempFolder("sdf") + "/a.sdf";
    CStdDeflection data;
    data.SetParameter(2, 3, 4.5e-3);
    CDlgStdDeflectionPars exporter;
    exporter.SetStdDeflection(data);
    exporter.SetFileChooser(Answer(path));
    Show(&exporter);
    Click(Find<QPushButton>(&exporter, "export"));

    CDlgStdDeflectionPars importer;
    importer.SetFileChooser(Answer(path));
    Show(&importer);
    Click(Find<QPushButton>(&importer, "import"));
    EXPECT_EQ(importer.Grid()->TextMatrix(3, 3), "+4.5e-03");
    Click(Find<QPushButton>(&importer, "ok"));
    EXPECT_EQ(importer.GetStdDeflection().GetParameter(2, 3), 4.5e-3);
    EXPECT_TRUE(prompts.Texts().empty());
}

// The two maps are merged into one row per key. Column 1 holds the data-collection value and
// column 2 the alignment value, so B shows an empty column 1.
TEST(CDlgAdvancedParameters, MapsMergeEditAndStoreOnOk) {
    PromptScope prompts;
    CParameterRows::Map alignment{{"A", "1"}, {"B", "2"}}, dataCollection{{"A", "5"}, {"C", "7"}};
    CDlgAdvancedParameters dialog;
    dialog.SetMaps(&alignment, &dataCollection);
    Show(&dialog);
    QTreeWidget* list = dialog.List();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(1)->text(1), "");
    EXPECT_EQ(list->topLevelItem(1)->text(2), "2");
    EXPECT_EQ(list->topLevelItem(2)->text(1), "7");
    EXPECT_FALSE(Find<QPushButton>(&dialog, "getCurrent")->isEnabled());

    ClickRow(list, 0);
    EXPECT_EQ(dialog.Parameter()->text(), "A");
    EXPECT_TRUE(Find<QPushButton>(&dialog, "remove")->isEnabled());
    Type(dialog.Parameter(), "c");
    Type(dialog.Alignment(), "9");
    // Renaming A's fields to "c" takes the place of the existing C row rather than adding a
    // fourth. The row carries A's data-collection value 5 into the result.
    Click(Find<QPushButton>(&dialog, "addChange"));
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(2)->text(0), "c");
    EXPECT_EQ(list->topLevelItem(2)->text(2), "9");
    Type(dialog.DataCollection(), "");
    EXPECT_FALSE(Find<QPushButton>(&dialog, "addChange")->isEnabled());
    // Clicking the empty area near the bottom of the list clears the selection, which disables
    // remove.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, list->viewport()->height() - 5));
    EXPECT_FALSE(Find<QPushButton>(&dialog, "remove")->isEnabled());
    EXPECT_EQ(alignment.size(), 2u); // nothing before OK

    Click(Find<QPushButton>(&dialog, "ok"));
    EXPECT_EQ(alignment, (CParameterRows::Map{{"A", "1"}, {"B", "2"}, {"c", "9"}}));
    EXPECT_EQ(dataCollection, (CParameterRows::Map{{"A", "5"}, {"B", ""}, {"c", "5"}}));
}

// The offline protocol is subclassed only to count Reset calls. Setting a CMM enables getCurrent;
// a read failure must reset the CMM once and clear the entry fields.
TEST(CDlgAdvancedParameters, FailingReadResetsTheCmm) {
    PromptScope prompts;
    struct CountingCmm : CProtocolOffline {
        int resets = 0;
        enCMMStatus Reset() override {
            ++resets;
            return CMM_READY;
        }
    } cmm;
    cmm.Connect(1);
    CParameterRows::Map alignment, dataCollection;
    CDlgAdvancedParameters dialog;
    dialog.SetMaps(&alignment, &dataCollection);
    dialog.SetCmm(&cmm);
    Show(&dialog);
    ASSERT_TRUE(Find<QPushButton>(&dialog, "getCurrent")->isEnabled());
    Click(Find<QPushButton>(&dialog, "getCurrent"));
    EXPECT_EQ(prompts.Texts().back(), "Please specify a parameter!");
    Type(dialog.Parameter(), "SPEED");
    Type(dialog.Alignment(), "4");
    Click(Find<QPushButton>(&dialog, "getCurrent"));
    EXPECT_EQ(prompts.Texts().back().rfind("An error occured reading the specified parameter:\n\n", 0), 0u);
    EXPECT_EQ(cmm.resets, 1);
    EXPECT_TRUE(dialog.Parameter()->text().isEmpty());
    EXPECT_TRUE(dialog.Alignment()->text().isEmpty());
}

// Only .cct files are listed, sorted by name, so notes.txt is left out. The CMM column shows the
// template limit minus the CMM limit in brackets: 500 - 510 = -10 and -500 - (-505) = 5.
TEST(CDlgCompareTemplate, ComparesTheChosenTemplate) {
    const std::string folder = testing_support::MakeTempFolder("cmp");
    CCmmCalibrationTemplate calTemplate;
    CAxisData x(AT_RIGID, "X - Axis");
    x.SetAOM(AOM_X);
    x.SetNominalLimits(500, -500, 50);
    calTemplate.GetAxisList().push_back(x);
    calTemplate.SetCompModels(0, 1);
    calTemplate.SetCmmConst(0, 520.0);
    calTemplate.SetCmmConst(1, 2000.0);
    ASSERT_TRUE(doc::WriteRecordFile(folder + "/good.cct", calTemplate));
    ASSERT_TRUE(fw::WriteFileAtomic(folder + "/bad.cct", std::string("\xFF\xFF\x03\x00\x17\x00short", 11)));
    ASSERT_TRUE(fw::WriteFileAtomic(folder + "/notes.txt", std::string("x")));

    tagCMMLIMITS limits;
    limits.xPlus = 510;
    limits.xMinus = -505;
    tagCMMAXES vel, accel;
    vel.x = 520.4f;
    accel.x = 2000.0f;
    CDlgCompareTemplate dialog;
    dialog.SetCmm(limits, vel, accel, 1);
    dialog.SetTemplateFolder(folder);
    Show(&dialog);
    CIconListBox* files = dialog.Files();
    ASSERT_EQ(files->count(), 2);
    EXPECT_EQ(files->item(0)->text(), "bad.cct");
    EXPECT_EQ(files->item(1)->text(), "good.cct");
    EXPECT_EQ(dialog.Verdict()->text(), CTemplateComparison::kChooseFirst) << "says what to do first";

    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(files->item(1)).center());
    QTreeWidget* rows = dialog.Properties();
    EXPECT_EQ(rows->topLevelItem(0)->text(1), "500.00 (25.00)");
    EXPECT_EQ(rows->topLevelItem(1)->text(1), "-500.00 (25.00)");
    EXPECT_EQ(rows->topLevelItem(0)->text(2), "510.00 (-10.00)");
    EXPECT_EQ(rows->topLevelItem(1)->text(2), "-505.00 (5.00)");
    EXPECT_EQ(rows->topLevelItem(8)->text(1), "Linear");
    EXPECT_EQ(dialog.Verdict()->text(), "Template and CMM are compatible.");

    // Choosing the unreadable file empties the property cells and the verdict reports the read
    // failure.
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(files->item(0)).center());
    EXPECT_EQ(rows->topLevelItem(0)->text(1), "");
    EXPECT_EQ(rows->topLevelItem(6)->text(2), "");
    EXPECT_TRUE(dialog.Verdict()->text().startsWith("The template could not be read"))
        << dialog.Verdict()->text().toStdString();
}
