/*
 * Checks the data table in three layers. CDataTable turns an axis into cell text, column titles
 * and a no-data wording. CTableLayout turns a resolution, width and row count into pixel geometry.
 * COrvaneViewTable draws, selects and prints the table for the document's display axis. The
 * helpers build axes from steps that each hold a single value, with every step put in run 0,
 * outward or return.
 */
#include "views/DataTable.h"
#include "views/OrvaneViewTable.h"
#include "views/StandaloneViewHost.h"
#include "views/TableLayout.h"

#include "app/CommandIds.h"
#include "document/OrvaneDoc.h"
#include "document/UpdateHints.h"
#include "tests/common/TestHome.h"
#include "tests/views/docviews/PdfProbe.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A step along X at a nominal position with one value of a type.
CStepData Step(double nominal, int type, double value) {
    // A step at the nominal position with every other constructor field zero and no weather,
    // holding only the given kind's value.
    CStepData step(AOM_X, nominal, 0, 0, 0, 0, 0, 0, 0, 0, CWeatherData());
    step.SetData(type, value, 1);
    return step;
}

// DTB_ALL marks every kind as measured, so kinds without a value show as zero rather than "---".
CAxisData AxisWith(const std::vector<CStepData>& outward, const std::vector<CStepData>& back,
                   enRollMethod roll = RM_DIRECT, const std::string& name = "X - Axis") {
    CAxisData axis(AT_RIGID, name);
    axis.SetAOM(AOM_X);
    axis.SetRollMethod(roll);
    for (const CStepData& s : outward)
        axis.AddTail(0, s, RUN_OUTWARD, DTB_ALL);
    for (const CStepData& s : back)
        axis.AddTail(0, s, RUN_RETURN, DTB_ALL);
    return axis;
}

// Step i sits at 10 * i mm, with an outward value of 0.001 * i mm and a return value 0.0002 mm
// higher. For 120 steps the last row is +1190.000 mm, with a return value of 0.1192 mm shown as
// +119.2000 um.
CAxisData LongAxis(int steps, const std::string& name) {
    std::vector<CStepData> out, back;
    for (int i = 0; i < steps; ++i) {
        out.push_back(Step(10.0 * i, DT_LINEAR, 0.001 * i));
        back.push_back(Step(10.0 * i, DT_LINEAR, 0.001 * i + 0.0002));
    }
    return AxisWith(out, back, RM_DIRECT, name);
}

} // namespace

TEST(DataTable, CellsShowMicrometresAndMicroradiansWithTheirSigns) {
    struct Case {
        int type;
        double value;
        enRollMethod roll;
        int column;
        const char* text;
    };
    // Columns are the nominal, then an OUT/IN pair per kind, so 2 is linear IN, 8 roll IN and 12
    // yaw IN. Values in mm and rad show in um and urad to four decimals: 0.0015 mm gives +1.5000.
    // Roll from straightness is a length, so 0.0000123 shows as 0.0123 um, not 12.3 urad.
    const Case cases[] = {
        {DT_LINEAR, 0.0015, RM_DIRECT, 2, "+1.5000"},
        {DT_ROLL, 0.0000123, RM_DIRECT, 8, "+12.3000"},
        {DT_ROLL, 0.0000123, RM_FROM_STRAIGHTNESS, 8, "+0.0123"},
        {DT_YAW, -0.0000021, RM_DIRECT, 12, "-2.1000"},
        {DT_LINEAR, -999.0, RM_DIRECT, 2, ""},
        {DT_LINEAR, -0.00000001, RM_DIRECT, 2, "+0.0000"}, // no negative zero
    };
    for (const Case& c : cases) {
        CDataTable table;
        table.SetAxisData(AxisWith({Step(250.0, c.type, 0.0)}, {Step(250.0, c.type, c.value)}, c.roll));
        EXPECT_EQ(table.CellText(0, c.column), c.text) << c.type << " " << c.value;
        EXPECT_EQ(table.CellText(0, 0), "+250.000");
        // Only the roll title changes unit with the roll method, and the micro sign is the single
        // byte B5.
        EXPECT_EQ(table.PairTitle(DT_ROLL),
                  c.roll == RM_FROM_STRAIGHTNESS ? "Roll* [\xB5m]" : "Roll [\xB5rad]");
    }
}

TEST(DataTable, EveryHeaderNamesTheUnitOfItsCells) {
    CDataTable table;
    table.SetAxisData(AxisWith({Step(0.0, DT_LINEAR, 0.0)}, {Step(0.0, DT_LINEAR, 0.0)}));
    const char* const titles[] = {"Linear [\xB5m]", "Hor. Str. [\xB5m]", "Ver. Str. [\xB5m]",
                                  "Roll [\xB5rad]", "Pitch [\xB5rad]",   "Yaw [\xB5rad]"};
    // The titles come in the same order as the kinds.
    for (int pair = 0; pair < kNoOfDataTypes; ++pair)
        EXPECT_EQ(table.PairTitle(pair), titles[pair]);
    EXPECT_STREQ(CDataTable::NominalTitle(), "Nominal [mm]");
}

