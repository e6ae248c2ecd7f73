/*
 * Tests CVolCompTNK, which writes an error map to a text file of CRLF lines and loads it back.
 * ScriptedMap is a CErrorMap whose computation stores predictable values per slot and element,
 * plus an optional planted value, so expected file text can be built with Value and ValueLines.
 * The VolCompWriter fixture routes prompts to a scripted prompt and events to a captured log
 * through a scoped context, and writes with a new writer per call into a fresh temporary folder.
 * The tests compare both file layouts byte for byte and check that a modified map is computed
 * first. They also cover the existing-file checks with their questions and traces, refusals of bad
 * targets, non-finite or out-of-range values and line breaks in the serial number, reading back,
 * and map ownership.
 */
#include "errormap/ErrorMap.h"
#include "errormap/VolCompTNK.h"
#include "framework/core/EventLog.h"
#include "framework/core/FileIO.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "tests/common/TestHome.h"
#include "tests/errormap/ErrorMapFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <tuple>
#include <vector>

using namespace errormap_test;

namespace {

// Expected prompt texts are compared whole, so any change to the writer's wording must be repeated
// here.
const std::string kReadOnlyText =
    "The file could not be saved because there\nis an existing read-only file with "
    "the same name.\nPlease select a different file name.";
const std::string kOverwriteText =
    "A file with the same filename exists already.\nDo you want to overwrite this "
    "file?";
const std::string kNoMapText =
    "The error map could not be created because the\nerrormap object has not been initialized.";

// A map whose computation stores known values: element i of slot s is s / 1000 + i / 1000000,
// negative for odd i, so every digit the file writes is visible.
class ScriptedMap : public CErrorMap {
public:
    // Seven lines with distinct starts and increments let each header field of the file be told
    // apart; the Y1 start of -0.000001 in x shows that six decimals are kept.
    ScriptedMap(int machineType, int n) : m_type(machineType), m_n(n) {
        SetLine(AXIS_X, AOM_X, CCmmPos(-150.25, 20.5, -600.125), 25.0);
        SetLine(AXIS_Y, AOM_Y, CCmmPos(0, -30.75, 0), -30.0);
        SetLine(AXIS_Z, AOM_Z, CCmmPos(0, 0, 12.5), 12.5);
        SetLine(AXIS_X1, AOM_X, CCmmPos(-150.25, 101.5, 0), 25.0);
        SetLine(AXIS_X2, AOM_X, CCmmPos(-150.25, -99.25, 0), 25.0);
        SetLine(AXIS_Y1, AOM_Y, CCmmPos(-0.000001, 0, 0), -30.0);
        SetLine(AXIS_Y2, AOM_Y, CCmmPos(7.0, 0, 0), -30.0);
    }

    // Example: Value(2, 3) = -(0.002 + 0.000003) = -0.002003. The slot sits in the thousandths and
    // the index in the millionths, so %.12f shows both.
    static double Value(int slot, int i) { return (i % 2 ? -1.0 : 1.0) * (slot / 1000.0 + i / 1000000.0); }

    // Counts its calls, sets the machine type, then sizes and fills every slot. It clears the
    // modified flag and sets the calculated one, so the writer sees a current map.
    int ComputeErrorMap(std::string& message) override {
        ++computed;
        m_machineType = m_type;
        const bool columnXY = m_type == 272;
        // Type 272 gets no D values and instead four extra line slots of 6 * n values each. Other
        // types pass 5, matching the five D values per point in the bridge file.
        InitResults(m_n, {AXIS_X, AXIS_Y, AXIS_Z}, columnXY ? 0 : 5);
        if (columnXY)
            for (enAxis slot : {AXIS_X1, AXIS_X2, AXIS_Y1, AXIS_Y2})
                Result(slot).resize(size_t(6 * m_n));
        for (int slot = 0; slot < kNoOfSlots; ++slot) {
            std::vector<double>& values = Result(enAxis(slot));
            for (size_t i = 0; i < values.size(); ++i)
                values[i] = Value(slot, int(i));
        }
        // The planted value overwrites one element after the fill, so it is the only
        // out-of-pattern value; poisonAt must lie inside that slot's vector.
        if (poison)
            Result(poison->first)[poisonAt] = poison->second;
        m_modified = 0;
        m_calculated = 1;
        return 1;
    }

