/*
 * Computes the error map of a column machine whose X and Y are each measured along three lines. It
 * first checks that no extra line carries a data type its primary lacks, and reads each line's
 * cross position from the measured start positions. It then completes the extra lines from their
 * primaries and takes all seven lines through averaging, smoothing, extension, roll and offset
 * removal, the axis transfers and the origin slopes, in a fixed order. At each map point a
 * parabola across the three line positions replaces every error, and the extra lines are stored as
 * differences from their primary.
 */
#include "errormap/ErrorMapColumnFlexXY.h"

#include <algorithm>
#include <cstddef>

namespace {

// Returned by ValidateDeflection for the first data type that an extra line has and its primary
// lacks.
const char* const kDeflectionMessage =
    "There is measured deflection data present without supporting primary data!";
// CheckEqualCounts follows this with "\n\t-> " and the names of all differing lines run together.
const char* const kDifferentMessage =
    "The error map could not be calculated because\nthe following axes contains "
    "a different amount of data\nthan the primary axis:";

// Copies data type `type` of the primary's run into the line's run of the same number, point by
// point as far as both lists reach, in both directions.
void CopyTypeFromPrimary(CAxisData& line, const CAxisData& primary, int run, int type) {
    // A direction stops as soon as either list ends, so points that only the longer list has keep
    // their own values.
    for (int dir : {RUN_OUTWARD, RUN_RETURN}) {
        CAxisData::Position at = line.GetHeadPosition(run, dir);
        CAxisData::Position from = primary.GetHeadPosition(run, dir);
        while (!at.IsNull() && !from.IsNull()) {
            // GetNext advances `at`, so the position of the point just read is kept for SetAt.
            const CAxisData::Position here = at;
            CStepData step = line.GetNext(run, at, dir);
            // Only data type `type` of the line's point is replaced; its other data types stay as
            // measured.
            step.SetData(type, primary.GetNext(run, from, dir).GetData(type), 1);
            line.SetAt(run, here, step, dir, 0, 0, 0);
        }
    }
}

// Fails when any extra line's count differs from its primary's, naming every such line.
struct CountPair {
    // The line's step count, compared with its primary's.
    int count;
    int primaryCount;
    // Appended to the message unchanged; each name ends in a space, so joined names still read
    // apart, as "X-Axis (defl 1) Y-Axis (defl 2) ".
    const char* name;
};

// Returns 1 and leaves the message untouched when every pair matches.
int CheckEqualCounts(std::initializer_list<CountPair> pairs, std::string& message) {
    std::string differing;
    for (const CountPair& pair : pairs) {
        if (pair.count != pair.primaryCount) {
            differing += pair.name;
        }
    }
    if (differing.empty()) {
        return 1;
    }
    // The message is replaced, not appended to.
    message = std::string(kDifferentMessage) + "\n\t-> " + differing;
    return 0;
}

} // namespace

// --- Static helpers ---

int CErrorMapColumnFlexXY::HasData(const CAxisData& axis, enDataType type) {
    // The first run of any run number that is used for the type ends the scan.
    const CRunStatus status = axis.GetRunStatus();
    for (int r = 0; r < CRunStatus::GetMaxRuns(); ++r) {
        if (status.IsUsedInEM(r, type)) {
            return 1;
        }
    }
    return 0;
}

int CErrorMapColumnFlexXY::ValidateDeflection(const CAxisData& line, const CAxisData& primary,
                                              std::string& message) {
    // Stops at the first data type in enDataType order that the line has and its primary has not.
    for (int k = 0; k < kNoOfDataTypes; ++k) {
        const enDataType type = static_cast<enDataType>(k);
        if (!HasData(primary, type) && HasData(line, type)) {
            message = kDeflectionMessage;
            return 0;
        }
    }
    return 1;
}

