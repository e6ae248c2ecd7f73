/*
 * Tests CTransAsciiOrvane, which reads the text files that zir::File writes into calibration info,
 * a template and axes, writes tab-separated and CSV exports, and hands an export to a desktop
 * spreadsheet program. TranslatorFixture installs an application context whose prompt, message
 * sink, clock and data folder belong to the test, so every message box is recorded in prompt
 * instead of being shown. Import failures are compared whole against texts built by ImportError
 * and At. SpreadsheetExport adds a fresh home with a desktop entry and a default-application list
 * that register a shell script; the tests then read back the arguments, working folder and data
 * that the script records.
 */
#include "document/TransAsciiOrvane.h"

#include "app/AppData.h"
#include "document/OrvaneDoc.h"
#include "framework/core/AppContext.h"
#include "framework/core/ArchiveWriter.h"
#include "framework/core/Clock.h"
#include "framework/core/FileIO.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/MessageSink.h"
#include "framework/core/OwnFolder.h"
#include "framework/core/Paths.h"
#include "framework/core/ScriptedPrompt.h"
#include "tests/common/ScopedEnvVar.h"
#include "tests/common/TestHome.h"
#include "tests/document/RecordFixtures.h"
#include "tests/document/ZirFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

class CErrorMap {};

namespace {

// These are details that follow a refusal's place; they are compared whole, so spacing and line
// breaks inside them, such as the space after the line break in kNotSupported, must match exactly.
const std::string kNoData = "The file contains no data.";
const std::string kWrongFormat = "Incorrect file format.";
const std::string kNoParameter = "No parameter found in current line.";
const std::string kCorrupt = "The data file has been corrupted or improperly modified.";
const std::string kNotSupported =
    "The CMM type specified in the data file is not\n supported by this version of Orvane.";
// These are the field names of the style and deflection-axis header lines, as At quotes them.
const std::string kStyle = "Style (129 = Vertical,130 = Horizontal,136 = xRTM,144 = Vertical Moving Table)";
const std::string kDeflectionAxis = "Axis of deflection (4=None)";

// Builds the full text of a failed import: a fixed heading, the file's path and the detail,
// separated by blank lines.
std::string ImportError(const std::string& path, const std::string& detail) {
    return "Error: Importing ASCII data file\n\n" + path + "\n\n" + detail;
}

// A refusal's detail with its place in front.
std::string At(int line, const std::string& field, const std::string& detail) {
    // Line numbers count from 1, as the tests below compute them.
    return "Line " + std::to_string(line) + ", field \"" + field + "\": " + detail;
}

// The text with the first "from" in it made "to".
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    // Replaces only the first match; a missing match is reported by EXPECT_NE and the text comes
    // back unchanged, so the case then also fails on its own expectation.
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

void WriteText(const std::string& path, const std::string& text) {
    // Binary mode writes CRLF and LF endings exactly as given, and the temporary stream closes the
    // file at the end of the statement, before any import reads it.
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Returns the pieces between separators. A piece after the last separator is kept only if it is
// not empty, so text ending in a separator adds no empty piece, while two adjacent separators
// still yield an empty one. The row counts below rely on a final CRLF not adding a row.
std::vector<std::string> Split(const std::string& text, const std::string& sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(sep, start)) != std::string::npos; start = at + sep.size())
        parts.push_back(text.substr(start, at - start));
    if (start < text.size())
        parts.push_back(text.substr(start));
    return parts;
}

// Returns the document's serialized bytes; two equal images show that a refused import changed
// nothing that Serialize writes.
std::vector<uint8_t> Image(const COrvaneDoc& doc) {
    fw::ArchiveWriter ar;
    doc.Serialize(ar);
    return ar.TakeBytes();
}

// A translator test: a scripted prompt, settings whose data folder is a fresh folder, and a folder
// for the files.
class TranslatorFixture : public ::testing::Test {
protected:
    // The data folder is set before the context is installed. m_scope is declared last, so it is
    // destroyed first, and the context never outlives the prompt, sink, clock and application data
    // it points to.
    TranslatorFixture() {
        m_app.SetDefFilePath(m_dataFolder);
        fw::AppContext c;
        c.prompt = &prompt;
        c.mainWindow = &frame;
        c.appData = &m_app;
        c.clock = &clock;
        m_scope.emplace(c);
    }

    std::string Path(const std::string& name) const { return folder + "/" + name; }

    // Writes the file and imports it.
    bool Import(CTransAsciiOrvane& t, const std::string& text, const std::string& name = "zir.txt") {
        WriteText(Path(name), text);
        return t.ImportAsciiData(Path(name));
    }

    // A failed export puts the translator's error text into the test output; whatever ReadText
    // then finds is returned.
    std::string Export(CTransAsciiOrvane& t, const std::string& name = "out.txt") {
        EXPECT_TRUE(t.ExportAsciiData(Path(name))) << t.GetErrorText();
        return ReadText(Path(name));
    }

    // Returns the texts of all recorded prompts in call order; tests clear prompt first when only
    // one action's boxes count.
    std::vector<std::string> PromptTexts() const {
        std::vector<std::string> texts;
        for (const auto& call : prompt.Calls())
            texts.push_back(call.text);
        return texts;
    }

    // Each fixture instance gets its own folders, so files from one test never meet another's.
    std::string folder = testing_support::MakeTempFolder("zir");
    std::string m_dataFolder = testing_support::MakeTempFolder("data");
    CAppData m_app;
    fw::ScriptedPrompt prompt;
    fw::RecordingMessageSink frame;
    fw::FakeClock clock;
    std::optional<fw::ScopedContext> m_scope;
};

using ZirImport = TranslatorFixture;
using AsciiExport = TranslatorFixture;

// The template axis measuring that axis (the import lists them Y, X, Z, D).
const CAxisData& AxisOf(const CCmmCalibrationTemplate& t, size_t position) {
    return t.GetAxisList().at(position);
}