    // Number of ComputeErrorMap calls; one write of a modified map must make it 1.
    int computed = 0;
    // Slot and value to plant at poisonAt, a flat index into the slot; with n points, block b,
    // point p sits at n * b + p.
    std::optional<std::pair<enAxis, double>> poison;
    size_t poisonAt = 0;

private:
    // Builds a line with the given axis of measurement and increment, sets its linear start and
    // hands it to the slot's setter; any slot outside the six named cases goes to Y2.
    void SetLine(enAxis slot, enAxisOfMeasurement aom, const CCmmPos& start, double increment) {
        AxisSpec spec;
        spec.aom = aom;
        spec.increment = increment;
        CAxisData axis = MakeAxis(spec);
        axis.SetStartPos(DT_LINEAR, start);
        switch (slot) {
        case AXIS_X:
            SetAxisDataX(axis);
            break;
        case AXIS_Y:
            SetAxisDataY(axis);
            break;
        case AXIS_Z:
            SetAxisDataZ(axis);
            break;
        case AXIS_X1:
            SetAxisDataX1(axis);
            break;
        case AXIS_X2:
            SetAxisDataX2(axis);
            break;
        case AXIS_Y1:
            SetAxisDataY1(axis);
            break;
        default:
            SetAxisDataY2(axis);
            break;
        }
    }

    int m_type;
    int m_n;
};

// The refusal of a map holding a value no machine has; what names the value and where it is.
std::string Impossible(const std::string& what) {
    return "The compensation file was not written because the error map holds\n" + what +
           ".\nNo machine has a linear or straightness error above 10 mm\nor an angular error above 0.1 rad. "
           "Please check the axis data,\nthe start positions and the optical offsets of the template.";
}

// A failed read gives the marker <missing>, so tests can assert that no file was created.
std::string ReadText(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!fw::ReadFileBytes(path, bytes))
        return "<missing>";
    return std::string(bytes.begin(), bytes.end());
}

// Splits on CRLF. Text after the last CRLF is kept with a <no CR LF> prefix, so a missing
// terminator fails comparisons, while text ending in CRLF gives no empty last element. Empty text
// gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back("<no CR LF>" + text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Expected file lines for the first count values of a slot, in the writer's %.12f form.
std::string ValueLines(int slot, int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += fw::Format("%.12f\r\n", ScriptedMap::Value(slot, i));
    return text;
}

// A writer with a scripted prompt and a captured event log around it, writing into a fresh folder.
class VolCompWriter : public ::testing::Test {
protected:
    // m_scope is declared after prompt, log and m_folder, so those members are constructed when
    // MakeContext takes their addresses, and m_scope is destroyed before them.
    VolCompWriter() : m_scope(MakeContext()) {}

    fw::AppContext MakeContext() {
        fw::AppContext c;
        c.prompt = &prompt;
        c.eventLog = &log;
        return c;
    }

    // As the cases below show, the default PathCheck asks before overwriting and logs refusals,
    // while {false, false} replaces a writable file silently and skips the trace; a read-only file
    // is refused either way.
    int Write(CErrorMap* map, const std::string& path, CVolCompFile::PathCheck check = {}) {
        CVolCompTNK writer(check);
        writer.SetErrorMap(map);
        return writer.Write(path);
    }

    std::string Path(const std::string& name) const { return m_folder + "/" + name; }

    // The log entries expected after a refusal, compared whole with the captured log.
    std::vector<fw::CaptureEventLog::Entry> RefusalTrace() const {
        return {{CVolCompFile::kRefusalTrace, fw::kEventInformation, 0},
                {CVolCompFile::kRefusalTrace, fw::kEventInformation, 120}};
    }

    fw::ScriptedPrompt prompt;
    fw::CaptureEventLog log;
    std::string m_folder = testing_support::MakeTempFolder("cmp");

private:
    fw::ScopedContext m_scope;
};

