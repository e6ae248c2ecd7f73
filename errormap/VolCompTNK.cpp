/*
 * Writes and reads the TNK VolComp text file. It starts with a fixed header of kHeaderLines lines,
 * then holds the error arrays, one value per line or three per line for the column-XY type. Write
 * runs the base path check, Compose validates the map and builds the whole text, and the text is
 * written atomically. Load parses the layout into m_loaded, checking every line and every count
 * against the lines present.
 */
#include "errormap/VolCompTNK.h"

#include "errormap/CompensationMapCheck.h"
#include "errormap/ErrorMap.h"
#include "framework/core/DeviceReading.h"
#include "framework/core/FileIO.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Prompt.h"

#include <string_view>

namespace {

// For this machine type the X and Y arrays are written with two more columns, taken from the X1/X2
// and Y1/Y2 slots.
constexpr int kMachineTypeColumnXY = 272;
constexpr int kHeaderLines = 15;

const char* const kNoMapMessage =
    "The error map could not be created because the\nerrormap object has not been initialized.";
const char* const kNotFiniteMessage =
    "The VolComp file could not be written because the error map\nholds a value that is not a number.";
const char* const kSerialLineBreakMessage =
    "The VolComp file could not be written because the CMM serial\nnumber contains a line break.";
const char* const kIncompleteMapMessage =
    "The VolComp file could not be written because the error map\nis incomplete.";

void Line(std::string& text, const std::string& line) {
    text += line;
    text += "\r\n";
}

int Refuse(const char* message) {
    fw::MessageBox(message, fw::MB_ICONHAND);
    return 0;
}

// Splits a file into its lines; a CR before the LF belongs to the line end.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// Reads count comma-separated numbers of one line; false when the line holds anything else.
bool ReadNumbers(std::string_view line, size_t count, double* out) {
    for (size_t i = 0; i < count; ++i) {
        const size_t comma = i + 1 < count ? line.find(',') : std::string_view::npos;
        if (i + 1 < count && comma == std::string_view::npos)
            return false;
        bool whole = false;
        out[i] = fw::ToDouble(line.substr(0, comma), &whole);
        if (!whole)
            return false;
        line = comma == std::string_view::npos ? std::string_view() : line.substr(comma + 1);
    }
    return true;
}

} // namespace