TEST(DataTable, AnAxisWithoutStepsSaysItIsNotMeasured) {
    CDataTable table;
    // With no axis set, the text is empty rather than "not measured".
    EXPECT_EQ(table.NoDataText(), "") << "no axis shown (a new document)";
    table.SetAxisData(AxisWith({}, {}));
    EXPECT_EQ(table.NoDataText(), "not measured");
    table.SetAxisData(AxisWith({Step(0.0, DT_LINEAR, 0.0)}, {}));
    EXPECT_EQ(table.NoDataText(), "");
}

TEST(DataTable, AKindTheRunDidNotMeasureStandsApartFromAMeasuredZero) {
    CAxisData axis(AT_RIGID, "X - Axis");
    axis.SetAOM(AOM_X);
    // Only linear is marked measured (DTB_LINEAR), so pitch and yaw read "---" while linear reads
    // a measured "+0.0000".
    axis.SetRequiredSteps(0, 2);
    axis.AddTail(0, Step(0.0, DT_LINEAR, 0.0), RUN_OUTWARD, DTB_LINEAR);
    axis.AddTail(0, Step(0.0, DT_LINEAR, 0.0), RUN_RETURN, DTB_LINEAR);
    CDataTable table;
    table.SetAxisData(axis);
    EXPECT_EQ(table.CellText(0, 1), "+0.0000") << "linear: measured, zero";
    EXPECT_EQ(table.CellText(0, 9), "---") << "pitch: not measured";
    EXPECT_EQ(table.CellText(0, 12), "---") << "yaw: not measured";
}

TEST(DataTable, AnOutwardRunWithoutItsReturnLeavesTheNominalAndInColumnsEmpty) {
    CDataTable table;
    table.SetAxisData(AxisWith({Step(0, DT_LINEAR, 0.001), Step(100, DT_LINEAR, 0.002)}, {}));
    // Rows follow the outward run's two steps.
    EXPECT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.CellText(1, 1), "+2.0000");
    // Without a return step, the nominal and IN cells stay empty; a row past the end also gives
    // empty text.
    EXPECT_EQ(table.CellText(1, 0), "");
    EXPECT_EQ(table.CellText(1, 2), "");
    EXPECT_EQ(table.CellText(2, 1), "");
    EXPECT_STREQ(CDataTable::DirectionTitle(1), "OUT");
    EXPECT_STREQ(CDataTable::DirectionTitle(12), "IN");
}

TEST(TableLayout, GeometryFollowsTheResolutionAndTheWidth) {
    CTableLayout wide;
    // At 96 dpi a row is a quarter inch, 24 px. The address column takes 43 px and thirteen
    // columns share the rest: (1200 - 43) / 13 = 89. The total height is 24 * 32, for 30 rows plus
    // two header rows of 24.
    wide.Setup(1200, 96, 96, 30);
    EXPECT_EQ(wide.RowHeight(), 24);
    EXPECT_EQ(wide.ColumnWidth(), 89);
    EXPECT_EQ(wide.AddressWidth(), 43);
    const PixelRect cell = wide.GetCellRect(0, 0);
    // A cell leaves out its top and left grid line: it spans from 43 + 1 to 43 + 89, and from 48 +
    // 1 to 48 + 24.
    EXPECT_EQ(cell.left, 44);
    EXPECT_EQ(cell.top, 49);
    EXPECT_EQ(cell.right, 132);
    EXPECT_EQ(cell.bottom, 72);
    EXPECT_EQ(wide.TotalWidth(), 1200);
    EXPECT_EQ(wide.TotalHeight(), 24 * 32);

    // Narrower than a third of an inch and thirteen 0.8-inch columns: fixed widths, scrolling.
    CTableLayout narrow;
    // At 600 px the columns fall back to 0.8 inch (76 px) and the address column to a third of an
    // inch (32 px), so the table is wider than the view and scrolls.
    narrow.Setup(600, 96, 96, 30);
    EXPECT_EQ(narrow.ColumnWidth(), 76);
    EXPECT_EQ(narrow.AddressWidth(), 32);
    EXPECT_GT(narrow.TotalWidth(), 600);

    // The cells a clip box meets, and the cell under a click.
    const CTableLayout::Range r = wide.Visible({500, 300, 700, 400});
    // Rows 10 to 16 and columns 5 to 8: the first column is (500 - 43) / 89 = 5, and the last
    // rounds up, (700 + 88 - 43) / 89 = 8.
    EXPECT_EQ(r.firstRow, (300 - 48) / 24);
    EXPECT_EQ(r.lastRow, 399 / 24);
    EXPECT_EQ(r.firstColumn, (500 - 43) / 89);
    EXPECT_EQ(r.lastColumn, (700 + 88 - 43) / 89);
    // CellAt returns (row, column) in that order.
    EXPECT_EQ(wide.CellAt(44, 49), (std::pair<int, int>(0, 0)));
    EXPECT_EQ(wide.CellAt(43 + 89 * 3 + 5, 48 + 24 * 7 + 5), (std::pair<int, int>(7, 3)));
    // A point in the address column or in the header hits no cell.
    EXPECT_FALSE(wide.CellAt(20, 100));
    EXPECT_FALSE(wide.CellAt(100, 30));
}

