/*
 * Turns a text of "position,deviation" lines into points and writes a spline through them into one
 * run and kind of an axis record. ReadFile loads the bytes under a size limit and passes the text
 * to Read. Read strips blanks, splits each line at its first comma and refuses the whole import at
 * the first field that is not one finite number. Apply then fits a cubic spline to the points and
 * walks the out-run and in-run step lists together, setting both steps of each pair to the
 * spline's value at the out-run nominal, scaled to the record's unit.
 */
#include "runs/AxisDataImport.h"

#include "document/AxisData.h"
#include "framework/core/FileIO.h"
#include "framework/core/Format.h"
#include "framework/core/Paths.h"
#include "runs/AxisDataText.h"
#include "runs/CubicSpline.h"

#include <cmath>
#include <cstdint>

namespace {

// Removes spaces, tabs and line-end characters anywhere in the line, so "1 .5, 2" becomes "1.5,2".
std::string WithoutBlanks(const std::string& line) {
    std::string out;
    for (char c : line)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            out += c;
    return out;
}

// A curve of some thousand points is some ten kilobytes.
constexpr uint64_t kMaxImportBytes = uint64_t(16) << 20;

std::optional<double> Whole(const std::string& text) {
    bool whole = false;
    const double value = fw::ToDouble(text, &whole);
    if (!whole || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

CAxisDataImport::Points CAxisDataImport::Read(const std::string& text, double factor,
                                              const std::string& fileName) {
    Points result;
    // Clears the points gathered from earlier lines, so a refused import carries none; the file
    // name is shortened by DisplayText and left out when empty.
    const auto refuse = [&](int lineNo, const char* field, const std::string& value) {
        result.points.clear();
        const std::string file =
            fileName.empty() ? std::string() : fw::Paths::DisplayText(fileName, 200) + "\n";
        result.message =
            fw::Format("%s\n\n%sLine %i, %s: \"%s\" is not a finite number.\nNothing was imported.",
                       kFormatInvalid, file.c_str(), lineNo, field, value.c_str());
        return result;
    };
    const std::vector<std::string> lines = CAxisDataText::Lines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        const int lineNo = int(i) + 1;
        const std::string line = WithoutBlanks(lines[i]);
        // The first empty line ends the reading, and since blanks were removed this includes a
        // line of only spaces; later lines are neither read nor checked.
        if (line.empty())
            break;
        const size_t comma = line.find(',');
        const std::string positionText = line.substr(0, comma);
        // Without a comma the deviation text is empty and goes to Whole like any other.
        const std::string deviationText = comma == std::string::npos ? std::string() : line.substr(comma + 1);
        const std::optional<double> position = Whole(positionText);
        if (!position)
            return refuse(lineNo, "position", positionText);
        const std::optional<double> deviation = Whole(deviationText);
        if (!deviation)
            return refuse(lineNo, "deviation", deviationText);
        // Only the deviation is multiplied by the factor; the position keeps the file's units.
        result.points.emplace_back(*position, *deviation * factor);
    }
    return result;
}

CAxisDataImport::Points CAxisDataImport::ReadFile(const std::string& path, double factor) {
    std::vector<uint8_t> bytes;
    std::string error;
    // A failed read gives no points and a message with the read-error title, the shortened path
    // and the reader's error text, so refused() is true.
    if (!fw::ReadFileBytes(path, bytes, &error, kMaxImportBytes)) {
        Points result;
        result.message =
            std::string(kFileReadError) + "\n\n" + fw::Paths::DisplayText(path, 200) + "\n\n" + error;
        return result;
    }
    return Read(std::string(bytes.begin(), bytes.end()), factor, path);
}

std::optional<double> CAxisDataImport::ParseFactor(const std::string& text) {
    return Whole(WithoutBlanks(text));
}

// Roll is a length when computed from straightness and an angle otherwise; pitch and yaw are
// angles, and every other kind is a length.
bool CAxisDataImport::IsAngle(int kind, enRollMethod rollMethod) {
    if (kind == DT_ROLL)
        return rollMethod != RM_FROM_STRAIGHTNESS;
    return kind == DT_PITCH || kind == DT_YAW;
}

double CAxisDataImport::ToRecordUnit(int kind, enRollMethod rollMethod) {
    // A straightness deviation of 5 µm is stored as 5 × 0.001 = 0.005 mm; an angle in radians is
    // stored unchanged.
    return IsAngle(kind, rollMethod) ? 1.0 : 0.001;
}

bool CAxisDataImport::Apply(CAxisData& axis, int run, int kind, const Points& points, enRollMethod rollMethod,
                            bool& notCovered, std::string& error) {
    notCovered = false;
    error.clear();
    // An out-of-range run or kind returns false with no error text and the axis untouched.
    if (run < 0 || run >= kMaxNoOfRuns || kind < 0 || kind >= kNoOfDataTypes)
        return false;
    CCubicSpline spline;
    if (!spline.Calculate(points.points)) {
        error = kTooFewPoints;
        return false;
    }
    const double unit = ToRecordUnit(kind, rollMethod);
    CAxisData::Position out = axis.GetHeadPosition(run, RUN_OUTWARD);
    CAxisData::Position back = axis.GetHeadPosition(run, RUN_RETURN);
    uint32_t pairs = 0;
    // The two lists are walked in lockstep and the loop stops at the end of the shorter one, so
    // surplus steps of the longer list keep their values and are not counted.
    while (!out.IsNull() && !back.IsNull()) {
        // GetNext advances out and back, so the positions of the current steps are kept for SetAt.
        const CAxisData::Position outHere = out, backHere = back;
        CStepData outStep = axis.GetNext(run, out, RUN_OUTWARD);
        CStepData backStep = axis.GetNext(run, back, RUN_RETURN);
        ++pairs;
        const std::optional<double> value = spline.IntersectVertical(outStep.GetNominal());
        if (!value) {
            // The pair still counts toward the completed steps below, although both its steps keep
            // their old values.
            notCovered = true;
            continue;
        }
        outStep.SetData(kind, *value * unit, 1);
        backStep.SetData(kind, *value * unit, 1);
        axis.SetAt(run, outHere, outStep, RUN_OUTWARD, 0, 0, 0);
        axis.SetAt(run, backHere, backStep, RUN_RETURN, 0, 0, 0);
    }
    // Ten out-run and ten in-run steps give 2 × 10 = 20, including pairs the curve did not cover.
    axis.SetCompletedSteps(run, 2 * pairs, enDataType(kind));
    axis.SetUsageInEM(run, kind, 1);
    axis.SetRollMethod(rollMethod);
    return true;
}