int CVolCompTNK::Compose(CErrorMap& map, std::string& text) {
    // The first array read brings a modified map up to date, so the header describes the arrays
    // that follow it.
    std::vector<double> arrays[CErrorMap::kNoOfSlots];
    if (!map.GetErrorMap(AXIS_X, arrays[AXIS_X]))
        return 0;
    const int type = map.GetMachineType();
    const bool columnXY = type == kMachineTypeColumnXY;
    // Read in this order; the four extra slots are read only for the column-XY type.
    std::vector<enAxis> slots = {AXIS_Y, AXIS_Z, AXIS_D, AXIS_W};
    if (columnXY)
        slots.insert(slots.end(), {AXIS_X1, AXIS_X2, AXIS_Y1, AXIS_Y2});
    for (enAxis slot : slots)
        if (!map.GetErrorMap(slot, arrays[slot]))
            return 0;

    const std::string serial = map.GetSerialNo();
    // The controller reads the file by line numbers: a line break would move every line after it.
    if (serial.find_first_of("\r\n") != std::string::npos)
        return Refuse(kSerialLineBreakMessage);
    const double start[4] = {map.GetStartPosition(AXIS_X), map.GetStartPosition(AXIS_Y),
                             map.GetStartPosition(AXIS_Z), map.GetStartPosition(AXIS_W)};
    const double increment[4] = {map.GetIncrement(AXIS_X), map.GetIncrement(AXIS_Y), map.GetIncrement(AXIS_Z),
                                 map.GetIncrement(AXIS_W)};
    double extra[2][2] = {};
    if (columnXY) {
        extra[0][0] = map.GetStartPosition(AXIS_X1, AOM_Y);
        extra[0][1] = map.GetStartPosition(AXIS_X2, AOM_Y);
        extra[1][0] = map.GetStartPosition(AXIS_Y1, AOM_X);
        extra[1][1] = map.GetStartPosition(AXIS_Y2, AOM_X);
    }
    // Every header number is checked before any text is built, so a NaN or infinity never reaches
    // the file. The extra starts stay 0 for other types.
    if (!fw::AllFinite({start[0], start[1], start[2], start[3], increment[0], increment[1], increment[2],
                        increment[3], extra[0][0], extra[0][1], extra[1][0], extra[1][1]}))
        return Refuse(kNotFiniteMessage);
    std::string refusal;
    // The check may refuse without a message, so only a non-empty refusal is shown.
    if (!CCompensationMapCheck::Check(map, refusal)) {
        if (!refusal.empty())
            fw::MessageBox(refusal, fw::MB_ICONHAND);
        return 0;
    }
    // Each extra column must be as long as the X or Y array it sits beside, because triple indexes
    // all three by the first one's size.
    if (columnXY)
        for (enAxis slot : {AXIS_X1, AXIS_X2, AXIS_Y1, AXIS_Y2})
            if (arrays[slot].size() != arrays[slot == AXIS_X1 || slot == AXIS_X2 ? AXIS_X : AXIS_Y].size())
                return Refuse(kIncompleteMapMessage);

    text.clear();
    // Header order: type, linear increment count, a 0, four starts, three linear increments with
    // four decimals and W's with six, serial number, two extra lines, and a closing 0.
    Line(text, fw::Format("%i", type));
    Line(text, fw::Format("%i", map.GetNoOfIncrementsLinear()));
    Line(text, "0");
    for (double v : start)
        Line(text, fw::Format("%.4f", v));
    for (int i = 0; i < 3; ++i)
        Line(text, fw::Format("%.4f", increment[i]));
    Line(text, fw::Format("%.6f", increment[3]));
    Line(text, serial);
    for (const double* pair : extra)
        Line(text, columnXY ? fw::Format("0,%.6f,%.6f", pair[0], pair[1]) : std::string("0"));
    Line(text, "0");

    auto single = [&text](const std::vector<double>& values) {
        for (double v : values)
            Line(text, fw::Format("%.12f", v));
    };
    auto triple = [&text](const std::vector<double>& a, const std::vector<double>& b,
                          const std::vector<double>& c) {
        for (size_t i = 0; i < a.size(); ++i)
            Line(text, fw::Format("%.12f,%.12f,%.12f", a[i], b[i], c[i]));
    };
    // Arrays follow the header in X, Y, Z, D, W order, twelve decimals per value.
    if (columnXY) {
        triple(arrays[AXIS_X], arrays[AXIS_X1], arrays[AXIS_X2]);
        triple(arrays[AXIS_Y], arrays[AXIS_Y1], arrays[AXIS_Y2]);
    } else {
        single(arrays[AXIS_X]);
        single(arrays[AXIS_Y]);
    }
    single(arrays[AXIS_Z]);
    single(arrays[AXIS_D]);
    single(arrays[AXIS_W]);
    return 1;
}

int CVolCompTNK::Write(const std::string& path) {
    if (!CVolCompFile::Write(path))
        return 0;
    // The path check runs first, so its questions come before a missing map is noticed.
    if (!m_map)
        return Refuse(kNoMapMessage);
    std::string text;
    if (!Compose(*m_map, text))
        return 0;
    // Written beside the target and renamed over it, so a failed write leaves no half file.
    std::string error;
    if (!fw::WriteFileAtomic(path, text, &error)) {
        fw::MessageBox(fw::Format(kNotWrittenFormat, path.c_str(), error.c_str()), fw::MB_ICONHAND);
        return 0;
    }
    return 1;
}