// Changes only X's start, stop and increment, Y's limits and run positions, the status lines and
// X's number of pairs, so every other expected value comes from zir::File's defaults.
TEST_F(ZirImport, HeaderFillsCalibrationInfoTemplateAndAxes) {
    zir::File f;
    f.axes[0].start = -480.0; // upward: offsets from the negative and to the positive end
    f.axes[0].stop = 470.0;
    f.axes[0].increment = -25.0;
    f.axes[1].negative = -300.0; // downward
    f.axes[1].positive = 700.0;
    f.axes[1].start = 690.0;
    f.axes[1].stop = -285.5;
    f.axes[0].status = {1, 1, 1, 2, 1, 1};
    f.axes[1].status = {1, 1, 1, 1, 1, 1};
    f.axes[2].status = {1, 0, 0, 0, 0, 0};
    f.axes[0].pairs.resize(10, zir::Pair{1.0, 1.0, 0, 0, 0, 0, 0}); // 5 outward steps: used in the map
    CTransAsciiOrvane t;
    ASSERT_TRUE(Import(t, f.Text())) << t.GetErrorText();

    const CCalInfo info = t.GetCalInfo();
    EXPECT_EQ(info.GetCmmSerialNo(), "SN4711");
    EXPECT_EQ(info.GetMachineTemplate(), "No Template (imported)");
    EXPECT_EQ(info.GetCalPersonel(), "No personnel specified (imported)");
    EXPECT_EQ(info.GetHumidity(), 50);
    // The date is compared in local time; tm_year counts from 1900 and tm_mon from 0, hence the
    // added 1900 and the month 5.
    const std::time_t date = std::time_t(info.GetCalDate());
    std::tm local{};
    localtime_r(&date, &local);
    EXPECT_EQ(std::vector<int>({local.tm_year + 1900, local.tm_mon, local.tm_mday, local.tm_hour,
                                local.tm_min, local.tm_sec}),
              std::vector<int>({1993, 5, 30, 21, 49, 8}));

    const CCmmCalibrationTemplate tmpl = t.GetCalTemplate();
    EXPECT_EQ(tmpl.GetComments(), "Imported data file");
    EXPECT_EQ(tmpl.GetDescription(), "");
    EXPECT_EQ(tmpl.GetVolCompModel(), 0);
    EXPECT_EQ(tmpl.GetTempCompModel(), 0);
    EXPECT_EQ(tmpl.GetCmmConst(0), 20.0);
    EXPECT_EQ(tmpl.GetCmmConst(1), 30.0);
    const COpticalOffsetData offsets = tmpl.GetOpticalOffsetData();
    EXPECT_EQ(offsets.GetAdapterDescription(), "ZIR Import");
    // Optical offsets lie flat at 12 * type + 3 * axis + component, for three types, four axes and
    // three components, filling slots 0 to 35; slot 36 lies past them and stays 0.
    for (int type = 0; type < 3; ++type)
        for (int a = 0; a < 4; ++a)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(offsets.GetOffsetData(12 * type + 3 * a + c), f.offsets[type][a][c])
                    << type << a << c;
    EXPECT_EQ(offsets.GetOffsetData(36), 0.0);

    ASSERT_EQ(tmpl.GetAxisList().size(), 3u);
    const CAxisData& y = AxisOf(tmpl, 0);
    const CAxisData& x = AxisOf(tmpl, 1);
    const CAxisData& z = AxisOf(tmpl, 2);
    EXPECT_EQ(y.GetAxisName(), "Y - Axis");
    EXPECT_EQ(x.GetAxisName(), "X - Axis");
    EXPECT_EQ(z.GetAxisName(), "Z - Axis");
    EXPECT_EQ(std::vector<int>({y.GetAOM(), x.GetAOM(), z.GetAOM()}), std::vector<int>({1, 0, 2}));
    // Every axis gets the same values; velocity 20 and acceleration 30 match the header lines of
    // those names.
    for (const CAxisData* a : {&x, &y, &z}) {
        EXPECT_EQ(a->GetAxisType(), AT_RIGID);
        EXPECT_EQ(a->GetReqNoOfRuns(), 1u);
        EXPECT_EQ(a->GetNoOfSamplesPerStep(), 5u);
        EXPECT_EQ(a->GetStabilityLinear(), 0.1);
        EXPECT_EQ(a->GetStabilityAngle(), 3.0);
        EXPECT_EQ(a->GetPerVel(), 20u);
        EXPECT_EQ(a->GetPerAccel(), 30u);
        EXPECT_EQ(a->UsesIncrementCorrection(), 0);
    }
    double pos, neg, tol;
    // X's limits are 500 and -500 with tolerance 10; its actual limits lie 0.1 inside at 499.9 and
    // -499.9 and are compared with a margin because that difference is not exact in binary.
    x.GetNominalLimits(pos, neg, tol);
    EXPECT_EQ(std::vector<double>({pos, neg, tol}), std::vector<double>({500.0, -500.0, 10.0}));
    x.GetLimits(pos, neg);
    EXPECT_NEAR(pos, 499.9, 1e-6);
    EXPECT_NEAR(neg, -499.9, 1e-6);
    // X's start -480 lies 20 above the negative limit -500, and its stop 470 lies 30 below the
    // positive 500. Y runs downward: its start 690 is 10 below the positive limit 700, and its
    // stop -285.5 is 14.5 above -300, kept as the whole number 14.
    EXPECT_EQ(std::vector<uint32_t>({x.GetStartOffset(), x.GetStopOffset()}),
              std::vector<uint32_t>({20, 30}));
    EXPECT_EQ(std::vector<uint32_t>({y.GetStartOffset(), y.GetStopOffset()}),
              std::vector<uint32_t>({10, 14}));
    // X's increment -25 is stored as the magnitude 25 with ADS_NEGATIVE, while Y keeps
    // ADS_POSITIVE.
    EXPECT_EQ(x.GetNominalIncrement(), 25.0);
    EXPECT_EQ(x.GetADS(), ADS_NEGATIVE);
    EXPECT_EQ(y.GetADS(), ADS_POSITIVE);
    EXPECT_EQ(std::vector<double>({x.GetScaleExpCoeff(), y.GetScaleExpCoeff(), z.GetScaleExpCoeff()}),
              std::vector<double>({1e-6, 2e-6, 3e-6}));
    EXPECT_EQ(std::vector<int>({x.GetRollMethod(), y.GetRollMethod(), z.GetRollMethod()}),
              std::vector<int>({RM_DIRECT, RM_FROM_STRAIGHTNESS, RM_UNSET}));
    // The pitch start position equals the fixture's start-position line, X = 10, Y = 20, Z = -30.
    const CCmmPos start = x.GetStartPos(DT_PITCH);
    EXPECT_EQ(std::vector<double>({start.x, start.y, start.z}), std::vector<double>({10.0, 20.0, -30.0}));

    // Run 0 requires its outward steps; only a run of at least five steps takes part in the map.
    const CRunStatus xs = x.GetRunStatus();
    const CRunStatus ys = y.GetRunStatus();
    // Ten pairs give five outward steps, enough for X's run 0 to be used in the map for every
    // type, while Y's shorter run stays out.
    EXPECT_EQ(x.GetCount(0, RUN_OUTWARD), 5);
    EXPECT_EQ(xs.GetStatus(0, DT_YAW), RUN_COMPLETE);
    for (int type = 0; type < kNoOfDataTypes; ++type) {
        EXPECT_EQ(xs.IsUsedInEM(0, type), 1) << type;
        EXPECT_EQ(ys.IsUsedInEM(0, type), 0) << type;
    }
}

// The pairs split in file order into an outward run and a return run: here the first three go out
// and the other four come back, and the export writes them back in the same order.
TEST_F(ZirImport, SevenPairsBecomeThreeOutwardAndFourReturnStepsInFileOrder) {
    zir::File f;
    f.axes[0].pairs = {{100.0, 99.998, 0.0001, -0.0002, 3e-6, 4e-6, -5e-6},
                       {200.0, 200.0, 0, 0, 0, 0, 0},
                       {300.0, 300.0, 0, 0, 0, 0, 0},
                       {400.0, 400.0, 0, 0, 0, 0, 0},
                       {300.0, 300.0, 0, 0, 0, 0, 0},
                       {200.0, 200.0, 0, 0, 0, 0, 0},
                       {100.0, 100.0, 0, 0, 0, 0, 0}};
    f.axes[1].pairs = {{-50.0, -50.0, 0.002, 0, 0, 0, 0}, {50.0, 50.0, 0, 0, 0, 0, 0}};
    CTransAsciiOrvane t;
    ASSERT_TRUE(Import(t, f.Text())) << t.GetErrorText();
    const CAxisData x = AxisOf(t.GetCalTemplate(), 1);
    EXPECT_EQ(x.GetCount(0, RUN_OUTWARD), 3);
    EXPECT_EQ(x.GetCount(0, RUN_RETURN), 4);
    // A straightness of the Y axis lies along X in the machine frame.
    const CStepData yStep = AxisOf(t.GetCalTemplate(), 0).GetHead(0, RUN_OUTWARD);
    EXPECT_EQ(yStep.GetError(SC_TX), 0.002);
    EXPECT_EQ(yStep.GetNominalY(), -50.0);
    EXPECT_EQ(yStep.GetNominalX(), 20.0); // the Y axis's linear start position
    EXPECT_EQ(yStep.GetNominalZ(), -60.0);

    // Finds the header row of X's run, whose leading fields are axis 0, type 0, run 0, three
    // outward steps and four return steps.
    const std::vector<std::string> lines = Split(Export(t), "\r\n");
    size_t header = 0;
    while (header < lines.size() && lines[header].rfind("0\t0\t0\t3\t4\t", 0) != 0)
        ++header;
    ASSERT_LT(header + 7, lines.size());
    // The linear error is nominal minus measured, 100 - 99.998 = 0.002. Lengths are written with 7
    // decimals and rotations with 10, and Y 20 and Z -30 come from X's start position.
    EXPECT_EQ(lines[header + 1], "100.000000\t20.000000\t-30.000000\t0.0020000\t0.0001000\t-0.0002000\t"
                                 "0.0000030000\t0.0000040000\t-0.0000050000");
    std::vector<std::string> nominals;
    for (size_t i = 1; i <= 7; ++i)
        nominals.push_back(lines[header + i].substr(0, lines[header + i].find('\t')));
    EXPECT_EQ(nominals, std::vector<std::string>({"100.000000", "200.000000", "300.000000", "400.000000",
                                                  "300.000000", "200.000000", "100.000000"}));
}

