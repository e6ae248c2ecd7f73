/*
 * Checks the report sheet in two layers. First, CReportSheet's static functions turn a document
 * and its axes into header text, per-axis blocks of statistics and setup lines, and page
 * placements. Second, COrvaneView prints, previews and scrolls that sheet through a standalone
 * host. Axes come from HysteresisAxis through axis_fixture::Axis, and a printed PDF is found
 * through the path the host's status text names, then read with pdf_probe. ReportPrint gives the
 * host a named default printer, installs a scripted prompt as the app context and puts a fake
 * spooler on the path, so every failure arrives as prompt text.
 */
#include "views/OrvaneView.h"
#include "views/ReportSheet.h"
#include "views/StandaloneViewHost.h"

#include "app/CommandIds.h"
#include "document/OrvaneDoc.h"
#include "framework/core/AppContext.h"
#include "framework/core/Paths.h"
#include "framework/core/ScriptedPrompt.h"
#include "tests/common/FakeProgram.h"
#include "tests/common/SystemCallFaults.h"
#include "tests/common/TestHome.h"
#include "tests/views/AxisFixture.h"
#include "tests/views/docviews/PdfProbe.h"

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QPrintPreviewDialog>
#include <QPrinterInfo>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using axis_fixture::RunValues;

// Five nominal positions, one per step, shared by every run so all runs measure the same points.
const std::vector<double> kPositions = {0, 100, 200, 300, 400};

// Runs 1 and 2 lag by 0.1 and 0.2 um on the way back; run 3 has one return value 1.234 um low.
CAxisData HysteresisAxis(const std::string& name) {
    // Outward values are all zero, so only the return values differ: 0.0001 and 0.0002 are the 0.1
    // and 0.2 um lags, and -0.001234 is the single 1.234 um low value of run 3.
    const std::vector<double> zero(5, 0.0);
    std::vector<RunValues> runs = {{kPositions, zero, std::vector<double>(5, 0.0001)},
                                   {kPositions, zero, std::vector<double>(5, 0.0002)},
                                   {kPositions, zero, {0.0, 0.0, -0.001234, 0.0, 0.0}}};
    CAxisData axis = axis_fixture::Axis(runs, 400.0, name);
    // With the direction sense unset, the block's direction-sense line is left blank (": ") rather
    // than naming a sense.
    axis.SetADS(ADS_UNSET);
    return axis;
}

// Adds axes named "Axis 1" to "Axis N" in order, each with the same hysteresis runs, so printed
// text can be searched by name.
void Fill(COrvaneDoc& document, int axes) {
    for (int i = 0; i < axes; ++i) {
        CAxisData axis = HysteresisAxis("Axis " + std::to_string(i + 1));
        document.AddTailAxisData(&axis, false);
    }
}