// Header of 15 lines: machine type and point count; the X start's x, the Y start's y and the Z
// start's z; the increments; then the serial number. After it come 6 blocks of n values for each
// of X, Y and Z, then 5 blocks for D.
TEST_F(VolCompWriter, WritesTheBridgeLayoutLineByLine) {
    ScriptedMap map(129, 1);
    map.SetSerialNo("SN-4711");
    ASSERT_EQ(Write(&map, Path("one.cmp")), 1);
    const std::string expected = "129\r\n1\r\n0\r\n"
                                 "-150.2500\r\n-30.7500\r\n12.5000\r\n0.0000\r\n"
                                 "25.0000\r\n-30.0000\r\n12.5000\r\n0.000000\r\n"
                                 "SN-4711\r\n0\r\n0\r\n0\r\n" +
                                 ValueLines(AXIS_X, 6) + ValueLines(AXIS_Y, 6) + ValueLines(AXIS_Z, 6) +
                                 ValueLines(AXIS_D, 5);
    EXPECT_EQ(ReadText(Path("one.cmp")), expected);
    // Spot checks of the number form itself.
    const std::vector<std::string> lines = Lines(expected);
    // With n = 1, X fills elements 15 to 20, so element 16 is Value(AXIS_X, 1) = -0.000001 and
    // element 21 is the first Y value, 0.001.
    EXPECT_EQ(lines[16], "-0.000001000000");
    EXPECT_EQ(lines[21], "0.001000000000");
    EXPECT_TRUE(prompt.Calls().empty());

    ScriptedMap ten(129, 10);
    ASSERT_EQ(Write(&ten, Path("ten.cmp")), 1);
    // With 10 points: 15 + 18 * 10 + 5 * 10 = 245 lines.
    EXPECT_EQ(Lines(ReadText(Path("ten.cmp"))).size(), 245u);
}

TEST_F(VolCompWriter, ColumnWithXYFlexWritesThreeValuesPerLineAndNoDeflectionLine) {
    ScriptedMap map(272, 1);
    map.SetSerialNo("C1");
    ASSERT_EQ(Write(&map, Path("col.cmp")), 1);
    // The extra line starts follow the serial number, each as 0 and two six-decimal values: X1 and
    // X2 at y 101.5 and -99.25, then Y1 and Y2 at x -0.000001 and 7.
    std::string expected = "272\r\n1\r\n0\r\n"
                           "-150.2500\r\n-30.7500\r\n12.5000\r\n0.0000\r\n"
                           "25.0000\r\n-30.0000\r\n12.5000\r\n0.000000\r\n"
                           "C1\r\n0,101.500000,-99.250000\r\n0,-0.000001,7.000000\r\n0\r\n";
    // X is written beside X1 and X2, and Y beside Y1 and Y2, one point per line; Z follows alone.
    for (auto [primary, one, two] :
         {std::tuple{AXIS_X, AXIS_X1, AXIS_X2}, std::tuple{AXIS_Y, AXIS_Y1, AXIS_Y2}})
        for (int i = 0; i < 6; ++i)
            expected += fw::Format("%.12f,%.12f,%.12f\r\n", ScriptedMap::Value(primary, i),
                                   ScriptedMap::Value(one, i), ScriptedMap::Value(two, i));
    expected += ValueLines(AXIS_Z, 6);
    EXPECT_EQ(ReadText(Path("col.cmp")), expected);
    EXPECT_EQ(Lines(expected)[15], "0.000000000000,0.005000000000,0.006000000000");

    ScriptedMap ten(272, 10);
    ASSERT_EQ(Write(&ten, Path("ten.cmp")), 1);
    const std::vector<std::string> lines = Lines(ReadText(Path("ten.cmp")));
    // 15 header lines, 2 * 6 * 10 = 120 triple lines at elements 15 to 134, then 60 Z lines
    // without commas: 195 in all.
    ASSERT_EQ(lines.size(), 195u);
    for (size_t i = 15; i < 135; ++i)
        EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), ','), 2) << i;
    for (size_t i = 135; i < 195; ++i)
        EXPECT_EQ(lines[i].find(','), std::string::npos) << i;
}

// A fresh ScriptedMap reports machine type 0 until computed, so the 130 in the header shows that
// Write computed it, exactly once.
TEST_F(VolCompWriter, AModifiedMapIsComputedBeforeItsHeaderIsWritten) {
    ScriptedMap map(130, 2);
    ASSERT_EQ(map.GetMachineType(), 0);
    ASSERT_EQ(Write(&map, Path("fresh.cmp")), 1);
    EXPECT_EQ(map.computed, 1);
    const std::vector<std::string> lines = Lines(ReadText(Path("fresh.cmp")));
    // 15 header lines, 18 blocks of 2 points for X, Y and Z, and 5 blocks of 2 for D.
    ASSERT_EQ(lines.size(), 15u + 18 * 2 + 5 * 2);
    EXPECT_EQ(lines[0], "130");
    EXPECT_EQ(lines[1], "2");
}