TEST_F(ZirImport, StyleDeflectionAxisAndRunTypeChooseTheModel) {
    struct Case {
        int style, deflection, runType;
        int model;         // -1: the import fails with `error`
        int stdDeflection; // the template's use flag afterwards
        size_t axes;
        std::string error;
    };
    const Case cases[] = {
        {129, 4, 0, 0, 1, 3, ""},
        {129, 1, 1, 1, 1, 4, ""},
        {129, 1, 0, 2, 0, 4, ""},
        {130, 0, 0, 3, 0, 4, ""},
        {130, 2, 1, 3, 0, 4, ""},
        {144, 4, 0, 6, 1, 3, ""},
        {129, 2, 0, -1, 0, 0, At(10, kDeflectionAxis, kCorrupt)},
        {130, 4, 0, -1, 0, 0, At(10, kDeflectionAxis, kCorrupt)},
        {144, 1, 0, -1, 0, 0, At(10, kDeflectionAxis, kCorrupt)},
        {136, 4, 0, -1, 0, 0, At(4, kStyle, kNotSupported)},
        {0, 4, 0, -1, 0, 0, At(4, kStyle, kNotSupported)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.style) + "/" + std::to_string(c.deflection) + "/" +
                     std::to_string(c.runType));
        zir::File f;
        f.style = c.style;
        f.deflectionAxis = c.deflection;
        f.runType = c.runType;
        CTransAsciiOrvane t;
        const bool ok = Import(t, f.Text());
        // A refused import leaves nothing to inspect, so only its text is checked.
        if (c.model < 0) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(t.GetErrorText(), ImportError(Path("zir.txt"), c.error));
            continue;
        }
        ASSERT_TRUE(ok) << t.GetErrorText();
        const CCmmCalibrationTemplate tmpl = t.GetCalTemplate();
        EXPECT_EQ(tmpl.GetVolCompModel(), c.model);
        EXPECT_EQ(tmpl.GetTempCompModel(), 0);
        EXPECT_EQ(tmpl.IsStdDeflectionUsed(), c.stdDeflection);
        EXPECT_EQ(tmpl.GetAxisList().size(), c.axes);
    }
}

// ImportIntoDocument reports success in one information box and fills the document's axes from the
// file.
TEST_F(ZirImport, DocumentTakesTheImportWithTheDefaultMeasurementOrder) {
    COrvaneDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    zir::File f;
    WriteText(Path("zir.txt"), f.Text());
    ASSERT_TRUE(CTransAsciiOrvane::ImportIntoDocument(doc, Path("zir.txt")));

    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_EQ(prompt.Calls()[0].text, "ASCII Text File successfully imported.");
    EXPECT_EQ(prompt.Calls()[0].title, "ASCII File Import");
    EXPECT_EQ(prompt.Calls()[0].style, unsigned(fw::MB_ICONINFORMATION));

    ASSERT_EQ(doc.GetAxisCount(), 3);
    // Measurement indices run on across axes in blocks of six: the Y axis takes 0 to 5 in the
    // order linear, pitch, yaw, vertical, horizontal, roll, and the X axis starts at 6.
    const int order[kNoOfDataTypes] = {0, 4, 3, 5, 1, 2}; // linear, hor, ver, roll, pitch, yaw
    const char* const names[3] = {"Y - Axis", "X - Axis", "Z - Axis"};
    for (int i = 0; i < 3; ++i) {
        const CAxisData axis = doc.GetAxis(i);
        EXPECT_EQ(axis.GetAxisName(), names[i]);
        EXPECT_EQ(axis.GetId(), i + 1);
        EXPECT_EQ(axis.GetCount(0, RUN_OUTWARD), 2) << "runs are kept";
        for (int type = 0; type < kNoOfDataTypes; ++type)
            EXPECT_EQ(axis.GetMeasIndex(type), uint32_t(6 * i + order[type])) << names[i] << " " << type;
    }
    EXPECT_EQ(doc.GetFixCorrData().GetSerialNo(), "0000");
    EXPECT_EQ(doc.GetCalInfo().GetFileBaseName(), "SN4711");
    // The document is named after the serial number: inside the data folder, a folder and a .ovd
    // file both take the serial's name.
    EXPECT_EQ(doc.GetPathName(), m_dataFolder + "/SN4711/SN4711.ovd");
    EXPECT_EQ(doc.GetPromptForPath(), 0);
    EXPECT_EQ(doc.GetCalTemplate().GetVolCompModel(), 0);
}

// A document set up with one X axis is serialized before each refused import and compared
// afterwards: the bytes and path must be the same, and each attempt must show exactly one error
// box.
TEST_F(ZirImport, FailedImportLeavesTheDocumentAsItWas) {
    COrvaneDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CCmmCalibrationTemplate plan;
    plan.GetAxisList().push_back(fixtures::MeasuredAxis(AOM_X, AT_RIGID, "X - Axis", 2, 5));
    CCalInfo info;
    info.SetCmmSerialNo("");
    doc.Initialize(plan, info, false);
    const std::vector<uint8_t> before = Image(doc);
    const std::string pathBefore = doc.GetPathName();

    struct Case {
        int style, deflection;
        std::string error;
    };
    for (const Case& c :
         {Case{136, 4, At(4, kStyle, kNotSupported)}, Case{130, 4, At(10, kDeflectionAxis, kCorrupt)}}) {
        zir::File f;
        f.style = c.style;
        f.deflectionAxis = c.deflection;
        WriteText(Path("bad.txt"), f.Text());
        prompt.Clear();
        EXPECT_FALSE(CTransAsciiOrvane::ImportIntoDocument(doc, Path("bad.txt")));
        ASSERT_EQ(prompt.Calls().size(), 1u);
        EXPECT_EQ(prompt.Calls()[0].text, ImportError(Path("bad.txt"), c.error));
        EXPECT_EQ(prompt.Calls()[0].style, unsigned(fw::MB_ICONERROR));
        EXPECT_EQ(Image(doc), before);
        EXPECT_EQ(doc.GetPathName(), pathBefore);
    }
}

// For each flexing axis d, style 130 with deflection axis d adds a fourth axis, the deflection
// line, which measures along d.
TEST_F(ZirImport, DeflectionLineRunsAlongTheFlexingAxis) {
    for (int d = 0; d < 3; ++d) {
        SCOPED_TRACE(d);
        zir::File f;
        f.style = 130;
        f.deflectionAxis = d;
        f.wExpansion = 7e-6;
        f.axes[0].start = -480.0;
        f.axes[1].start = -470.0;
        f.axes[1].increment = -50.0;
        f.axes[2].negative = -800.0;
        f.axes[2].start = -760.0;
        f.axes[3].status = {1, 1, 1, 0, 0, 0};
        f.axes[3].hasRollStart = true;
        f.axes[3].rollX = 45.0;
        f.axes[3].rollY = 95.0;
        f.axes[1].hasRollStart = true;
        f.axes[1].rollX = 21.0;
        f.axes[1].rollY = 43.0;
        CTransAsciiOrvane t;
        ASSERT_TRUE(Import(t, f.Text())) << t.GetErrorText();
        const CCmmCalibrationTemplate tmpl = t.GetCalTemplate();
        ASSERT_EQ(tmpl.GetAxisList().size(), 4u);
        const size_t positionOf[3] = {1, 0, 2}; // the template lists Y, X, Z, D
        const CAxisData& flexing = AxisOf(tmpl, positionOf[d]);
        const CAxisData& line = AxisOf(tmpl, 3);
        EXPECT_EQ(flexing.GetAxisType(), AT_DEFLECTION);
        EXPECT_EQ(line.GetAxisType(), AT_DEFLECTION_LINE);
        EXPECT_EQ(line.GetAOM(), enAxisOfMeasurement(d));
        // The line copies its flexing axis's offsets, increment, direction and both kinds of
        // limits, while its scale coefficient comes from the file's W expansion coefficient, 7e-6.
        EXPECT_EQ(line.GetStartOffset(), flexing.GetStartOffset());
        EXPECT_EQ(line.GetStopOffset(), flexing.GetStopOffset());
        EXPECT_EQ(line.GetNominalIncrement(), flexing.GetNominalIncrement());
        EXPECT_EQ(line.GetADS(), flexing.GetADS());
        double fp, fn, ft, lp, ln, lt;
        flexing.GetNominalLimits(fp, fn, ft);
        line.GetNominalLimits(lp, ln, lt);
        EXPECT_EQ(std::vector<double>({lp, ln, lt}), std::vector<double>({fp, fn, ft}));
        flexing.GetLimits(fp, fn);
        line.GetLimits(lp, ln);
        EXPECT_EQ(std::vector<double>({lp, ln}), std::vector<double>({fp, fn}));
        EXPECT_EQ(line.GetScaleExpCoeff(), 7e-6);
        // Optical offset slot 39 holds a difference of the roll start fields of file axes 3 and 1:
        // the X pair, 45 - 21, when d is 1, and otherwise the Y pair, 95 - 43.
        EXPECT_EQ(tmpl.GetOpticalOffsetData().GetOffsetData(39), d == 1 ? 45.0 - 21.0 : 95.0 - 43.0);
        // Its steps lie on the line through its own linear start position.
        ASSERT_EQ(line.GetCount(0, RUN_OUTWARD), 2);
        const CStepData step = line.GetHead(0, RUN_OUTWARD);
        const double nominal[3] = {step.GetNominalX(), step.GetNominalY(), step.GetNominalZ()};
        const double fixed[3] = {40.0, 80.0, -120.0};
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(nominal[c], c == d ? -400.0 : fixed[c]) << c;
        EXPECT_NEAR(step.GetData(DT_LINEAR), 0.004, 1e-12);
        EXPECT_EQ(line.GetRunStatus().GetStatus(0, DT_LINEAR), RUN_COMPLETE);
    }
}