double CErrorMapColumnFlexXY::GetDeflectionOffset(const CAxisData& line) {
    // Lines along any other axis, Z included, have no cross position and give 0.0.
    const enAxisOfMeasurement aom = line.GetAOM();
    if (aom != AOM_X && aom != AOM_Y) {
        return 0.0;
    }
    const CRunStatus status = line.GetRunStatus();
    double sum = 0.0;
    int count = 0;
    for (int k = 0; k < kNoOfDataTypes; ++k) {
        // Only run 0 counts. Example: run 0 uses two types with start y 100 and 102 on an X line,
        // which gives 101.
        if (status.IsUsedInEM(0, k)) {
            const CCmmPos start = line.GetStartPos(k);
            // An X line sits at a y position and a Y line at an x position.
            sum += aom == AOM_X ? start.y : start.x;
            ++count;
        }
    }
    // When run 0 uses no data type, the position is 0.0.
    return count > 0 ? sum / count : 0.0;
}

int CErrorMapColumnFlexXY::ValidateErrorMap(CAxisData& line, const CAxisData& primary, std::string&) {
    // A line is taken as unmeasured when the outward direction of run 0 is empty.
    if (line.IsEmpty(0, RUN_OUTWARD)) {
        // The whole primary is copied, then each data type whose run 0 is complete is marked used
        // in run 0 of the copy.
        line.CopyFrom(primary);
        const CRunStatus status = primary.GetRunStatus();
        for (int k = 0; k < kNoOfDataTypes; ++k) {
            if (status.GetStatus(0, k) == RUN_COMPLETE) {
                line.SetUsageInEM(0, k, 1);
            }
        }
        return 1;
    }
    // A measured line keeps every data type it has; each type it lacks takes the primary's values
    // in every run the primary uses for it, and that run is marked used.
    const CRunStatus primaryStatus = primary.GetRunStatus();
    for (int k = 0; k < kNoOfDataTypes; ++k) {
        if (HasData(line, static_cast<enDataType>(k))) {
            continue;
        }
        for (int r = 0; r < CRunStatus::GetMaxRuns(); ++r) {
            if (primaryStatus.IsUsedInEM(r, k)) {
                CopyTypeFromPrimary(line, primary, r, k);
                line.SetUsageInEM(r, k, 1);
            }
        }
    }
    return 1;
}

// Worked example: the points (0,0), (1,1), (2,4) give det = (0-1)(0-2)(1-2) = -2, a = (2-4)/-2 =
// 1, b = (4-4)/-2 = 0 and c = 0, which is y = x².
int CErrorMapColumnFlexXY::CramerCoefficients(double x1, double y1, double x2, double y2, double x3,
                                              double y3, double& a, double& b, double& c) {
    // The expanded determinant x1²x2 + x2²x3 + x3²x1 - x1²x3 - x2²x1 - x3²x2 leaves rounding noise
    // for two equal abscissae that are no whole numbers; its factored form is exactly 0 for them.
    const double det = (x1 - x2) * (x1 - x3) * (x2 - x3);
    // Any two equal abscissae make the factored det exactly zero, so no division is attempted.
    if (det == 0.0) {
        return 0;
    }
    a = (y1 * x2 + y2 * x3 + y3 * x1 - y1 * x3 - y2 * x1 - y3 * x2) / det;
    b = (x1 * x1 * y2 + x2 * x2 * y3 + x3 * x3 * y1 - x1 * x1 * y3 - x2 * x2 * y1 - x3 * x3 * y2) / det;
    c = (x1 * x1 * x2 * y3 + x2 * x2 * x3 * y1 + x3 * x3 * x1 * y2 - x1 * x1 * x3 * y2 - x2 * x2 * x1 * y3 -
         x3 * x3 * x2 * y1) /
        det;
    return 1;
}

// --- The computation ---