// Sets TZ to UTC for its lifetime so that a calibration time stored as a count of seconds formats
// to the same date and time on any machine. The destructor puts back the old value, or removes TZ
// when it had none. tzset follows each change so the C library's local-time conversions pick it
// up.
class UtcZone {
public:
    UtcZone() {
        const char* tz = std::getenv("TZ");
        m_had = tz != nullptr;
        if (tz)
            m_old = tz;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    ~UtcZone() {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Tells "TZ was unset" apart from "TZ was set", so the destructor can unset it again rather
    // than leave an empty value behind.
    bool m_had = false;
    std::string m_old;
};

} // namespace

TEST(ReportSheet, HeaderLinesAndDatesInEnglish) {
    // Must exist before MakeHeader runs, since the header formats the calibration date and time in
    // the zone in force at that moment.
    UtcZone utc;
    COrvaneDoc document;
    CCalInfo info;
    info.SetCalPersonel("Jane");
    info.SetCmmSerialNo("SN123");
    // Read in UTC through utc, this count of seconds gives the expected date and time lines below.
    info.SetCalDate(1709561100);
    CCmmCalibrationTemplate calTemplate;
    // The third argument is the configuration and the fourth the family, yet the description line
    // lists the family first: "Fam, Conf".
    calTemplate.SetGeneralInfo("Desc", "", "Conf", "Fam", "me");
    document.Initialize(calTemplate, info, false);
    const CReportSheet::Header h = CReportSheet::MakeHeader(document);
    EXPECT_EQ(h.calDate, "Calibration Date: Monday, March 04, 2024");
    EXPECT_EQ(h.calTime, "Calibration Time: 14:05");
    EXPECT_EQ(h.lines[0], "Calibrator\t: Jane");
    EXPECT_EQ(h.lines[1], "Serial No.\t: SN123");
    EXPECT_EQ(h.lines[2], "Description\t: Fam, Conf");
    EXPECT_EQ(h.title, "CMM Calibration Report");

    // A part the template leaves empty leaves no comma behind.
    const struct {
        const char* family;
        const char* configuration;
        const char* line;
    } descriptions[] = {
        {"", "", "Description\t: "},
        {"Fam", "", "Description\t: Fam"},
        {"", "Conf", "Description\t: Conf"},
    };
    // The cases reuse one document. SetCalTemplate replaces its template, so each MakeHeader call
    // sees only that case's family and configuration. The streamed pair names the failing case.
    for (const auto& d : descriptions) {
        calTemplate.SetGeneralInfo("Desc", "", d.configuration, d.family, "me");
        document.SetCalTemplate(calTemplate);
        EXPECT_EQ(CReportSheet::MakeHeader(document).lines[2], d.line) << d.family << "/" << d.configuration;
    }
}

TEST(ReportSheet, AxisBlockStatisticsAndSetup) {
    COrvaneDoc document;
    // Column 3 of the linear statistics shows run 3's -0.001234 mm as -1.23 um, to two decimals,
    // with the run that holds it in brackets.
    const CReportSheet::Block b = CReportSheet::MakeBlock(HysteresisAxis("X - Axis"), document);
    EXPECT_EQ(b.name, "X - Axis");
    EXPECT_EQ(b.stats[DT_LINEAR][3], "-1.23 (3)");
    EXPECT_EQ(b.values[3], ": "); // direction sense unset
    EXPECT_EQ(b.labels[2], "Step Increment");
    // rfind with position 0 is a starts-with check; the velocity value itself is checked in the
    // test of unrecorded values.
    EXPECT_EQ(b.setup[2].rfind("Velocity\t: ", 0), 0u);

    // A kind no run measured shows no figures that would pass for a measured zero.
    CAxisData linearOnly(AT_RIGID, "Y - Axis");
    // One outward step holding only linear data (DTB_LINEAR), so linear reads as measured while
    // pitch was never measured.
    linearOnly.SetAOM(AOM_Y);
    linearOnly.SetRequiredSteps(0, 5);
    CStepData step(AOM_Y, 0.0, 0, 0, 0, 0, 0, 0, 0, 0, CWeatherData());
    step.SetData(DT_LINEAR, 0.0, 1);
    linearOnly.AddTail(0, step, RUN_OUTWARD, DTB_LINEAR);
    const CReportSheet::Block partial = CReportSheet::MakeBlock(linearOnly, document);
    // A measured zero shows as "+0.00"; an unmeasured kind shows "---" in every column, so it
    // cannot be mistaken for a zero.
    EXPECT_EQ(partial.stats[DT_LINEAR][2], "+0.00");
    for (const std::string& cell : partial.stats[DT_PITCH])
        EXPECT_EQ(cell, "---");
}

// The axis with every step's air at 20.5 and one material sensor at 20.0 degrees, run at 50 % of
// the CMM's speed and 25 % of its acceleration.
CAxisData Recorded(CAxisData axis) {
    CWeatherData weather;
    weather.SetAirTemperature(20.5);
    weather.SetMatTemperature(0, 20.0);
    // Visits every run in both directions and rewrites each step's weather in place.
    for (int run = 0; run < kMaxNoOfRuns; ++run)
        for (int dir : {RUN_OUTWARD, RUN_RETURN})
            for (CAxisData::Position p = axis.GetHeadPosition(run, dir); !p.IsNull();) {
                // GetNext advances p, so the position is saved first; SetAt has to write the
                // changed step back where it was read, not one step further on.
                const CAxisData::Position here = p;
                CStepData step = axis.GetNext(run, p, dir);
                step.SetWeatherData(weather);
                axis.SetAt(run, here, step, dir, 0, 0, 0);
            }
    // These percentages come out in the block as "Velocity\t: 50 %" and "Acceleration\t: 25 %".
    axis.SetPerVel(50);
    axis.SetPerAccel(25);
    return axis;
}

TEST(ReportSheet, WhatARunDidNotRecordReadsAsNotRecorded) {
    COrvaneDoc document;
    struct Case {
        CAxisData axis;
        const char* air;
        const char* material;
        const char* velocity;
        const char* acceleration;
    };
    // The first axis never had weather or speeds set and must show "---" everywhere; the second,
    // from Recorded, shows the values with two decimals and percent signs.
    const Case cases[] = {
        {HysteresisAxis("without sensors, at the CMM's own speed"), "---", "---", "Velocity\t: ---",
         "Acceleration\t: ---"},
        {Recorded(HysteresisAxis("with sensors and speeds")), "20.50", "20.00", "Velocity\t: 50 %",
         "Acceleration\t: 25 %"},
    };
    for (const Case& c : cases) {
        const CReportSheet::Block b = CReportSheet::MakeBlock(c.axis, document);
        // For every kind of data, columns 0 and 1 hold the air and material temperatures of the
        // runs.
        for (int t = 0; t < kNoOfDataTypes; ++t) {
            EXPECT_EQ(b.stats[size_t(t)][0], c.air) << b.name << ", kind " << t;
            EXPECT_EQ(b.stats[size_t(t)][1], c.material) << b.name << ", kind " << t;
        }
        EXPECT_EQ(b.setup[2], c.velocity) << b.name;
        EXPECT_EQ(b.setup[3], c.acceleration) << b.name;
    }
}

TEST(ReportSheet, AFigureThatRoundsToZeroHasNoMinusSign) {
    // One run whose last outward value lies a thousandth of a nanometre low, so a slope a millionth
    // of a um/m below zero, and a negative software limit a micrometre below zero.
    const std::vector<double> zero(5, 0.0);
    CAxisData axis = axis_fixture::Axis({{kPositions, {0.0, 0.0, 0.0, 0.0, -1e-9}, zero}}, 400.0, "X");
    // The limit must be accepted, or the zero check would test nothing. Pulled in by 0.1 mm,
    // -0.101 becomes -0.001 mm, which rounds to 0.00 and has to be shown without a minus.
    ASSERT_TRUE(axis.SetLimits(400.0, -0.101)); // the record pulls it in by 0.1 mm
    const CReportSheet::Block b = CReportSheet::MakeBlock(axis, COrvaneDoc());
    // Column 4 holds the slope, a millionth of a um/m below zero, which rounds to "+0.00" rather
    // than "-0.00".
    EXPECT_EQ(b.stats[DT_LINEAR][4], "+0.00");
    EXPECT_EQ(b.values[0], ": 0.00 mm");
}

TEST(ReportSheet, BlocksFollowTheHeaderAndMoveToFurtherPages) {
    // page * 10000 + top packs page and offset into one number, so a single vector compare checks
    // both.
    std::vector<int> tops;
    for (const CReportSheet::Place& p : CReportSheet::Places(3, 1050))
        tops.push_back(p.page * 10000 + p.top);
    // The first block starts at 180, below the header, and each next one sits 287 lower: 180, 467,
    // 754.
    EXPECT_EQ(tops, (std::vector<int>{180, 467, 754}));

    // Seven blocks on pages of 10.5 inches: three on the first, three on the next, one after.
    std::vector<int> pages;
    for (const CReportSheet::Place& p : CReportSheet::Places(7, 1050))
        pages.push_back(p.page * 10000 + p.top);
    // A fourth block at 754 + 287 = 1041 plus a block height of 272 would pass 1050, so it opens
    // page 1 at top 0, which has no header. Page 1 then holds 0, 287 and 574, and the seventh
    // block moves on to page 2.
    EXPECT_EQ(pages, (std::vector<int>{180, 467, 754, 10000, 10287, 10574, 20000}));
    // On screen every block stays on the sheet, which grows past the letter page.
    for (const CReportSheet::Place& p : CReportSheet::Places(7, 0))
        EXPECT_EQ(p.page, 0);
    // The sheet keeps at least the page height: by the same sum, three blocks need 10 + 180 + 2 *
    // 287 + 272 + 10 = 1046, under 1056, while seven need 2194.
    EXPECT_EQ(CReportSheet::SheetHeight(3, 1056), 1056);
    EXPECT_EQ(CReportSheet::SheetHeight(7, 1056), 10 + 180 + 6 * 287 + 272 + 10);
}

class ReportView : public ::testing::Test {
protected:
    // Each test gets a fresh default folder, so direct prints write their PDFs into it.
    void SetUp() override { host.AppData().SetDefFilePath(testing_support::MakeTempFolder("report")); }
    std::string PrintedFile() const {
        const std::string prefix = "The report was printed to ";
        const std::string status = host.StatusText();
        // An empty result means the status does not name a file; tests assert on this and show the
        // status when it fails.
        return status.rfind(prefix, 0) == 0 ? status.substr(prefix.size()) : std::string();
    }
    COrvaneDoc document;
    CStandaloneViewHost host;
};

TEST_F(ReportView, PrintDirectWritesOnePortraitPageForThreeAxes) {
    Fill(document, 3);
    // The host starts in orientation 2, so reading 1 afterwards shows that the print itself
    // switched it and the host kept the change.
    host.SetPaperOrientation(2);
    COrvaneView view(document, host);
    ASSERT_TRUE(view.OnCommand(cmd::kPrintReportDirect));
    EXPECT_EQ(host.PaperOrientation(), 1);
    const std::string pdf = PrintedFile();
    ASSERT_FALSE(pdf.empty()) << host.StatusText();
    EXPECT_TRUE(pdf_probe::Portrait(pdf));
    const std::string text = pdf_probe::Text(pdf);
    // Three blocks fit on one page, as Places(3, 1050) lays them out.
    EXPECT_EQ(pdf_probe::Pages(text), 1);
    for (const char* s : {"CMM Calibration Report", "Axis 1", "Axis 3", "-1.23 (3)"})
        EXPECT_NE(text.find(s), std::string::npos) << s;
}

TEST_F(ReportView, TheWholeSheetIsSetInTheFaceOfItsTables) {
    Fill(document, 1);
    COrvaneView view(document, host);
    ASSERT_TRUE(view.OnCommand(cmd::kPrintReportDirect));
    const std::vector<std::string> fonts = pdf_probe::Fonts(PrintedFile());
    ASSERT_FALSE(fonts.empty());
    // The face the tables' "Calibri" resolves to here, as the PDF names it.
    const std::string face = QFontInfo(QFont("Calibri")).family().remove(' ').toStdString();
    for (const std::string& font : fonts)
        EXPECT_EQ(font.rfind(face, 0), 0u) << font << " is not " << face;
}

TEST_F(ReportView, SevenAxisBlocksAllReachThePrintedPages) {
    Fill(document, 7);
    COrvaneView view(document, host);
    ASSERT_TRUE(view.OnCommand(cmd::kFilePrint));
    const std::string text = pdf_probe::Text(PrintedFile());
    // Seven blocks take three pages, matching Places(7, 1050).
    EXPECT_EQ(pdf_probe::Pages(text), 3);
    for (int i = 1; i <= 7; ++i)
        EXPECT_NE(text.find("Axis " + std::to_string(i)), std::string::npos) << i;
    // On screen the sheet grows to hold them.
    EXPECT_GT(view.PageHeight(), view.logicalDpiY() * 11 + 30);
}

TEST_F(ReportView, PreviewKeepsTheOrientationAndTheScrollPositionSurvivesASwitch) {
    Fill(document, 3);
    host.SetPaperOrientation(2);
    {
        COrvaneView view(document, host);
        // The preview window is closed as soon as it shows.
        QTimer::singleShot(0, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        ASSERT_TRUE(view.OnCommand(cmd::kFilePrintPreview));
        // Unlike the direct print, the preview leaves the host's orientation as it was.
        EXPECT_EQ(host.PaperOrientation(), 2);

        view.resize(600, 400);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.verticalScrollBar()->setValue(300);
        view.hide();
    }
    // Destroying the view stores its scroll in the document; a scroll down by 300 is kept with y
    // below zero.
    EXPECT_LT(document.GetReportScroll().y, 0);
    // A new view on the same document restores the stored offset, to within a pixel.
    COrvaneView again(document, host);
    again.resize(600, 400);
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    EXPECT_NEAR(again.verticalScrollBar()->value(), 300, 1);
}

// A host whose default printer is a queue of the test's own: its print spooler, "lp", is a fake
// program, so no print ever reaches the machine's print system.
class PrinterHost : public CStandaloneViewHost {
public:
    // A printer counts only once a test names one, before it builds the view.
    bool HasPrinter() const override { return !printer.empty(); }
    std::string DefaultPrinter() const override { return printer; }
    std::string printer;
};

class ReportPrint : public ::testing::Test {
protected:
    void SetUp() override {
        // The prompt has to be set before ScopedContext copies or binds the context. Members are
        // declared prompt, context, scope, so scope is destroyed first and never outlives the
        // context or prompt it uses.
        context.prompt = &prompt;
        scope = std::make_unique<fw::ScopedContext>(context);
        folder = testing_support::MakeTempFolder("report-print");
        host.AppData().SetDefFilePath(folder);
        document.SetTitle("Bridge 400");
        Fill(document, 1);
    }
    // Lists plain names. It is empty both when Prints was never made and when it holds nothing, so
    // "no file" holds either way.
    std::vector<std::string> FilesInPrints() const {
        std::vector<std::string> files;
        if (fw::Paths::Exists(folder + "/Prints"))
            for (const auto& entry : std::filesystem::directory_iterator(folder + "/Prints"))
                files.push_back(entry.path().filename().string());
        return files;
    }
    COrvaneDoc document;
    PrinterHost host;
    fw::ScriptedPrompt prompt;
    fw::AppContext context;
    std::unique_ptr<fw::ScopedContext> scope;
    testing_support::FakeProgramPath programs;
    std::string folder;
};

TEST_F(ReportPrint, AJobThePrintSystemRefusesIsToldWithItsCause) {
    host.printer = "Lab";
    // The fake spooler reads its input, exits with 1 and prints the refusal, as a print system
    // does when a queue rejects jobs.
    programs.InstallSaying("lp", testing_support::FakeProgramPath::kReadsInput, 1,
                           "lp: Error - Destination \"Lab\" is not accepting jobs.");
    COrvaneView view(document, host);
    ASSERT_TRUE(view.OnCommand(cmd::kFilePrint));
    // Input starting with "%PDF" shows the pages were handed to the spooler as a PDF.
    EXPECT_EQ(programs.Input("lp").rfind("%PDF", 0), 0u) << "the pages went to the spooler";
    // Args lists one argument per line: the destination printer, then the job title built from the
    // document title.
    EXPECT_THAT(programs.Args("lp"), ::testing::HasSubstr("-d\nLab\n-t\nBridge 400 - Report\n"));
    ASSERT_EQ(prompt.Texts().size(), 1u);
    // The prompt names the printer and quotes the spooler's output as the cause.
    EXPECT_EQ(prompt.Texts()[0], "The report could not be printed on \"Lab\": the print system refused the "
                                 "job: lp: Error - Destination \"Lab\" is not accepting jobs.");
    EXPECT_EQ(host.StatusText().find("printed"), std::string::npos) << host.StatusText();
}

TEST_F(ReportPrint, ThePreviewsPrintIsAJobUnderTheDocumentsAndViewsTitle) {
    host.printer = "Lab";
    programs.Install("lp", testing_support::FakeProgramPath::kReadsInput, 0);
    COrvaneView view(document, host);
    bool printed = false;
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        // A failed ASSERT here only returns from the lambda; the printed flag carries the result
        // out.
        ASSERT_NE(preview, nullptr);
        for (QAction* action : preview->findChildren<QAction*>())
            if (action->text() == "Print") {
                action->trigger();
                printed = true;
            }
        // A preview the print did not close goes here, so the test ends.
        if (QApplication::activeModalWidget() == preview)
            preview->reject();
    });
    ASSERT_TRUE(view.OnCommand(cmd::kFilePrintPreview));
    ASSERT_TRUE(printed);
    EXPECT_EQ(prompt.Texts(), std::vector<std::string>{});
    EXPECT_THAT(programs.Args("lp"), ::testing::HasSubstr("-t\nBridge 400 - Report\n"));
    EXPECT_EQ(programs.Input("lp").rfind("%PDF", 0), 0u);
}