// With run type 1 and deflection axis 1, the file carries DATA_ lines of five coefficients each;
// the fixture writes k + 0.1 n, so DATA_PITCH (k = 3) reads 3.1 to 3.5.
TEST_F(ZirImport, KVernRunReadsStandardDeflections) {
    zir::File f;
    f.deflectionAxis = 1;
    f.runType = 1;
    CTransAsciiOrvane t;
    ASSERT_TRUE(Import(t, f.Text())) << t.GetErrorText();
    const CStdDeflection sd = t.GetCalTemplate().GetStdDeflection();
    // The file lists linear, vertical straightness, roll, pitch, yaw (k = 0..4).
    const int types[5] = {DT_LINEAR, DT_VER_STRAIGHTNESS, DT_ROLL, DT_PITCH, DT_YAW};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(sd.GetMaxOrder(types[k]), 5);
        EXPECT_EQ(sd.GetParameter(types[k], 0), 0.0);
        // Order 0 stays 0, and orders 1 to 5 hold the file's numbers; EXPECT_DOUBLE_EQ allows for
        // k + 0.1 * n not matching the parsed decimal bit for bit.
        for (int n = 1; n <= 5; ++n)
            EXPECT_DOUBLE_EQ(sd.GetParameter(types[k], n), k + 0.1 * n) << k << " " << n;
    }
    EXPECT_EQ(sd.GetMaxOrder(DT_HOR_STRAIGHTNESS), -1); // not in the file: no coefficients
    EXPECT_EQ(sd.GetParameter(DT_HOR_STRAIGHTNESS, 0), 0.0);
}

// Versions 2.600000 and 2.800000 import without a box, while 2.700000 is warned about first with
// an exclamation icon and still imported. prompt is cleared for each version, so front() belongs
// to this import.
TEST_F(ZirImport, UntestedVersionIsWarnedAboutAndImported) {
    const std::string warning =
        "You are about to import an version of a\nZIR data file that has not been tested.";
    for (const std::string version : {"2.600000", "2.800000", "2.700000"}) {
        SCOPED_TRACE(version);
        zir::File f;
        f.version = version;
        prompt.Clear();
        CTransAsciiOrvane t;
        EXPECT_TRUE(Import(t, f.Text())) << t.GetErrorText();
        const std::vector<std::string> texts = PromptTexts();
        const bool warned = !texts.empty() && texts.front() == warning;
        EXPECT_EQ(warned, version == "2.700000");
        if (warned) {
            EXPECT_EQ(prompt.Calls().front().style, unsigned(fw::MB_ICONEXCLAMATION));
        }
    }
}

// The expected value is the date a new CCalInfo gets, taken once before the imports. An unknown
// month, a missing time or day 45 each leave the imported info with that same value instead of a
// parsed date.
TEST_F(ZirImport, DateThatCannotBeReadKeepsTheMomentOfImport) {
    const int64_t now = CCalInfo().GetCalDate();
    for (const std::string date :
         {"Wed Foo 30 21:49:08 1993", "Wed Jun 30 1993", "Wed Jun 45 21:49:08 1993"}) {
        zir::File f;
        f.date = date;
        CTransAsciiOrvane t;
        ASSERT_TRUE(Import(t, f.Text())) << date;
        EXPECT_EQ(t.GetCalInfo().GetCalDate(), now) << date;
    }
}

// Each case edits the good file in one place and names the line and field that the refusal must
// report; the line numbers are those of zir::File's text.
TEST_F(ZirImport, DamagedFilesFailWithTheirMessage) {
    auto replace = [](std::string text, const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    const std::string good = zir::File().Text();
    zir::File kVern;
    kVern.runType = 1;
    kVern.deflectionAxis = 1;
    struct Case {
        const char* what;
        std::function<std::string()> text;
        std::string error;
    };
    // An empty file, a file cut short of its data and a file with no raw data section report
    // kNoData with no place in front.
    const Case cases[] = {
        {"empty file", [] { return std::string(); }, kNoData},
        {"header lines out of order",
         [&] {
             return replace(good, "Acceleration: 30\nVelocity: 20\n", "Velocity: 20\nAcceleration: 30\n");
         },
         At(6, "Acceleration", kWrongFormat)},
        {"a header value missing", [&] { return replace(good, "CMM Number: SN4711", "CMM Number:   \t"); },
         At(2, "CMM Number", kNoParameter)},
        {"the velocity without its value", [&] { return replace(good, "Velocity: 20", "Velocity:"); },
         At(7, "Velocity", kNoParameter)},
        {"start before the negative limit",
         [&] { return replace(good, "X Start Position: -490", "X Start Position: -510"); },
         At(17, "X Start Position", kCorrupt)},
        {"stop beyond the positive limit",
         [&] { return replace(good, "Y Stop Position: 490", "Y Stop Position: 501"); },
         At(21, "Y Stop Position", kCorrupt)},
        {"a start that is no number",
         [&] { return replace(good, "Z Start Position: -490.000000", "Z Start Position: nan"); },
         At(19, "Z Start Position", "\"nan\" is not a finite number.\nNothing was imported.")},
        {"a negative velocity", [&] { return replace(good, "Velocity: 20", "Velocity: -20"); },
         At(7, "Velocity", kCorrupt)},
        {"an increment of 0",
         [&] { return replace(good, "Y Increment size: 100.000000", "Y Increment size: -0.0"); },
         At(24, "Y Increment size",
            "\"-0.0\" is no increment: a run steps by an increment other than 0.\nNothing was imported.")},
        {"optics line without its tabs",
         [&] { return replace(good, "Y Axis:\t110.500000\t", "Y Axis:\t110.500000 "); },
         At(42, "Y Axis", kWrongFormat)},
        {"optics line whose first field is empty",
         [&] { return replace(good, "X Axis:\t0.500000\t", "X Axis:\t\t"); }, At(35, "X Axis", kWrongFormat)},
        {"status line without its tabs",
         [&] { return replace(good, "Z\t1\t1\t1\t2\t1\t1", "Z\t1 1\t1\t2\t1\t1"); },
         At(57, "Z status", kWrongFormat)},
        {"status line whose first field is empty",
         [&] { return replace(good, "X\t1\t1\t1\t2\t1\t1", "X\t\t1\t1\t2\t1\t1"); },
         At(55, "X status", kWrongFormat)},
        {"a start position without Y",
         [&] { return replace(good, "X = 10.000000  Y =", "X = 10.000000  y ="); },
         At(62, "start position Y", kWrongFormat)},
        {"an environment line without its end temperature",
         [&] { return replace(good, "End Temp. =", "End Temp ="); }, At(69, "End Temp.", kWrongFormat)},
        {"an unknown standard deflection", [&] { return replace(kVern.Text(), "DATA_ROLL", "DATA_ROL"); },
         At(35, "standard deflection data type", kWrongFormat)},
        {"a standard deflection with four numbers",
         [&] {
             // Four coefficients where five are read fails at the fifth, on the same line.
             return replace(kVern.Text(), "DATA_PITCH 3.1 3.2 3.3 3.4 3.5", "DATA_PITCH 3.1 3.2 3.3 3.4");
         },
         At(36, "DATA_PITCH coefficient 5", kWrongFormat)},
        {"a measured line of five numbers", [&] { return replace(good, " -0.000000000\n", "\n"); },
         At(78, "yaw", kWrongFormat)},
        {"measured data without its end", [&] { return good.substr(0, good.size() - 1); }, kNoData},
        {"no raw data section", [&] { return good.substr(0, good.find("Raw data for 1 axis")); }, kNoData},
    };
    // Every case fails with the same heading and path; only the detail differs.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTransAsciiOrvane t;
        EXPECT_FALSE(Import(t, c.text()));
        EXPECT_EQ(t.GetErrorText(), ImportError(Path("zir.txt"), c.error));
    }
    // A missing file fails with the system's text for ENOENT.
    CTransAsciiOrvane t;
    EXPECT_FALSE(t.ImportAsciiData(Path("none.txt")));
    EXPECT_EQ(t.GetErrorText(), ImportError(Path("none.txt"), std::strerror(ENOENT)));
}