int CErrorMapColumnFlexXY::ComputeErrorMap(std::string& message) {
    // Cleared so that a failure that writes no message can be told apart by the caller.
    message.clear();
    // The checks and line positions look at the lines as measured, before any completion.
    if (!ValidateDeflection(Slot(AXIS_X1), Slot(AXIS_X), message) ||
        !ValidateDeflection(Slot(AXIS_X2), Slot(AXIS_X), message) ||
        !ValidateDeflection(Slot(AXIS_Y1), Slot(AXIS_Y), message) ||
        !ValidateDeflection(Slot(AXIS_Y2), Slot(AXIS_Y), message)) {
        // A map whose inputs no longer compute does not read as calculated.
        m_calculated = 0;
        return 0;
    }
    // Both arrays are in the order of Lines (first extra, primary, second extra), the order
    // FitAcrossLines expects.
    const double xPositions[3] = {GetDeflectionOffset(Slot(AXIS_X1)), GetDeflectionOffset(Slot(AXIS_X)),
                                  GetDeflectionOffset(Slot(AXIS_X2))};
    const double yPositions[3] = {GetDeflectionOffset(Slot(AXIS_Y1)), GetDeflectionOffset(Slot(AXIS_Y)),
                                  GetDeflectionOffset(Slot(AXIS_Y2))};

    Line x;
    Line y;
    Line z;
    if (!PrepareAxes(272, x, y, z, message)) {
        return 0;
    }
    Line x1(0, "X-axis (defl 1)");
    Line x2(0, "X-axis (defl 2)");
    Line y1(1, "Y-axis (defl 1)");
    Line y2(1, "Y-axis (defl 2)");
    // Binds each extra line to its document slot and its primary; the same table sets up the lines
    // here and copies the counts below.
    const struct {
        Line& line;
        enAxis slot;
        const Line& primary;
    } extras[] = {{x1, AXIS_X1, x}, {x2, AXIS_X2, x}, {y1, AXIS_Y1, y}, {y2, AXIS_Y2, y}};
    for (const auto& e : extras) {
        e.line.axis = Slot(e.slot);
        // Fills an unmeasured extra line, or the data types it lacks, from the primary's record.
        ValidateErrorMap(e.line.axis, e.primary.axis, message);
    }

    // Run 0 of all seven lines is checked first, then each extra line against its primary.
    if (!CheckStepCounts({{CountOfRun0(x), "X-Axis "},
                          {CountOfRun0(x1), "X-Axis (defl 1) "},
                          {CountOfRun0(x2), "X-Axis (defl 2) "},
                          {CountOfRun0(y), "Y-Axis "},
                          {CountOfRun0(y1), "Y-Axis (defl 1) "},
                          {CountOfRun0(y2), "Y-Axis (defl 2) "},
                          {CountOfRun0(z), "Z-Axis "}},
                         true, message)) {
        return 0;
    }
    // Counts are compared after completion, so a line copied from its primary matches it.
    if (!CheckEqualCounts({{CountOfRun0(x1), CountOfRun0(x), "X-Axis (defl 1) "},
                           {CountOfRun0(x2), CountOfRun0(x), "X-Axis (defl 2) "},
                           {CountOfRun0(y1), CountOfRun0(y), "Y-Axis (defl 1) "},
                           {CountOfRun0(y2), CountOfRun0(y), "Y-Axis (defl 2) "}},
                          message)) {
        return 0;
    }
    if (!AverageLines({&x, &x1, &x2, &y, &y1, &y2, &z}, message)) {
        return 0;
    }
    // Only the primary lines are counted; the extra lines take their counts from them below.
    for (Line* line : {&x, &y, &z}) {
        if (!CountPoints(*line, message)) {
            return 0;
        }
    }
    // The lines are fitted point by point against their primary, so their averaged runs must be as
    // long as its, whichever runs were used.
    auto size = [](const Line& line) { return static_cast<int>(line.run.size()); };
    if (!CheckEqualCounts({{size(x1), size(x), "X-Axis (defl 1) "},
                           {size(x2), size(x), "X-Axis (defl 2) "},
                           {size(y1), size(y), "Y-Axis (defl 1) "},
                           {size(y2), size(y), "Y-Axis (defl 2) "}},
                          message)) {
        return 0;
    }
    for (const auto& e : extras) {
        // Each extra line takes its primary's measured and extended counts, so the extension, the
        // slopes and the fit treat it like its primary.
        e.line.measured = e.primary.measured;
        e.line.extended = e.primary.extended;
    }
    InitResults(MaxIndex(x.extended, y.extended, z.extended, 1),
                {AXIS_X, AXIS_X1, AXIS_X2, AXIS_Y, AXIS_Y1, AXIS_Y2, AXIS_Z}, 0);
    if (!SmoothLines({&x, &x1, &x2, &y, &y1, &y2, &z}, message)) {
        return 0;
    }
    for (Line* line : {&x, &x1, &x2, &y, &y1, &y2, &z}) {
        // Smoothing has made sure of the two points the extension needs.
        ExtendLine(*line, 1);
    }
    for (Line* line : {&x, &x1, &x2, &y, &y1, &y2, &z}) {
        if (!ColumnRollFromStraightness(*line, message)) {
            return 0;
        }
    }

    // Lines holds references, so every step below changes x, x1, x2, y, y1 and y2 in place.
    const Lines xLines{x1, x, x2};
    const Lines yLines{y1, y, y2};
    // Offsets are taken out before the transfers, after them and after the fit, so that the value
    // at the origin is zeroed again after each of these changes.
    if (!RemoveLineOffsets(xLines, yLines, message) || !RemoveOffsets({&z}, message)) {
        return 0;
    }
    for (Line* line : {&x, &x1, &x2}) {
        TransferColumnX(*line);
    }
    for (Line* line : {&y, &y1, &y2}) {
        TransferColumnY(*line, 0.0, 0.0);
    }
    if (!RemoveLineOffsets(xLines, yLines, message)) {
        return 0;
    }
    // Z is transferred only after the X and Y offsets have been removed a second time.
    TransferColumnZ(z, 0.0, 0.0);
    if (!RemoveOffsets({&z}, message)) {
        return 0;
    }
    // Slopes come out before the fit, so the parabolas work on slope-free errors.
    RemoveOriginSlopes(xLines, yLines, z);
    // X lines are fitted across coordinate 1 and Y lines across coordinate 0, matching the y and x
    // positions GetDeflectionOffset gave them.
    FitAcrossLines(xLines, 1, xPositions);
    FitAcrossLines(yLines, 0, yPositions);
    if (!RemoveLineOffsets(xLines, yLines, message)) {
        return 0;
    }

    // The extra lines are stored as their differences from the primary line.
    const struct {
        enAxis slot;
        const Line& line;
        const Line& primary;
    } differences[] = {{AXIS_X1, x1, x}, {AXIS_X2, x2, x}, {AXIS_Y1, y1, y}, {AXIS_Y2, y2, y}};
    for (const auto& d : differences) {
        // Starts as a copy of the extra line, so everything but the run errors is stored as the
        // line has it.
        Line difference = d.line;
        for (size_t i = 0; i < difference.run.size() && i < d.primary.run.size(); ++i) {
            difference.run[i] = d.line.run[i] - d.primary.run[i];
        }
        // Differences are stored before the primaries, for the X and Y extra lines alike.
        StoreResults(d.slot, difference);
    }
    StoreResults(AXIS_X, x);
    StoreResults(AXIS_Y, y);
    StoreResults(AXIS_Z, z);
    return FinishComputation(message);
}