TEST_F(VolCompWriter, PathCheckDecidesWhetherAnExistingFileIsReplaced) {
    // Far longer than the new text, so a write over the old bytes without truncation would leave
    // the old tail in the compared content.
    const std::string oldContent = std::string(20000, 'x') + "\r\nold tail\r\n";
    struct Case {
        const char* what;
        bool exists;
        mode_t mode;
        std::optional<int> answer;
        CVolCompFile::PathCheck check;
        int result;
        bool replaced;
        std::vector<std::pair<std::string, unsigned>> prompts;
        bool traced;
    };
    // Style of the overwrite question: Yes and No with No as the default, and an exclamation icon.
    const unsigned question = fw::MB_YESNO | fw::MB_ICONEXCLAMATION | fw::MB_DEFBUTTON2;
    const Case cases[] = {
        {"new file", false, 0644, {}, {}, 1, true, {}, false},
        {"read-only", true, 0444, {}, {}, 0, false, {{kReadOnlyText, fw::MB_ICONHAND}}, true},
        {"read-only, not logged",
         true,
         0444,
         {},
         {false, false},
         0,
         false,
         {{kReadOnlyText, fw::MB_ICONHAND}},
         false},
        {"writable, Yes", true, 0644, fw::IDYES, {}, 1, true, {{kOverwriteText, question}}, false},
        {"writable, No", true, 0644, fw::IDNO, {}, 0, false, {{kOverwriteText, question}}, true},
        {"writable, default answer", true, 0644, {}, {}, 0, false, {{kOverwriteText, question}}, true},
        {"writable, replaced without asking", true, 0644, {}, {false, false}, 1, true, {}, false},
        {"group-writable only", true, 0464, fw::IDYES, {}, 1, true, {{kOverwriteText, question}}, false},
    };
    ScriptedMap map(129, 2);
    std::string fresh;
    ASSERT_EQ(CVolCompTNK::Compose(map, fresh), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The prompt and log are shared fixture members, cleared so each case sees only its own
        // calls.
        prompt.Clear();
        log.Clear();
        const std::string path = Path(std::string(c.what) + ".cmp");
        if (c.exists) {
            ASSERT_TRUE(fw::WriteFileAtomic(path, oldContent));
            ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
        }
        // Cases without a queued answer get the prompt's default, which the writable case shows to
        // be a refusal.
        if (c.answer)
            prompt.QueueAnswer(*c.answer);
        EXPECT_EQ(Write(&map, path, c.check), c.result);
        EXPECT_EQ(ReadText(path), c.replaced ? fresh : oldContent);
        std::vector<std::pair<std::string, unsigned>> prompts;
        for (const fw::ScriptedPrompt::Call& call : prompt.Calls())
            prompts.emplace_back(call.text, call.style);
        EXPECT_EQ(prompts, c.prompts);
        EXPECT_EQ(log.Entries(), c.traced ? RefusalTrace() : std::vector<fw::CaptureEventLog::Entry>{});
        if (c.exists) {
            struct stat st;
            ASSERT_EQ(stat(path.c_str(), &st), 0);
            // The permission bits survive both a refusal and a replacement, including 0464, where
            // the owner has no write bit and the case still expects the question and a
            // replacement.
            EXPECT_EQ(st.st_mode & 0777, c.mode);
        }
    }
}

TEST_F(VolCompWriter, TargetsThatCannotBeWrittenAreReported) {
    ScriptedMap map(129, 2);
    // A folder in the way: the system's text, refused before anything is written.
    EXPECT_EQ(Write(&map, m_folder), 0);
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_EQ(prompt.Calls()[0].text, fw::Format(CVolCompFile::kNotWrittenFormat, m_folder.c_str(),
                                                 fw::SystemErrorText(EISDIR).c_str()));
    EXPECT_EQ(prompt.Calls()[0].style, unsigned(fw::MB_ICONHAND));
    EXPECT_EQ(log.Entries(), RefusalTrace());

    // A folder that does not exist passes the check; the write then fails with its cause.
    prompt.Clear();
    // The parent folder is missing, so the failure message must carry the path and ENOENT's text.
    const std::string missing = Path("no such folder/out.cmp");
    EXPECT_EQ(Write(&map, missing), 0);
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_NE(prompt.Calls()[0].text.find(missing), std::string::npos);
    EXPECT_NE(prompt.Calls()[0].text.find(fw::SystemErrorText(ENOENT)), std::string::npos);
}