// Each case turns one field into text that is no number, a number that overflows such as 1e400, or
// a decimal where a whole number is read.
TEST_F(ZirImport, AFieldThatIsNoFiniteNumberRefusesTheImportNamingTheLineAndTheField) {
    zir::File kVern;
    kVern.runType = 1;
    kVern.deflectionAxis = 1;
    const std::string good = zir::File().Text();
    struct Case {
        std::string text;
        std::string from, to; // the first "from" in the text becomes "to"
        std::string field, value;
    };
    const Case cases[] = {
        // The measured position of the first pair of the X axis.
        {good, "\n-400.001000 ", "\nabc ", "measured position", "abc"},
        {good, "\n-400.001000 ", "\nnan ", "measured position", "nan"},
        {good, "\n-400.001000 ", "\n1e400 ", "measured position", "1e400"},
        {good, "\n-400.0000\n", "\n-400.0000 mm\n", "nominal position", "-400.0000 mm"},
        {good, "X Negative Limit: -500.000000", "X Negative Limit: abc", "X Negative Limit", "abc"},
        {good, "Y Increment size: 100.000000", "Y Increment size: inf", "Y Increment size", "inf"},
        {good, "W Expansion Coefficient: 0", "W Expansion Coefficient: 0x", "W Expansion Coefficient", "0x"},
        {good, "X = 10.000000  Y =", "X = ten  Y =", "start position X", "ten"},
        {good, "Y Axis:\t110.500000\t", "Y Axis:\tNaN\t", "Y Axis X", "NaN"},
        {good, "Z\t1\t1\t1\t2\t1\t1", "Z\t1\t1\t1\tx\t1\t1", "Z Ro status", "x"},
        {good, "Acceleration: 30", "Acceleration: 30.5", "Acceleration", "30.5"},
        {kVern.Text(), "DATA_PITCH 3.1 3.2", "DATA_PITCH 3.1 three", "DATA_PITCH coefficient 2", "three"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        std::string text = c.text;
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        // The line of the field: the one the replaced text ends in.
        const size_t end = at + c.to.size() - (c.to.back() == '\n' ? 1 : 0);
        const int line = int(std::count(text.begin(), text.begin() + long(end), '\n')) + 1;
        CTransAsciiOrvane t;
        EXPECT_FALSE(Import(t, text));
        // Acceleration and the status digit are read as whole numbers, so 30.5 and x are reported
        // as not a whole number; every other field is reported as not a finite number.
        EXPECT_EQ(
            t.GetErrorText(),
            ImportError(Path("zir.txt"),
                        "Line " + std::to_string(line) + ", field \"" + c.field + "\": \"" + c.value +
                            "\" is not " +
                            (c.field == "Acceleration" || c.field == "Z Ro status" ? "a whole" : "a finite") +
                            " number.\nNothing was imported."));
    }

    // Through the document's command: nothing of the file reaches the document.
    COrvaneDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    const std::vector<uint8_t> before = Image(doc);
    std::string text = good;
    // The 13 characters are the newline, the 11 of -400.001000 and the space.
    text.replace(text.find("\n-400.001000 "), 13, "\nabc ");
    WriteText(Path("words.txt"), text);
    prompt.Clear();
    EXPECT_FALSE(CTransAsciiOrvane::ImportIntoDocument(doc, Path("words.txt")));
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_NE(prompt.Calls()[0].text.find("field \"measured position\": \"abc\""), std::string::npos);
    // Equal bytes before and after show that the refusal reached nothing in the document.
    EXPECT_EQ(Image(doc), before);
}

// A number the file holds that a template or a document cannot hold refuses the import naming its
// line and field, and the axis and the field it would have become.
TEST_F(ZirImport, AValueBeyondTheRangesOfTemplatesAndDocumentsRefusesTheImport) {
    const std::string good = zir::File().Text();
    // The Vertical Straightness start position of the X axis, the third line after line 59.
    const std::string vertical = "X = 10.000000  Y = 20.000000  Z = -30.000000\n";
    const size_t verticalAt = [&] {
        size_t at = good.find("CMM Start positions:");
        for (int i = 0; i < 3; ++i)
            at = good.find(vertical, at + 1);
        return at;
    }();
    ASSERT_NE(verticalAt, std::string::npos);
    // This is the same count used by the other cases: the newlines before the match, plus one.
    const int verticalLine = int(std::count(good.begin(), good.begin() + long(verticalAt), '\n')) + 1;
    // 1000 mm less 0.1 mm at either end, less the offsets of 10 mm the start and stop positions leave.
    const std::string steps =
        "an axis takes at most 100000 steps each way of a run, so its travel of 979.8 mm "
        "between the offsets needs an increment of at least 0.009798 mm";
    // 979.8 / 100000 = 0.009798, the smallest increment that keeps each way of a run within 100000
    // steps.
    const struct {
        const char* what;
        std::function<std::string()> text;
        std::string error;
    } cases[] = {
        {"a vertical straightness start position beyond any machine",
         [&] {
             std::string text = good;
             // Only Y is out of range, at 2000000, beyond 100000 mm; the line's format stays
             // valid.
             text.replace(verticalAt, vertical.size(), "X = 10.000000  Y = 2000000  Z = -30.000000\n");
             return text;
         },
         At(verticalLine, "start position Y",
            "The Vertical Straightness Start Position Y of the X - Axis is 2000000; a machine position lies "
            "within -100000 to 100000 mm.\nNothing was imported.")},
        {"a negative limit beyond any machine",
         [&] { return Replaced(good, "X Negative Limit: -500.000000", "X Negative Limit: -1e300"); },
         At(11, "X Negative Limit",
            "The Negative Limit of the X - Axis is -1e+300; a travel limit lies within -100000 to 100000 "
            "mm.\nNothing was imported.")},
        {"an increment no run can count the steps of",
         [&] { return Replaced(good, "X Increment size: 100.000000", "X Increment size: 1e-300"); },
         At(23, "X Increment size",
            "The Nominal Increment of the X - Axis is 1e-300; " + steps + ".\nNothing was imported.")},
        {"an increment beyond what the editor takes",
         [&] { return Replaced(good, "Z Increment size: 100.000000", "Z Increment size: -1000.5"); },
         At(25, "Z Increment size",
            "The Nominal Increment of the Z - Axis is 1000.5; the template editor takes -1000 to "
            "1000.\nNothing "
            "was imported.")},
        {"a measured axis whose limits leave it no travel",
         [&] {
             // With all four Z values at 0 the axis has no travel: the actual limits lie 0.1
             // inside, so positive becomes 0 - 0.1 and negative 0.1, both computed from the float
             // 0.1 and shown with %.10g.
             return Replaced(
                 Replaced(Replaced(Replaced(good, "Z Negative Limit: -500.000000", "Z Negative Limit: 0"),
                                   "Z Positive Limit: 500.000000", "Z Positive Limit: 0"),
                          "Z Start Position: -490.000000", "Z Start Position: 0"),
                 "Z Stop Position: 490.000000", "Z Stop Position: 0");
         },
         At(16, "Z Positive Limit",
            fw::Format(
                "The Actual Positive Limit of the Z - Axis is %.10g; an axis that holds runs has it above "
                "its Actual Negative Limit of %.10g mm.\nNothing was imported.",
                0.0 - double(0.1f), double(0.1f)))},
    };
    // The refused increment -1000.5 is named as its magnitude, 1000.5, in its case's text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CTransAsciiOrvane t;
        EXPECT_FALSE(Import(t, c.text()));
        EXPECT_EQ(t.GetErrorText(), ImportError(Path("zir.txt"), c.error));
    }
}

TEST_F(ZirImport, OnlyARegularFileWithinTheBoundOfItsFilesIsRead) {
    // A FIFO without a writer would block a plain open for ever; a device would never end.
    ASSERT_EQ(mkfifo(Path("pipe.txt").c_str(), 0600), 0);
    // A FIFO and a character device are both refused by their type, before anything is read from
    // them.
    for (const std::string& path : {Path("pipe.txt"), std::string("/dev/zero")}) {
        CTransAsciiOrvane t;
        EXPECT_FALSE(t.ImportAsciiData(path));
        EXPECT_EQ(t.GetErrorText(), ImportError(path, "It is not a regular file."));
    }
    // Far larger than any ZIR file: refused before it is read (a sparse file takes no disk).
    WriteText(Path("huge.txt"), zir::File().Text());
    // (16 << 20) + 1 is 16777217 bytes, one byte over 16 MiB, so the size check alone refuses the
    // file.
    ASSERT_EQ(truncate(Path("huge.txt").c_str(), (off_t(16) << 20) + 1), 0);
    CTransAsciiOrvane t;
    EXPECT_FALSE(t.ImportAsciiData(Path("huge.txt")));
    EXPECT_EQ(t.GetErrorText(), ImportError(Path("huge.txt"), "The file is larger than 16 MB."));
}