int CErrorMapColumnFlexXY::RemoveLineOffsets(const Lines& xLines, const Lines& yLines, std::string& message) {
    // Each X line loses its own offset at the origin.
    if (!RemoveOffsets({&xLines.primary, &xLines.one, &xLines.two}, message)) {
        return 0;
    }
    CStepData offset;
    // The Y primary's offset comes out of all three Y lines alike, so the differences between
    // them, which are stored later, stay as they are.
    if (!GetOffsetAtOrg(yLines.primary.run, message, offset)) {
        return 0;
    }
    for (Line* line : {&yLines.primary, &yLines.one, &yLines.two}) {
        for (CStepData& step : line->run) {
            step -= offset;
        }
    }
    return 1;
}

void CErrorMapColumnFlexXY::RemoveOriginSlopes(const Lines& xLines, const Lines& yLines, Line& z) {
    // Between point 0 and the first extended point; a run that needed no extension ends at its last
    // measured point instead.
    auto slope = [](const Line& line, int component) {
        const Run& run = line.run;
        // Example: measured 10 and extended 12 give end 10, the first extended point; measured 10
        // and extended 10 give end 9.
        const int end = line.extended > line.measured ? line.measured : line.measured - 1;
        const CStepData& first = run.front();
        const CStepData& last = run[static_cast<size_t>(end)];
        // The rise of the error over the change in the line's own coordinate between the two
        // points.
        return (last.GetError(component) - first.GetError(component)) /
               (Coordinate(last, line.coordinate) - Coordinate(first, line.coordinate));
    };
    // Subtracted as c * k, so that the value at coordinate 0 stays.
    auto remove = [](std::initializer_list<Line*> lines, int component, double k) {
        for (Line* line : lines) {
            AddSlope(line->run, component, line->coordinate, -k, 0, static_cast<int>(line->run.size()), 0.0);
        }
    };
    // The Z roll slope is taken out only when the roll comes from straightness.
    if (z.axis.GetRollMethod() == RM_FROM_STRAIGHTNESS) {
        remove({&z}, SC_RZ, slope(z, SC_RZ));
    }
    // Each slope is measured on the primary and taken out of all three lines, so the differences
    // between the lines survive.
    remove({&yLines.primary, &yLines.one, &yLines.two}, SC_TX, slope(yLines.primary, SC_TX));
    remove({&xLines.primary, &xLines.one, &xLines.two}, SC_TY, slope(xLines.primary, SC_TY));
    remove({&yLines.primary, &yLines.one, &yLines.two}, SC_TZ, slope(yLines.primary, SC_TZ));
    remove({&z}, SC_TY, slope(z, SC_TY));
    remove({&xLines.primary, &xLines.one, &xLines.two}, SC_TZ, slope(xLines.primary, SC_TZ));
    remove({&z}, SC_TX, slope(z, SC_TX));
}