class TableView : public ::testing::Test {
protected:
    void SetUp() override {
        // The document gets the two axes in order, so list positions 0 and 1 are the short and the
        // long axis.
        document.AddTailAxisData(&first, false);
        document.AddTailAxisData(&second, false);
    }
    CAxisData first = LongAxis(3, "X - Axis");
    CAxisData second = LongAxis(120, "Y - Axis");
    COrvaneDoc document;
    CStandaloneViewHost host;
};

TEST_F(TableView, ShowsTheDisplayAxisByListPositionAndPaintsOnlyTheClippedCells) {
    COrvaneViewTable view(document, host);
    view.resize(1200, 500);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Selects the display axis by its list position; the view reloads its table only on the
    // kDisplaySelection update.
    document.SetDisplayAxisIndex(1);
    view.OnUpdate(nullptr, hint::kDisplaySelection);
    EXPECT_EQ(view.Table().Axis().GetAxisName(), "Y - Axis");
    EXPECT_EQ(view.Table().RowCount(), 120);

    // Pending paints run first, so CellsDrawn counts only the clipped repaint.
    QApplication::processEvents();
    view.viewport()->repaint(QRect(300, 200, 100, 30));
    EXPECT_GT(view.CellsDrawn(), 0);
    EXPECT_LE(view.CellsDrawn(), 4 * 4); // rows 6..9, columns 2..5, of 13 x 18 on screen

    const PixelRect cell = view.GetCellRect(4, 2);
    // A click just inside the cell's corner selects it.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(cell.left + 3, cell.top + 3));
    EXPECT_EQ(view.SelectedRow(), 4);
    EXPECT_EQ(view.SelectedColumn(), 2);

    // A loaded document empties the table.
    view.OnUpdate(nullptr, hint::kDocumentLoaded);
    EXPECT_EQ(view.Table().RowCount(), 0);
}

TEST_F(TableView, PrintsPortraitWithEveryRowOnItsPages) {
    host.AppData().SetDefFilePath(testing_support::MakeTempFolder("table"));
    // Orientation 2 first, so reading 1 afterwards shows the table print switched the page to
    // portrait.
    host.SetPaperOrientation(2);
    COrvaneViewTable view(document, host);
    view.resize(1200, 500);
    document.SetDisplayAxisIndex(1);
    view.OnUpdate(nullptr, hint::kDisplaySelection);
    ASSERT_TRUE(view.OnCommand(cmd::kPrintTableDirect));
    EXPECT_EQ(host.PaperOrientation(), 1);
    const std::string prefix = "The data table was printed to ";
    ASSERT_EQ(host.StatusText().rfind(prefix, 0), 0u) << host.StatusText();
    const std::string pdf = host.StatusText().substr(prefix.size());
    EXPECT_TRUE(pdf_probe::Portrait(pdf));
    const std::string text = pdf_probe::Text(pdf);
    EXPECT_GT(pdf_probe::Pages(text), 1);
    // The header, the first and last nominal, and the last return value must all appear, so no row
    // is lost at a page break.
    for (const char* row : {"Nominal [mm]", "+0.000", "+1190.000", "+119.2000"})
        EXPECT_NE(text.find(row), std::string::npos) << row;
}

TEST_F(TableView, TheTableOfAnAxisWithoutRunsSaysNotMeasured) {
    host.AppData().SetDefFilePath(testing_support::MakeTempFolder("table-empty"));
    CAxisData planned(AT_RIGID, "Z - Axis");
    planned.SetAOM(AOM_Z);
    document.AddTailAxisData(&planned, false);
    COrvaneViewTable view(document, host);
    view.resize(1200, 500);
    // The planned axis is third in the list and has no runs, so the table has no rows.
    document.SetDisplayAxisIndex(2);
    view.OnUpdate(nullptr, hint::kDisplaySelection);
    ASSERT_EQ(view.Table().RowCount(), 0);
    ASSERT_TRUE(view.OnCommand(cmd::kPrintTableDirect));
    const std::string prefix = "The data table was printed to ";
    ASSERT_EQ(host.StatusText().rfind(prefix, 0), 0u) << host.StatusText();
    const std::string text = pdf_probe::Text(host.StatusText().substr(prefix.size()));
    // Even with no rows, the printed page carries the "not measured" wording and the axis name.
    EXPECT_NE(text.find("not measured"), std::string::npos);
    EXPECT_NE(text.find("Z - Axis"), std::string::npos);
}