// Serial numbers containing a slash, .. and a backslash are kept as they are in the record, but
// the file base name and the path use SafeComponent's form, and the document saves there.
TEST_F(ZirImport, ASerialNumberWithASlashNamesASafeFileAndTheDocumentCanBeSaved) {
    COrvaneDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    for (const char* serial : {"12/345", "../up", "a\\b"}) {
        SCOPED_TRACE(serial);
        zir::File f;
        f.serial = serial;
        WriteText(Path("zir.txt"), f.Text());
        ASSERT_TRUE(CTransAsciiOrvane::ImportIntoDocument(doc, Path("zir.txt")));
        const std::string safe = fw::Paths::SafeComponent(serial);
        EXPECT_TRUE(fw::Paths::IsSafeComponent(safe));
        EXPECT_EQ(doc.GetCalInfo().GetCmmSerialNo(), serial) << "the record keeps the serial number";
        EXPECT_EQ(doc.GetCalInfo().GetFileBaseName(), safe);
        EXPECT_EQ(doc.GetPathName(), m_dataFolder + "/" + safe + "/" + safe + ".ovd");
        prompt.Clear();
        EXPECT_TRUE(doc.OnFileSave());
        EXPECT_TRUE(fw::Paths::Exists(doc.GetPathName()));
        doc.SetModifiedFlag(false);
    }
    // The backslash in the last serial number has become an underscore.
    EXPECT_EQ(doc.GetCalInfo().GetFileBaseName(), "a_b");
}

// Every proper prefix of each of the three files, from empty up to all but the last line, must
// fail with kNoData or with a placed detail from the four known ones; the whole file must then
// import.
TEST_F(ZirImport, FileCutAtAnyLineFailsWithAMessage) {
    zir::File vertical;
    zir::File horizontal;
    horizontal.style = 130;
    horizontal.deflectionAxis = 0;
    horizontal.axes[3].status = {1, 0, 0, 0, 0, 0};
    zir::File kVern;
    kVern.deflectionAxis = 1;
    kVern.runType = 1;
    const std::string placedDetails[] = {kWrongFormat, kNoParameter, kCorrupt, kNotSupported};
    const std::string head = ImportError(Path("zir.txt"), "");
    // The end of the file is where it was cut; any other refusal names its line and field first.
    const std::regex placed("Line [0-9]+, field \"[^\"]+\": ([\\s\\S]*)");
    for (const zir::File* f : {&vertical, &horizontal, &kVern}) {
        // Split drops the empty piece after the final newline, so after the loop prefix is again
        // the whole text.
        const std::vector<std::string> lines = Split(f->Text(), "\n");
        std::string prefix;
        for (size_t k = 0; k < lines.size(); ++k) {
            CTransAsciiOrvane t;
            ASSERT_FALSE(Import(t, prefix)) << "cut after " << k << " lines";
            const std::string& error = t.GetErrorText();
            ASSERT_EQ(error.rfind(head, 0), 0u) << error;
            const std::string detail = error.substr(head.size());
            std::smatch place;
            EXPECT_TRUE(detail == kNoData ||
                        (std::regex_match(detail, place, placed) &&
                         std::count(std::begin(placedDetails), std::end(placedDetails), place[1].str()) == 1))
                << k << ": " << error;
            prefix += lines[k] + "\n";
        }
        CTransAsciiOrvane t;
        EXPECT_TRUE(Import(t, prefix)) << t.GetErrorText();
    }
}

// An LF file and its CRLF twin must give identical exports and serial numbers.
TEST_F(ZirImport, CrLfAndLfFilesImportAlike) {
    zir::File lf;
    lf.style = 130;
    lf.deflectionAxis = 2;
    lf.axes[3].status = {1, 1, 1, 1, 1, 1};
    zir::File crlf = lf;
    crlf.eol = "\r\n";
    CTransAsciiOrvane a, b;
    ASSERT_TRUE(Import(a, lf.Text(), "lf.txt")) << a.GetErrorText();
    ASSERT_TRUE(Import(b, crlf.Text(), "crlf.txt")) << b.GetErrorText();
    const std::string exported = Export(a, "a.txt");
    EXPECT_EQ(Export(b, "b.txt"), exported);
    // Four axes, each with one header row and four step rows; the final CRLF adds no piece.
    EXPECT_EQ(Split(exported, "\r\n").size(), 4u * (1 + 4));
    EXPECT_EQ(a.GetCalInfo().GetCmmSerialNo(), b.GetCalInfo().GetCmmSerialNo());
}

// Builds two axes by hand: X with run 0 out and back, run 1 with only a return step and run 2 with
// only an outward step, and Z with one outward step in run 3.
TEST_F(AsciiExport, WritesEveryRunWithOutwardStepsHeadToTailThenReturnTailToHead) {
    CAxisData x(AT_RIGID, "X - Axis");
    x.SetAOM(AOM_X);
    x.SetNominalLimits(500.0, -500.0, 2.0);
    x.SetLimits(500.0, -500.0);
    x.SetNominalIncrement(-25.0);
    x.SetScaleExpCoeff(2e-5);
    const CWeatherData w;
    auto step = [&w](double nominal, double e) {
        return CStepData(AOM_X, nominal, 1.5, -2.25, e, 2 * e, 3 * e, 1e-7, -2e-7, 3.5e-9, w);
    };
    x.AddTail(0, step(0.0, 0.001), RUN_OUTWARD, DTB_ALL);
    x.AddTail(0, step(-25.0, 0.002), RUN_OUTWARD, DTB_ALL);
    x.AddHead(0, step(-25.0, 0.003), RUN_RETURN, DTB_ALL); // the return run prepends
    x.AddHead(0, step(0.0, 0.004), RUN_RETURN, DTB_ALL);
    x.AddHead(1, step(0.0, 0.005), RUN_RETURN, DTB_ALL); // run 1: no outward steps, not written
    x.AddTail(2, step(10.0, -0.0001234567), RUN_OUTWARD, DTB_ALL);
    CAxisData z(AT_DEFLECTION, "Z - Axis");
    z.SetAOM(AOM_Z);
    z.SetNominalIncrement(10.0);
    // Z's step sets only SC_TZ to 0.5, and the export writes it first because the columns follow
    // data types and Z's linear type is SC_TZ.
    z.AddTail(3, CStepData(AOM_Z, 1.0, 2.0, 3.0, 0, 0, 0.5, 0, 0, 0, w), RUN_OUTWARD, DTB_ALL);
    CCmmCalibrationTemplate tmpl;
    tmpl.GetAxisList() = {x, z};
    CTransAsciiOrvane t;
    t.SetCalTemplate(tmpl);

    // Each written run starts with a header of axis, axis type, run, outward count, return count,
    // increment, actual limits and scale coefficient; X's actual limits show as 499.9 and -499.9.
    // Run 1 is skipped because it has no outward steps, and the return steps appear as -25 and
    // then 0. In run 2, -0.0001234567 times 1, 2 and 3 rounds to -0.0001235, -0.0002469 and
    // -0.0003704.
    EXPECT_EQ(
        Export(t),
        "0\t0\t0\t2\t2\t-25.000000\t499.900000\t-499.900000\t0.000020\r\n"
        "0.000000\t1.500000\t-2.250000\t0.0010000\t0.0020000\t0.0030000\t0.0000001000\t-0.0000002000\t"
        "0.0000000035\r\n"
        "-25.000000\t1.500000\t-2.250000\t0.0020000\t0.0040000\t0.0060000\t0.0000001000\t-0.0000002000\t"
        "0.0000000035\r\n"
        "-25.000000\t1.500000\t-2.250000\t0.0030000\t0.0060000\t0.0090000\t0.0000001000\t-0.0000002000\t"
        "0.0000000035\r\n"
        "0.000000\t1.500000\t-2.250000\t0.0040000\t0.0080000\t0.0120000\t0.0000001000\t-0.0000002000\t"
        "0.0000000035\r\n"
        "0\t0\t2\t1\t0\t-25.000000\t499.900000\t-499.900000\t0.000020\r\n"
        "10.000000\t1.500000\t-2.250000\t-0.0001235\t-0.0002469\t-0.0003704\t0.0000001000\t-0.0000002000\t"
        "0.0000000035\r\n"
        "2\t1\t3\t1\t0\t10.000000\t0.000000\t0.000000\t0.000000\r\n"
        "1.000000\t2.000000\t3.000000\t0.5000000\t0.0000000\t0.0000000\t0.0000000000\t0.0000000000\t"
        "0.0000000000\r\n");
}

