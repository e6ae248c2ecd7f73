/*
 * Converts between TnkMapData and the controller's map, and writes and reads that map as text.
 * Line index = axis × 6 + kind throughout, so Label and Scale derive the axis letter and unit from
 * the index alone. FromTnk scales to micrometres and microradians, ToTnk scales back and takes the
 * increments from the caller. Parse checks each row strictly and assigns *this only when every row
 * passes.
 */
#include "standins/brenmoorvolcomp/BrenmoorMapFile.h"

#include "framework/core/Format.h"
#include "standins/volcompcommon/TextLines.h"
#include "standins/volcompcommon/TnkMapAccess.h"

#include <algorithm>

namespace {

// Kind order within an axis; index 3 to 5 are the angular kinds.
const char* const kKinds[] = {"LIN", "HST", "VST", "ROL", "PIT", "YAW"};

std::string Label(int line) {
    return std::string(1, "XYZ"[line / 6]) + kKinds[line % 6];
}

// Map values are millimetres and radians; the controller keeps micrometres and microradians.
double Scale(int line) {
    // Kinds 0 to 2 are lengths and kinds 3 to 5 are angles. For example, 0.002 mm on an XLIN line
    // becomes 2 µm.
    return line % 6 < 3 ? 1e3 : 1e6;
}

bool Number(const std::string& text, double& out) {
    bool whole = false;
    out = fw::ToDouble(text, &whole);
    return whole;
}

} // namespace

BrenmoorMapFile BrenmoorMapFile::FromTnk(const TnkMapData& map, bool withAngles) {
    BrenmoorMapFile f;
    f.serialNo = map.serialNo;
    f.machineType = map.machineType;
    f.points = map.increments;
    f.start = {map.start[0], map.start[1], map.start[2]};
    for (int line = 0; line < TnkMapData::kLines; ++line) {
        // Every line is sized to the map's increment count and zero-filled first. A shorter source
        // line leaves zeros at its end, and a longer one is cut off.
        f.lines[line].assign(size_t(map.increments), 0.0);
        // Without angles, the roll, pitch and yaw lines stay all zero.
        if (!withAngles && line % 6 >= 3)
            continue;
        for (size_t j = 0; j < f.lines[line].size() && j < map.lines[line].size(); ++j)
            f.lines[line][j] = map.lines[line][j] * Scale(line);
    }
    return f;
}

TnkMapData BrenmoorMapFile::ToTnk(const std::array<double, 4>& increment) const {
    TnkMapData map;
    map.machineType = machineType;
    map.increments = points;
    // Only three start coordinates are kept, so the fourth start value is always 0 after a round
    // trip.
    map.start = {start[0], start[1], start[2], 0.0};
    map.increment = increment;
    map.serialNo = serialNo;
    for (int line = 0; line < TnkMapData::kLines; ++line)
        for (double v : lines[line])
            map.lines[line].push_back(v / Scale(line));
    return map;
}

std::string BrenmoorMapFile::Text() const {
    std::string out = "BRENMOOR MAP\n";
    out += "SERIAL " + serialNo + "\n";
    out += fw::Format("TYPE %d\nPOINTS %d\n", machineType, points);
    out += fw::Format("START %.4f %.4f %.4f\n", start[0], start[1], start[2]);
    for (int line = 0; line < TnkMapData::kLines; ++line) {
        out += Label(line);
        for (double v : lines[line])
            out += fw::Format(" %.6f", v);
        out += "\n";
    }
    return out;
}

bool BrenmoorMapFile::Parse(const std::string& text, std::string& error) {
    const std::vector<std::string> rows = TextLines::Lines(text);
    auto fail = [&](size_t row, const char* why) {
        error = fw::Format("line %zu: %s", row + 1, why);
        return false;
    };
    if (rows.size() != 5 + TnkMapData::kLines)
        return fail(std::min(rows.size(), size_t(5 + TnkMapData::kLines)),
                    "the map has the wrong number of lines");
    BrenmoorMapFile f;
    if (rows[0] != "BRENMOOR MAP")
        return fail(0, "\"BRENMOOR MAP\" was expected");
    // The rfind at position 0 acts as a prefix test.
    if (rows[1].rfind("SERIAL", 0) != 0)
        return fail(1, "\"SERIAL\" was expected");
    // The serial is the text after "SERIAL " (7 characters); a bare "SERIAL" gives an empty
    // serial.
    f.serialNo = rows[1].size() > 7 ? rows[1].substr(7) : "";
    std::vector<std::string> t = TextLines::Words(rows[2]);
    bool whole = false;
    // The comma expression stores the number first and then tests whether the whole word parsed.
    if (t.size() != 2 || t[0] != "TYPE" || (f.machineType = fw::ToInt(t[1], &whole), !whole))
        return fail(2, "\"TYPE <number>\" was expected");
    t = TextLines::Words(rows[3]);
    // Negative counts, and counts above the TK limit, are refused here, before any line is sized
    // from them.
    if (t.size() != 2 || t[0] != "POINTS" || (f.points = fw::ToInt(t[1], &whole), !whole) || f.points < 0 ||
        f.points > TnkMapAccess::kMaxIncrements)
        return fail(3, "\"POINTS <number>\" was expected");
    t = TextLines::Words(rows[4]);
    if (t.size() != 4 || t[0] != "START" || !Number(t[1], f.start[0]) || !Number(t[2], f.start[1]) ||
        !Number(t[3], f.start[2]))
        return fail(4, "\"START <x> <y> <z>\" was expected");
    for (int line = 0; line < TnkMapData::kLines; ++line) {
        t = TextLines::Words(rows[5 + line]);
        // Each row needs its own label in the expected order, followed by exactly points values.
        if (t.size() != size_t(f.points) + 1 || t[0] != Label(line))
            return fail(5 + line, "a line of values with its label was expected");
        f.lines[line].resize(size_t(f.points));
        for (int32_t j = 0; j < f.points; ++j)
            if (!Number(t[1 + j], f.lines[line][j]))
                return fail(5 + line, "a number was expected");
    }
    *this = std::move(f);
    return true;
}