// kept.cmp exists, so each write first asks to overwrite, answered Yes from the queue. The second
// prompt is the refusal, and the file must still hold its old text.
TEST_F(VolCompWriter, MapsThatCannotBeWrittenLineForLineAreRefusedAndTouchNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        bool withMap;
        std::optional<std::pair<enAxis, double>> poison;
        std::string serial;
        std::string message;
    };
    const std::string notFinite =
        "The VolComp file could not be written because the error map\nholds a value that is not a number.";
    const std::string lineBreak =
        "The VolComp file could not be written because the CMM serial\nnumber contains a line break.";
    // NaN at element 0 of Z is reported as map point 1 of 2 of the linear error, at Z's start of
    // 12.500 mm. The D message has no position along an axis.
    const Case cases[] = {
        {"no map", false, {}, "SN1", kNoMapText},
        {"NaN in Z", true, std::pair{AXIS_Z, nan}, "SN1",
         Impossible("a value that is not a number for the linear error of the Z-axis\nat map point 1 of 2 "
                    "(12.500 mm along the axis)")},
        {"infinity in D", true, std::pair{AXIS_D, -inf}, "SN1",
         Impossible(
             "a value that is not a number for the horizontal straightness of the D-axis\nat map point "
             "1 of 2")},
        {"line feed in the serial number", true, {}, "SN1\n129", lineBreak},
        {"carriage return in the serial number", true, {}, "SN1\r", lineBreak},
    };
    const std::string path = Path("kept.cmp");
    ASSERT_TRUE(fw::WriteFileAtomic(path, std::string("kept\r\n")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompt.Clear();
        ScriptedMap map(129, 2);
        map.poison = c.poison;
        map.SetSerialNo(c.serial);
        prompt.QueueAnswer(fw::IDYES);
        EXPECT_EQ(Write(c.withMap ? &map : nullptr, path), 0);
        ASSERT_EQ(prompt.Calls().size(), 2u);
        EXPECT_EQ(prompt.Calls()[1].text, c.message);
        EXPECT_EQ(prompt.Calls()[1].style, unsigned(fw::MB_ICONHAND));
        EXPECT_EQ(ReadText(path), "kept\r\n");
    }

    // A non-finite start position is refused too.
    prompt.Clear();
    // inf.cmp does not exist, so there is no overwrite question: one prompt, and no file is left
    // behind.
    ScriptedMap map(129, 2);
    CAxisData x = MakeAxis(AxisSpec{});
    x.SetStartPos(DT_LINEAR, CCmmPos(nan, 0, 0));
    map.SetAxisDataX(x);
    EXPECT_EQ(Write(&map, Path("inf.cmp")), 0);
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_EQ(prompt.Calls()[0].text, notFinite);
    EXPECT_EQ(ReadText(Path("inf.cmp")), "<missing>");
}

TEST_F(VolCompWriter, ValuesNoMachineCanHaveRefuseTheFileNamingAxisTypeAndPoint) {
    // Maps of two points; a value is placed at a point of one block (the D array of type 129 holds
    // roll in its block 4).
    struct Case {
        int machineType;
        enAxis slot;
        int block;
        int point;
        double value;
        std::string message; // empty: the file is written
    } cases[] = {
        {129, AXIS_X, DT_LINEAR, 1, -10.0, ""},
        {129, AXIS_Z, DT_PITCH, 0, 0.1, ""},
        {129, AXIS_Y, DT_HOR_STRAIGHTNESS, 1, -10.5,
         Impossible("the value -10.5 mm for the horizontal straightness of the Y-axis\nat map point 2 of 2 "
                    "(-60.750 mm along the axis)")},
        {129, AXIS_X, DT_YAW, 0, 0.25,
         Impossible(
             "the value 0.25 rad for the yaw of the X-axis\nat map point 1 of 2 (-150.250 mm along the "
             "axis)")},
        {129, AXIS_D, 4, 1, -0.2,
         Impossible("the value -0.2 rad for the roll of the D-axis\nat map point 2 of 2")},
        {272, AXIS_X2, DT_VER_STRAIGHTNESS, 1, 1e15,
         Impossible("the value 1e+15 mm for the vertical straightness of the X-axis (defl 2)\nat map point 2 "
                    "of 2 (-125.250 mm along the axis)")},
    };
    const std::string path = Path("kept.cmp");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Rewritten in every case because the accepted cases replace the file.
        ASSERT_TRUE(fw::WriteFileAtomic(path, std::string("kept\r\n")));
        prompt.Clear();
        ScriptedMap map(c.machineType, 2);
        map.poison = std::pair{c.slot, c.value};
        map.poisonAt = size_t(2 * c.block + c.point);
        // {false, false} skips the overwrite question, so the only prompt is the refusal.
        const int written = Write(&map, path, CVolCompFile::PathCheck{false, false});
        if (c.message.empty()) {
            EXPECT_EQ(written, 1);
            EXPECT_TRUE(prompt.Calls().empty());
            EXPECT_NE(ReadText(path), "kept\r\n");
            continue;
        }
        EXPECT_EQ(written, 0);
        ASSERT_EQ(prompt.Calls().size(), 1u);
        EXPECT_EQ(prompt.Calls()[0].text, c.message);
        EXPECT_EQ(prompt.Calls()[0].style, unsigned(fw::MB_ICONHAND));
        EXPECT_EQ(ReadText(path), "kept\r\n");
    }
}