TEST_F(AsciiExport, ExistingFileIsReplacedOnlyWhenTheOperatorAgrees) {
    CCmmCalibrationTemplate tmpl;
    tmpl.GetAxisList().push_back(fixtures::MeasuredAxis(AOM_Y, AT_RIGID, "Y - Axis", 1, 2));
    const std::string exists =
        "A file with the same file name already exists.\nDo you want to overwrite the existing file?";
    const std::string readOnly =
        "The file could not be saved because there is an existing read-only file with the "
        "same name.\nPlease select a different file name.";
    // A plain file named blocker makes blocker/x.txt impossible to create, which fails with
    // ENOTDIR.
    WriteText(Path("blocker"), "x");
    struct Case {
        const char* what;
        std::string file;
        int mode; // of an existing file; 0: none
        int answer;
        bool written;
        std::string shown; // the one box shown; empty: none
    };
    const Case cases[] = {
        {"new file", "new.txt", 0, fw::IDOK, true, ""},
        {"existing, OK", "ok.txt", 0644, fw::IDOK, true, exists},
        {"existing, Cancel", "cancel.txt", 0644, fw::IDCANCEL, false, exists},
        {"read-only", "ro.txt", 0444, fw::IDOK, false, readOnly},
        {"below a file", "blocker/x.txt", 0, fw::IDOK, false, std::strerror(ENOTDIR)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Path(c.file);
        // An existing file gets the content old and the case's permissions before the export.
        if (c.mode) {
            WriteText(path, "old");
            chmod(path.c_str(), mode_t(c.mode));
        }
        prompt.Clear();
        prompt.QueueAnswer(c.answer);
        CTransAsciiOrvane t;
        t.SetCalTemplate(tmpl);
        // The queued answer replies to the overwrite question, if it is asked; the export reports
        // no error text even when it writes nothing.
        EXPECT_EQ(t.ExportAsciiData(path), c.written);
        EXPECT_EQ(t.GetErrorText(), "");
        const std::vector<std::string> texts = PromptTexts();
        EXPECT_EQ(texts, c.shown.empty() ? std::vector<std::string>() : std::vector<std::string>{c.shown});
        // An existing file still holds old exactly when nothing was written.
        if (c.mode) {
            EXPECT_EQ(ReadText(path) == "old", !c.written);
        }
        if (c.written) {
            // Written output starts with the Y axis's first header fields.
            EXPECT_EQ(ReadText(path).substr(0, 8), "1\t0\t0\t2\t");
        }
    }
}

// A path under a missing folder fails with one error box whose text starts with the export heading
// and the path.
TEST_F(AsciiExport, DocumentExportReportsAFailedWrite) {
    COrvaneDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CCmmCalibrationTemplate plan;
    plan.GetAxisList().push_back(fixtures::MeasuredAxis(AOM_X, AT_RIGID, "X - Axis", 1, 3));
    doc.Initialize(plan, CCalInfo(), false);
    const std::string path = Path("no folder/x.txt");
    prompt.Clear();
    EXPECT_FALSE(CTransAsciiOrvane::ExportDocument(doc, path));
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_EQ(prompt.Calls()[0].text.rfind("Error: Exporting ASCII data file\n\n" + path + "\n\n", 0), 0u)
        << prompt.Calls()[0].text;
    EXPECT_EQ(prompt.Calls()[0].style, unsigned(fw::MB_ICONERROR));

    // The document's axes are what is written, not the template's plan.
    prompt.Clear();
    ASSERT_TRUE(CTransAsciiOrvane::ExportDocument(doc, Path("doc.txt")));
    EXPECT_TRUE(prompt.Calls().empty());
    // One header row plus three steps out and three back for the single X run; the last CRLF adds
    // no row.
    EXPECT_EQ(Split(ReadText(Path("doc.txt")), "\r\n").size(), 1u + 3 + 3);
}

// The desktop's registration of a spreadsheet program for the workbook, made for one test.
class SpreadsheetExport : public TranslatorFixture {
protected:
    // Each instance gets a fresh home, so the desktop entry and default-application list written
    // by Register are the only registrations the export sees.
    SpreadsheetExport() {
        const std::string home = testing_support::FreshHome();
        m_desktop = home + "/.local/share/applications/sheet.desktop";
        m_mimeapps = home + "/.config/mimeapps.list";
        fw::Paths::MakeFolders(home + "/.local/share/applications");
        WriteText(workbook, "workbook");
        // The stand-in spreadsheet notes its arguments, its folder and the data file it was given.
        WriteText(m_script, "#!/bin/sh\n"
                            "out='" +
                                folder +
                                "'\n"
                                "printf '%s\\n' \"$@\" > \"$out/args.part\"\n"
                                "pwd > \"$out/cwd\"\n"
                                "for last; do :; done\n"
                                "cat \"$last\" > \"$out/data\"\n"
                                "mv \"$out/args.part\" \"$out/args\"\n");
        // The script writes args.part and renames it to args last, so once WaitForStart sees args,
        // the working folder and copied data are already written; its loop leaves the last
        // argument, the data file, in last.
        chmod(m_script.c_str(), 0755);
    }
    // Removing both files ends the registration together with the test.
    ~SpreadsheetExport() override {
        unlink(m_desktop.c_str());
        unlink(m_mimeapps.c_str());
    }

    // exec is the program line with its field code (%U or %f), and mimeType is the type the entry
    // is made the default for.
    void Register(const std::string& exec, const std::string& mimeType = "application/vnd.ms-excel") {
        WriteText(m_desktop, "[Desktop Entry]\nType=Application\nName=Sheet\nExec=" + exec + "\n");
        WriteText(m_mimeapps, "[Default Applications]\n" + mimeType + "=sheet.desktop\n");
    }
    // The export files left in the private folder.
    std::vector<std::string> ExportFiles() const {
        // Collects names beginning with Qtemp in the private folder, sorted so that two listings
        // compare equal whatever the directory order.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(fw::Paths::PrivateFolder()))
            if (entry.path().filename().string().rfind("Qtemp", 0) == 0)
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Builds a document with X (two runs of three steps) and Z (one run of two), plus any extra
    // axes given.
    void MakeDocument(const std::vector<CAxisData>& more = {}) {
        ASSERT_TRUE(doc.OnNewDocument());
        CCmmCalibrationTemplate plan;
        plan.GetAxisList().push_back(fixtures::MeasuredAxis(AOM_X, AT_RIGID, "X - Axis", 2, 3));
        plan.GetAxisList().push_back(fixtures::MeasuredAxis(AOM_Z, AT_RIGID, "Z - Axis", 1, 2));
        for (const CAxisData& axis : more)
            plan.GetAxisList().push_back(axis);
        doc.Initialize(plan, CCalInfo(), false);
    }

    // Waits for the stand-in to finish (it runs on its own; nothing is waited for by the export).
    bool WaitForStart() const {
        // Polls up to 1000 times at 10 ms, about 10 seconds, for args to appear.
        for (int i = 0; i < 1000; ++i) {
            if (fw::Paths::Exists(folder + "/args"))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    std::string workbook = Path("ExcelImport.xls");
    std::string m_script = Path("sheet.sh");
    std::string m_desktop;
    std::string m_mimeapps;
    COrvaneDoc doc;
};

// The program line's %U becomes two arguments after --calc: the workbook and then the data file.
TEST_F(SpreadsheetExport, StartsTheRegisteredProgramWithTheWorkbookAndACompleteDataFile) {
    MakeDocument();
    Register("\"" + m_script + "\" --calc %U");
    ASSERT_TRUE(CTransAsciiOrvane::ExportToSpreadsheet(doc, workbook))
        << (PromptTexts().empty() ? "" : PromptTexts()[0]);
    EXPECT_TRUE(prompt.Calls().empty());
    ASSERT_TRUE(WaitForStart());
    const std::vector<std::string> args = Split(ReadText(folder + "/args"), "\n");
    ASSERT_EQ(args.size(), 3u);
    EXPECT_EQ(args[0], "--calc");
    EXPECT_EQ(args[1], workbook);
    const std::string dataFile = args[2];
    // The data file is a new Qtemp-*.txt in the private folder, the program runs in the temp
    // folder, and its copy of the data equals a plain export of the document.
    EXPECT_EQ(dataFile.rfind(fw::Paths::PrivateFolder() + "/Qtemp-", 0), 0u) << dataFile;
    EXPECT_EQ(dataFile.substr(dataFile.size() - 4), ".txt");
    EXPECT_EQ(ReadText(folder + "/cwd"), fw::Paths::TempFolder() + "\n");

    ASSERT_TRUE(CTransAsciiOrvane::ExportDocument(doc, Path("plain.txt")));
    EXPECT_EQ(ReadText(folder + "/data"), ReadText(Path("plain.txt")));
    struct stat st;
    ASSERT_EQ(stat(dataFile.c_str(), &st), 0);
    // The data file carries no group or other permission bits.
    EXPECT_EQ(st.st_mode & 0077, 0u);

    // Every export has a file of its own.
    unlink((folder + "/args").c_str());
    // With args removed, a second export must start the program again with a different data file.
    ASSERT_TRUE(CTransAsciiOrvane::ExportToSpreadsheet(doc, workbook));
    ASSERT_TRUE(WaitForStart());
    EXPECT_NE(Split(ReadText(folder + "/args"), "\n").at(2), dataFile);
}

// Each case removes the default-application list before registering its program, so the nothing
// registered case finds no registration at all.
TEST_F(SpreadsheetExport, TellsWhyTheSpreadsheetDidNotStart) {
    MakeDocument();
    const std::string caption = "System Error Loading Application";
    struct Case {
        const char* what;
        std::string exec; // empty: nothing registered
        std::string book;
        std::string text;
        std::string title;
        unsigned icon;
    };
    const Case cases[] = {
        {"nothing registered", "", workbook, "Microsoft Excel is required for this command", "",
         fw::MB_ICONEXCLAMATION},
        {"program missing", folder + "/no-sheet %f", workbook, std::strerror(ENOENT), caption,
         fw::MB_ICONSTOP},
        {"no workbook, nothing registered for CSV", m_script + " %f", Path("none.xls"),
         "No program of the desktop opens CSV files (text/csv).\nChoose one, for example with \"xdg-mime "
         "default <program>.desktop text/csv\".",
         "", fw::MB_ICONEXCLAMATION},
    };
    const std::vector<std::string> before = ExportFiles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        unlink(m_mimeapps.c_str());
        if (!c.exec.empty())
            Register(c.exec);
        prompt.Clear();
        EXPECT_FALSE(CTransAsciiOrvane::ExportToSpreadsheet(doc, c.book));
        ASSERT_EQ(prompt.Calls().size(), 1u);
        EXPECT_EQ(prompt.Calls()[0].text, c.text);
        EXPECT_EQ(prompt.Calls()[0].title, c.title);
        // Only the icon bits of the style are compared.
        EXPECT_EQ(prompt.Calls()[0].style & fw::MB_ICONMASK, c.icon);
        EXPECT_EQ(ExportFiles(), before) << "a failed export leaves its file behind";
    }
    // No case reached the script, so args never appeared.
    EXPECT_FALSE(fw::Paths::Exists(folder + "/args"));
}

// With XDG_RUNTIME_DIR and XDG_CACHE_HOME pointing at test folders, a symbolic link where the
// program's own folder belongs must be refused with the kLinkFormat text naming the link.
TEST_F(SpreadsheetExport, ALinkAtTheProgramsOwnFoldersIsRefusedByNameAndNothingIsWrittenOrStarted) {
    MakeDocument();
    Register("\"" + m_script + "\" --calc %U");
    // The hand-over file's folder and the spreadsheet's working folder.
    const std::string runtime = testing_support::MakeTempFolder("runtime");
    const std::string cache = testing_support::MakeTempFolder("cache");
    for (const std::string& link : {runtime + "/Orvane", cache + "/Orvane"}) {
        SCOPED_TRACE(link);
        const testing_support::ScopedEnvVar runtimeDir("XDG_RUNTIME_DIR", runtime);
        const testing_support::ScopedEnvVar cacheHome("XDG_CACHE_HOME", cache);
        const std::string elsewhere = testing_support::MakeTempFolder("elsewhere");
        // The link points at an empty folder, which must still be empty afterwards.
        ASSERT_EQ(symlink(elsewhere.c_str(), link.c_str()), 0);
        prompt.Clear();
        EXPECT_FALSE(CTransAsciiOrvane::ExportToSpreadsheet(doc, workbook));
        ASSERT_EQ(prompt.Calls().size(), 1u);
        EXPECT_NE(prompt.Calls()[0].text.find(fw::Format(fw::OwnFolder::kLinkFormat, link.c_str())),
                  std::string::npos)
            << prompt.Calls()[0].text;
        EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
        // The link is removed before the next case, and the environment variables are restored
        // when their guards go out of scope at the end of the iteration.
        unlink(link.c_str());
    }
    EXPECT_FALSE(fw::Paths::Exists(folder + "/args")) << "the spreadsheet was not started";
    // No regular file anywhere under the runtime folder means the hand-over file was never
    // written.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(runtime))
        EXPECT_FALSE(entry.is_regular_file()) << entry.path() << ": no export file is written";
}

TEST_F(SpreadsheetExport, WithoutTheWorkbookTheDesktopsCsvProgramOpensACsvFile) {
    // A step that did not measure roll, pitch and yaw, on an axis whose name needs quoting.
    CAxisData partial = fixtures::PlannedAxis(AOM_Y, AT_RIGID, "Y, left");
    CStepData step;
    step.SetAOM(AOM_Y);
    step.SetNominal(0, 12.5, 0);
    // kNoValue marks the types that were not measured; their cells come out empty.
    const double values[kNoOfDataTypes] = {0.25, kNoValue, 1e-3, kNoValue, kNoValue, kNoValue};
    for (int type = 0; type < kNoOfDataTypes; ++type)
        step.SetData(type, values[type], 1);
    partial.AddTail(0, step, RUN_OUTWARD, DTB_ALL);
    MakeDocument({partial});
    // Only text/csv is registered and the workbook path does not exist, so the CSV route is taken.
    Register("\"" + m_script + "\" %f", "text/csv");
    // A name that is taken, by a link to a file outside, is passed over and the link left alone.
    const std::string outside = Path("outside.csv");
    WriteText(outside, "keep");
    // Qtemp-1.csv is already taken by a link to a file outside the folder.
    ASSERT_EQ(symlink(outside.c_str(), (fw::Paths::PrivateFolder() + "/Qtemp-1.csv").c_str()), 0);

    ASSERT_TRUE(CTransAsciiOrvane::ExportToSpreadsheet(doc, Path("none.xls")))
        << (PromptTexts().empty() ? "" : PromptTexts()[0]);
    EXPECT_TRUE(prompt.Calls().empty());
    ASSERT_TRUE(WaitForStart());
    // The next free name, Qtemp-2.csv, is used, and the outside file keeps its content.
    EXPECT_EQ(ReadText(folder + "/args"), fw::Paths::PrivateFolder() + "/Qtemp-2.csv\n");
    EXPECT_EQ(ReadText(outside), "keep");
    struct stat st;
    // lstat reports the entry itself, so mode 0600 shows a regular file with owner read and write
    // only, not a link.
    ASSERT_EQ(lstat((fw::Paths::PrivateFolder() + "/Qtemp-2.csv").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const std::vector<std::string> rows = Split(ReadText(folder + "/data"), "\r\n");
    // The header, X: 2 runs of 3 steps out and back, Z: 1 run of 2 out and back, the Y step.
    ASSERT_EQ(rows.size(), 1u + 12 + 4 + 1);
    EXPECT_EQ(rows[0],
              "Axis,Axis Type,Run,Direction,Nominal X (mm),Nominal Y (mm),Nominal Z (mm),Linear (mm),"
              "Horizontal Straightness (mm),Vertical Straightness (mm),Roll (rad or mm),Pitch (rad),"
              "Yaw (rad)");
    // Each row gives the axis name, axis type, run counted from 1 and direction, then the values,
    // with 7 decimals for lengths and 10 for rotations.
    EXPECT_EQ(rows[1], "X - Axis,0,1,Outward,-500.000000,0.000000,0.000000,0.0000010,-0.0000010,0.0000020,"
                       "0.0000003333,0.0000001429,-0.0000001111");
    EXPECT_EQ(rows[4].substr(0, 30), "X - Axis,0,1,Return,-500.00000");
    EXPECT_EQ(rows[7].substr(0, 20), "X - Axis,0,2,Outward");
    EXPECT_EQ(rows[13].substr(0, 20), "Z - Axis,0,1,Outward");
    // The name containing a comma is quoted, and the unmeasured horizontal straightness, roll,
    // pitch and yaw are empty fields.
    EXPECT_EQ(rows[17], "\"Y, left\",0,1,Outward,0.000000,12.500000,0.000000,0.2500000,,0.0010000,,,");
}

} // namespace