TEST_F(ReportPrint, APdfThatCannotBeWrittenWholeIsToldAndLeavesNoFile) {
    ASSERT_TRUE(fw::Paths::MakeFolders(folder + "/Prints"));
    // The canonical path of Prints is what the fault is set on, while the expected message still
    // names the path built from folder.
    const std::string prints = std::filesystem::canonical(folder + "/Prints").string();
    COrvaneView view(document, host);
    testing_support::SystemCallFaults::FillFolder(prints);
    // The result is stored so the fault can be switched off before any ASSERT returns early and
    // leaves writes failing for later tests.
    const bool handled = view.OnCommand(cmd::kPrintReportDirect);
    testing_support::SystemCallFaults::FillFolder({});
    ASSERT_TRUE(handled);
    ASSERT_EQ(prompt.Texts().size(), 1u);
    EXPECT_EQ(prompt.Texts()[0], "The report could not be printed to \"" + folder +
                                     "/Prints/Bridge 400 - Report.pdf\": No space left on device");
    // A write that failed partway leaves no partial PDF behind.
    EXPECT_EQ(FilesInPrints(), std::vector<std::string>{});
    EXPECT_EQ(host.StatusText().find("printed"), std::string::npos) << host.StatusText();

    // With room again the same print is written whole.
    ASSERT_TRUE(view.OnCommand(cmd::kPrintReportDirect));
    // The file is named after the document title: "Bridge 400 - Report.pdf".
    EXPECT_EQ(FilesInPrints(), std::vector<std::string>{"Bridge 400 - Report.pdf"});
    EXPECT_EQ(pdf_probe::Pages(pdf_probe::Text(folder + "/Prints/Bridge 400 - Report.pdf")), 1);

    // A folder the operator may not write in (the superuser writes anywhere).
    if (geteuid() == 0)
        return;
    prompt.Clear();
    // Removes the PDF written just before, so an empty listing shows that nothing new was written.
    std::filesystem::remove_all(prints);
    ASSERT_TRUE(fw::Paths::MakeFolders(prints));
    ASSERT_EQ(chmod(prints.c_str(), 0555), 0);
    ASSERT_TRUE(view.OnCommand(cmd::kPrintReportDirect));
    // Write permission is restored before the checks, so the temporary folder can still be removed
    // when one fails.
    chmod(prints.c_str(), 0755);
    ASSERT_EQ(prompt.Texts().size(), 1u);
    EXPECT_EQ(prompt.Texts()[0], "The report could not be printed to \"" + folder +
                                     "/Prints/Bridge 400 - Report.pdf\": Permission denied");
    EXPECT_EQ(FilesInPrints(), std::vector<std::string>{});
}