void CErrorMapColumnFlexXY::FitAcrossLines(const Lines& lines, int across, const double (&positions)[3]) {
    // The order one, primary, two matches the order of `positions`.
    Run* runs[3] = {&lines.one.run, &lines.primary.run, &lines.two.run};
    // The fit stops at the primary's extended count or at the shortest run, whichever is smaller.
    size_t m = static_cast<size_t>(lines.primary.extended);
    for (const Run* run : runs) {
        m = std::min(m, run->size());
    }
    // Point 0 is left as it is.
    for (size_t i = 1; i < m; ++i) {
        CStepData* points[3] = {&(*runs[0])[i], &(*runs[1])[i], &(*runs[2])[i]};
        for (int component = 0; component < kNoOfStepComponents; ++component) {
            double a = 0.0;
            double b = 0.0;
            double c = 0.0;
            if (!CramerCoefficients(Coordinate(*points[0], across), points[0]->GetError(component),
                                    Coordinate(*points[1], across), points[1]->GetError(component),
                                    Coordinate(*points[2], across), points[2]->GetError(component), a, b,
                                    c)) {
                // When two lines share the abscissa at this point, the component keeps its values
                // on all three lines.
                continue;
            }
            for (int l = 0; l < 3; ++l) {
                const double p = positions[l];
                // Evaluated at the given line positions, not at the points' own coordinates.
                // Example: for y = x² and positions 0, 1, 2 the values become 0, 1 and 4.
                points[l]->SetError(component, a * p * p + b * p + c);
            }
        }
    }
}
