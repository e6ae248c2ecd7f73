#include "runs/AxisDataImport.h"

#include "document/AxisData.h"
#include "framework/core/Format.h"
#include "runs/CubicSpline.h"

#include <cmath>

namespace {

std::string WithoutBlanks(const std::string& line) {
    std::string out;
    for (char c : line)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            out += c;
    return out;
}

std::optional<double> Whole(const std::string& text) {
    bool whole = false;
    const double value = fw::ToDouble(text, &whole);
    if (!whole || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

CAxisDataImport::Points CAxisDataImport::Read(std::istream& in, double factor) {
    Points result;
    std::string line;
    while (std::getline(in, line)) {
        const std::string text = WithoutBlanks(line);
        if (text.empty())
            break;
        const size_t comma = text.find(',');
        const std::optional<double> position =
            comma == std::string::npos ? std::nullopt : Whole(text.substr(0, comma));
        const std::optional<double> deviation =
            comma == std::string::npos ? std::nullopt : Whole(text.substr(comma + 1));
        if (!position || !deviation) {
            result.message = kFormatInvalid;
            return result;
        }
        result.points.emplace_back(*position, *deviation * factor);
    }
    if (in.bad())
        result.message = kFileReadError;
    return result;
}

std::optional<double> CAxisDataImport::ParseFactor(const std::string& text) {
    return Whole(WithoutBlanks(text));
}

bool CAxisDataImport::IsAngle(int kind, enRollMethod rollMethod) {
    if (kind == DT_ROLL)
        return rollMethod != RM_FROM_STRAIGHTNESS;
    return kind == DT_PITCH || kind == DT_YAW;
}

double CAxisDataImport::ToRecordUnit(int kind, enRollMethod rollMethod) {
    return IsAngle(kind, rollMethod) ? 1.0 : 0.001;
}

bool CAxisDataImport::Apply(CAxisData& axis, int run, int kind, const Points& points, enRollMethod rollMethod,
                            bool& notCovered, std::string& error) {
    notCovered = false;
    error.clear();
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
    while (!out.IsNull() && !back.IsNull()) {
        const CAxisData::Position outHere = out, backHere = back;
        CStepData outStep = axis.GetNext(run, out, RUN_OUTWARD);
        CStepData backStep = axis.GetNext(run, back, RUN_RETURN);
        ++pairs;
        const std::optional<double> value = spline.IntersectVertical(outStep.GetNominal());
        if (!value) {
            notCovered = true;
            continue;
        }
        outStep.SetData(kind, *value * unit, 1);
        backStep.SetData(kind, *value * unit, 1);
        axis.SetAt(run, outHere, outStep, RUN_OUTWARD, 0, 0, 0);
        axis.SetAt(run, backHere, backStep, RUN_RETURN, 0, 0, 0);
    }
    axis.SetCompletedSteps(run, 2 * pairs, enDataType(kind));
    axis.SetUsageInEM(run, kind, 1);
    axis.SetRollMethod(rollMethod);
    return true;
}
