/*
 * Converts between one run and kind of an axis record and the editor's column texts, with one
 * value a line. Write formats the nominals, both runs' values, the start position and the
 * temperature readings, leaving an empty line wherever nothing was recorded. Read parses all six
 * edited fields first and only then stores them, so one bad line leaves the axis untouched. Lines
 * splits text for Read and for the import reader, and Invert negates the recorded values in place.
 */
#include "runs/AxisDataText.h"

#include "document/AxisData.h"
#include "framework/core/Format.h"

#include <cmath>
#include <optional>

namespace {

// Outside these ranges Write gives only the sensor numbers, Read returns true without a change and
// Invert does nothing.
bool Selected(int run, int kind) {
    return run >= 0 && run < kMaxNoOfRuns && kind >= 0 && kind < kNoOfDataTypes;
}

std::optional<double> Number(const std::string& line) {
    bool whole = false;
    const double value = fw::ToDouble(line, &whole);
    if (!whole || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool BlankLine(const std::string& line) {
    // An empty line, or one of only spaces and tabs, is blank; a trailing "\r" was already removed
    // by Lines.
    return line.find_first_not_of(" \t") == std::string::npos;
}

// The numbers of a text, or the 1-based number of the first line that is none. A blank line
// stands for blank (nothing recorded) where the field has such a value.
bool Numbers(const std::string& text, std::optional<double> blank, std::vector<double>& values, int& badLine,
             std::string& badText) {
    values.clear();
    const std::vector<std::string> lines = CAxisDataText::Lines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        // Only fields with a blank marker (run values and temperatures) turn a blank line into
        // that marker; for a start coordinate a blank line goes to Number like any other.
        const std::optional<double> value = blank && BlankLine(lines[i]) ? blank : Number(lines[i]);
        if (!value) {
            // Stops at the first bad line: a third line "abc" gives badLine 3 and badText "abc".
            badLine = int(i) + 1;
            badText = lines[i];
            return false;
        }
        values.push_back(*value);
    }
    return true;
}

// Writes the values over the kind of the steps of one run direction, in list order; surplus
// values are ignored, steps without one keep theirs.
void Store(CAxisData& axis, int run, int dir, int kind, const std::vector<double>& values) {
    size_t i = 0;
    // Stops at whichever runs out first: with 5 steps and 3 values, steps 4 and 5 keep theirs;
    // with 3 steps and 5 values, values 4 and 5 are dropped.
    for (CAxisData::Position p = axis.GetHeadPosition(run, dir); !p.IsNull() && i < values.size(); ++i) {
        const CAxisData::Position here = p;
        CStepData step = axis.GetNext(run, p, dir);
        // A kNoValue entry, which a blank line produces, is stored with 0 as the last argument;
        // any other value is stored with 1.
        step.SetData(kind, values[i], values[i] == kNoValue ? 0 : 1);
        axis.SetAt(run, here, step, dir, 0, 0, 0);
    }
}

// The line of a value: empty where nothing was recorded, so that it never reads as a measurement.
std::string ValueLine(const char* format, double value, bool recorded) {
    // An unrecorded value still takes a bare "\r\n", so each line stays level with its step.
    return recorded ? fw::FormatShown(format, value) : std::string("\r\n");
}

} // namespace

std::vector<std::string> CAxisDataText::Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // "1\r\n2\n\n3" gives "1", "2", "" and "3"; the interior empty line is kept, and it is what
    // ends the import reader's loop.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        const bool last = end == std::string::npos;
        if (last)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A last piece is dropped only when it is empty after the "\r" is removed, as with text
        // ending in "\n\r".
        if (!last || !line.empty())
            lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

bool CAxisDataText::IsAngle(const CAxisData& axis, int kind) {
    if (kind == DT_ROLL)
        return axis.GetRollMethod() != RM_FROM_STRAIGHTNESS;
    return kind == DT_PITCH || kind == DT_YAW;
}

std::string CAxisDataText::ValueCaption(const CAxisData& axis, int kind, bool outRun) {
    const std::string name = outRun ? "Out-Run" : "In-Run";
    if (kind < 0 || kind >= kNoOfDataTypes)
        return name;
    return name + (IsAngle(axis, kind) ? " [rad]" : " [mm]");
}

const char* CAxisDataText::ValueFormat(const CAxisData& axis, int kind) {
    // Five decimals of a millimetre reach 0.01 µm; angles in radians get eight.
    return IsAngle(axis, kind) ? "%.8f\r\n" : "%.5f\r\n";
}

std::array<bool, 8> CAxisDataText::RunsEnabled(const CAxisData& axis, int kind) {
    std::array<bool, 8> enabled{};
    if (kind < 0 || kind >= kNoOfDataTypes)
        return enabled;
    const CRunStatus status = axis.GetRunStatus();
    // Each entry follows only this kind's status for that run; entries not set stay false.
    for (int r = 0; r < kMaxNoOfRuns; ++r)
        enabled[size_t(r)] = status.GetStatus(r, kind) == RUN_COMPLETE;
    return enabled;
}

CAxisDataText::Texts CAxisDataText::Write(const CAxisData& axis, int run, int kind) {
    Texts texts;
    // Sensor numbers 1 to kNoOfTempSensors are written before the selection check, so that column
    // is filled even without a run or kind.
    for (unsigned i = 0; i < CAxisData::kNoOfTempSensors; ++i)
        texts.sensors += fw::Format("%u\r\n", i + 1);
    if (!Selected(run, kind))
        return texts;
    const char* format = ValueFormat(axis, kind);
    for (const CStepData& step : axis.GetSteps(run, RUN_OUTWARD)) {
        // The nominal column follows the out-run steps; the in-run column has as many lines as the
        // return run has steps.
        texts.nominal += fw::FormatShown("%.3f\r\n", step.GetNominal());
        texts.outRun += ValueLine(format, step.GetData(kind), step.GetData(kind) != kNoValue);
    }
    for (const CStepData& step : axis.GetSteps(run, RUN_RETURN))
        texts.inRun += ValueLine(format, step.GetData(kind), step.GetData(kind) != kNoValue);
    const CCmmPos start = axis.GetStartPos(kind);
    texts.startX = fw::FormatShown("%.3f", start.x);
    texts.startY = fw::FormatShown("%.3f", start.y);
    texts.startZ = fw::FormatShown("%.3f", start.z);
    for (unsigned i = 0; i < CAxisData::kNoOfTempSensors; ++i) {
        const double reading = axis.GetTempReading(run, kind, i);
        // A reading that IsTemperatureReading rejects is shown as an empty line.
        texts.temperatures += ValueLine("%.5f\r\n", reading, IsTemperatureReading(reading));
    }
    return texts;
}

bool CAxisDataText::Read(CAxisData& axis, int run, int kind, const Texts& texts, std::string& error) {
    error.clear();
    if (!Selected(run, kind))
        return true;
    struct Field {
        const std::string& text;
        const char* name;
        std::optional<double> blank;
        std::vector<double> values;
    };
    // Store and the start-position code below take these fields by index 0 to 5, so the order must
    // stay.
    Field fields[] = {{texts.outRun, "out-run values", kNoValue, {}},
                      {texts.inRun, "in-run values", kNoValue, {}},
                      {texts.startX, "start position X", std::nullopt, {}},
                      {texts.startY, "start position Y", std::nullopt, {}},
                      {texts.startZ, "start position Z", std::nullopt, {}},
                      {texts.temperatures, "temperature values", kNoTemperature, {}}};
    for (Field& f : fields) {
        int line = 0;
        std::string bad;
        if (!Numbers(f.text, f.blank, f.values, line, bad)) {
            error = fw::Format("Line %i of the %s is not a number: \"%s\"\nNothing was changed.", line,
                               f.name, bad.c_str());
            return false;
        }
    }
    Store(axis, run, RUN_OUTWARD, kind, fields[0].values);
    Store(axis, run, RUN_RETURN, kind, fields[1].values);
    CCmmPos start = axis.GetStartPos(kind);
    // Only the first number of a start field is used, so "12.5\n7" sets the coordinate to 12.5; a
    // field with no lines keeps the old coordinate.
    const auto first = [](const std::vector<double>& v, double old) { return v.empty() ? old : v.front(); };
    start.x = first(fields[2].values, start.x);
    start.y = first(fields[3].values, start.y);
    start.z = first(fields[4].values, start.z);
    axis.SetStartPos(kind, start);
    const std::vector<double>& temps = fields[5].values;
    // Temperatures beyond the sensor count are ignored, and sensors without a line keep their
    // readings.
    for (size_t i = 0; i < temps.size() && i < size_t(CAxisData::kNoOfTempSensors); ++i)
        axis.SetTempReading(run, kind, unsigned(i), temps[i]);
    return true;
}

void CAxisDataText::Invert(CAxisData& axis, int run, int kind) {
    if (!Selected(run, kind))
        return;
    for (int dir : {RUN_OUTWARD, RUN_RETURN})
        for (CAxisData::Position p = axis.GetHeadPosition(run, dir); !p.IsNull();) {
            const CAxisData::Position here = p;
            CStepData step = axis.GetNext(run, p, dir);
            // A step without a value keeps none: negated it would read as a measured 999 mm.
            if (step.GetData(kind) == kNoValue)
                continue;
            // Negation makes a second Invert give back the original values.
            step.SetData(kind, -step.GetData(kind), 1);
            axis.SetAt(run, here, step, dir, 0, 0, 0);
        }
}