int CVolCompTNK::Load(const std::string& path) {
    if (!CVolCompFile::Load(path))
        return 0;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!fw::ReadFileBytes(path, bytes, &error)) {
        fw::MessageBox(error, fw::MB_ICONHAND);
        return 0;
    }
    const std::string text(bytes.begin(), bytes.end());
    const std::vector<std::string_view> lines = SplitLines(text);
    auto damaged = [&path] {
        fw::MessageBox(fw::Format("The VolComp file %s is damaged or incomplete.", path.c_str()),
                       fw::MB_ICONHAND);
        return 0;
    };
    // The header is read by fixed positions, so a file with fewer lines than the header is
    // damaged.
    if (lines.size() < kHeaderLines)
        return damaged();

    Contents read;
    bool whole[3] = {};
    read.machineType = fw::ToInt(lines[0], &whole[0]);
    read.noOfIncrementsLinear = fw::ToInt(lines[1], &whole[1]);
    read.noOfIncrementsRotary = fw::ToInt(lines[2], &whole[2]);
    const int n = read.noOfIncrementsLinear;
    // Any unparsable count or a negative linear count is refused before it sizes anything.
    if (!whole[0] || !whole[1] || !whole[2] || n < 0)
        return damaged();
    for (int i = 0; i < 4; ++i)
        if (!ReadNumbers(lines[3 + size_t(i)], 1, &read.startPosition[i]) ||
            !ReadNumbers(lines[7 + size_t(i)], 1, &read.increment[i]))
            return damaged();
    // The serial number line is taken as it stands, with no check.
    read.serialNo = std::string(lines[11]);
    const bool columnXY = read.machineType == kMachineTypeColumnXY;
    if (columnXY) {
        double values[3];
        for (int k = 0; k < 2; ++k) {
            if (!ReadNumbers(lines[12 + size_t(k)], 3, values))
                return damaged();
            // Only the last two values of each extra line are kept.
            read.extraLineStart[k][0] = values[1];
            read.extraLineStart[k][1] = values[2];
        }
    }

    // The counts come from the file: they are bounded by the lines it holds before anything is sized.
    const size_t block = size_t(n);
    // X, Y and Z each take 6 lines per increment, and D takes 5 per increment unless the type is
    // column-XY. For example, n = 10 needs 180 lines for X, Y and Z plus 50 for D after the
    // header.
    const size_t linesXYZ = 6 * block;
    const size_t linesD = columnXY ? 0 : 5 * block;
    // The subtraction cannot wrap, because the header check already ensured at least kHeaderLines
    // lines.
    if (lines.size() - kHeaderLines < 3 * linesXYZ + linesD)
        return damaged();
    size_t at = kHeaderLines;
    // at moves on across calls, so the arrays are read back to back in file order.
    auto readArray = [&](enAxis slot, size_t count, enAxis second, enAxis third, bool three) {
        for (size_t i = 0; i < count; ++i, ++at) {
            double values[3];
            if (!ReadNumbers(lines[at], three ? 3 : 1, values))
                return false;
            read.arrays[slot].push_back(values[0]);
            if (three) {
                read.arrays[second].push_back(values[1]);
                read.arrays[third].push_back(values[2]);
            }
        }
        return true;
    };
    if (!readArray(AXIS_X, linesXYZ, AXIS_X1, AXIS_X2, columnXY) ||
        !readArray(AXIS_Y, linesXYZ, AXIS_Y1, AXIS_Y2, columnXY) ||
        !readArray(AXIS_Z, linesXYZ, AXIS_Z, AXIS_Z, false) ||
        !readArray(AXIS_D, linesD, AXIS_D, AXIS_D, false) ||
        !readArray(AXIS_W, lines.size() - at, AXIS_W, AXIS_W, false))
        return damaged();
    // m_loaded changes only after the whole file has been read; a damaged file leaves the previous
    // contents.
    m_loaded = std::move(read);
    return 1;
}