// Round trip for both layouts with three points. ScriptedMap values have at most six decimals, so
// the twelve written decimals hold them and the 1e-13 tolerance covers only binary rounding.
TEST_F(VolCompWriter, LoadReadsTheWrittenFileBack) {
    for (int type : {129, 272}) {
        SCOPED_TRACE(type);
        ScriptedMap map(type, 3);
        map.SetSerialNo("SN 7");
        const std::string path = Path(fw::Format("%d.cmp", type));
        ASSERT_EQ(Write(&map, path), 1);
        CVolCompTNK reader;
        ASSERT_EQ(reader.Load(path), 1);
        const CVolCompTNK::Contents& read = reader.GetLoaded();
        EXPECT_EQ(read.machineType, type);
        EXPECT_EQ(read.noOfIncrementsLinear, 3);
        EXPECT_EQ(read.serialNo, "SN 7");
        EXPECT_EQ(read.startPosition[0], -150.25);
        EXPECT_EQ(read.increment[1], -30.0);
        if (type == 272) {
            // For type 272, the X1 start's y of 101.5 and the Y2 start's x of 7 come back in
            // extraLineStart.
            EXPECT_EQ(read.extraLineStart[0][0], 101.5);
            EXPECT_EQ(read.extraLineStart[1][1], 7.0);
        }
        for (int slot = 0; slot < CErrorMap::kNoOfSlots; ++slot) {
            std::vector<double> expected;
            ASSERT_EQ(map.GetErrorMap(enAxis(slot), expected), 1);
            ASSERT_EQ(read.arrays[slot].size(), expected.size()) << slot;
            for (size_t i = 0; i < expected.size(); ++i)
                EXPECT_NEAR(read.arrays[slot][i], expected[i], 1e-13) << slot << " " << i;
        }
    }
    EXPECT_TRUE(prompt.Calls().empty());

    // A file cut short is damaged; a missing one gives the system's text.
    std::string text = ReadText(Path("129.cmp"));
    ASSERT_TRUE(fw::WriteFileAtomic(Path("short.cmp"), text.substr(0, text.size() - 40)));
    CVolCompTNK reader;
    EXPECT_EQ(reader.Load(Path("short.cmp")), 0);
    EXPECT_EQ(reader.Load(Path("none.cmp")), 0);
    ASSERT_EQ(prompt.Calls().size(), 2u);
    EXPECT_NE(prompt.Calls()[0].text.find("damaged"), std::string::npos);
    EXPECT_EQ(prompt.Calls()[1].text, fw::SystemErrorText(ENOENT));
}

TEST(VolCompFile, AnOwnedMapIsDeletedOnlyByItsWriter) {
    // The writer never owns a map handed to it: the caller's map outlives the writer.
    ScriptedMap map(129, 1);
    {
        CVolCompTNK writer;
        writer.SetErrorMap(&map);
        // Handing the same map twice must leave it set and keep it alive.
        writer.SetErrorMap(&map);
        EXPECT_EQ(writer.GetErrorMap(), &map);
    }
    // Still usable after the writer is gone; the type is 0 because nothing computed the map.
    EXPECT_EQ(map.GetMachineType(), 0);
}

} // namespace
