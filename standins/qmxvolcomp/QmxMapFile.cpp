/*
 * Converts a TK map into the QMX controller's text map and writes and reads that text. FromTnk
 * walks the positions start + k * increment of each of the three axes. It keeps only the rows that
 * fall within the given minus and plus limits, with 1e-6 of slack, and records the first kept
 * position as the axis start. Text lays the result out line by line with CRLF endings. Parse reads
 * that same layout back strictly in order into a fresh object and assigns it to *this only when
 * every line has passed, so a failed parse leaves the object unchanged.
 */
#include "standins/qmxvolcomp/QmxMapFile.h"

#include "framework/core/Format.h"
#include "standins/volcompcommon/TextLines.h"
#include "standins/volcompcommon/TnkMapAccess.h"

namespace {

const char kAxisNames[] = "XYZ";

bool Numbers(const std::vector<std::string>& tokens, size_t first, double* out, size_t count) {
    if (tokens.size() != first + count)
        return false;
    for (size_t i = 0; i < count; ++i) {
        bool whole = false;
        out[i] = fw::ToDouble(tokens[first + i], &whole);
        if (!whole)
            return false;
    }
    return true;
}

} // namespace

// Builds into a local object and moves it into out only on success, so out is untouched on
// failure. Only the first three limit entries (X, Y, Z) are checked against the map; the fourth is
// copied as given.
bool QmxMapFile::FromTnk(const TnkMapData& map, const std::array<double, 4>& plus,
                         const std::array<double, 4>& minus, QmxMapFile& out, std::string& error) {
    QmxMapFile f;
    f.serialNo = map.serialNo;
    f.machineType = map.machineType;
    f.limitsPlus = plus;
    f.limitsMinus = minus;
    for (int a = 0; a < 3; ++a) {
        // Written as a negated greater-than so that equal limits and NaN limits both fail.
        if (!(plus[a] > minus[a])) {
            error = fw::Format("The machine limits of the %c axis hold no travel.", kAxisNames[a]);
            return false;
        }
        // Slack in map units so that a grid position rounded just past a limit is still kept, e.g.
        // 300.0000004 against a plus limit of 300.
        const double tolerance = 1e-6;
        Axis& axis = f.axes[a];
        axis.increment = map.increment[a];
        for (int32_t k = 0; k < map.increments; ++k) {
            const double p = map.start[a] + k * map.increment[a];
            if (p < minus[a] - tolerance || p > plus[a] + tolerance)
                continue;
            if (axis.rows.empty())
                axis.start = p;
            std::array<double, 6> row;
            for (int t = 0; t < 6; ++t)
                row[t] = map.lines[6 * a + t][k];
            axis.rows.push_back(row);
        }
        // An axis with no rows would have no start, so the whole conversion fails.
        if (axis.rows.empty()) {
            error =
                fw::Format("The map does not reach into the machine limits of the %c axis.", kAxisNames[a]);
            return false;
        }
    }
    out = std::move(f);
    return true;
}

// Fields are written in the order Parse expects: limits and axis headers with four decimals, rows
// with twelve, so finer values are rounded in the text.
std::string QmxMapFile::Text() const {
    std::string out = "QMXCOMP 1\r\n";
    out += "SERIAL " + serialNo + "\r\n";
    out += fw::Format("TYPE %d\r\n", machineType);
    out += fw::Format("LIMITS+ %.4f %.4f %.4f %.4f\r\n", limitsPlus[0], limitsPlus[1], limitsPlus[2],
                      limitsPlus[3]);
    out += fw::Format("LIMITS- %.4f %.4f %.4f %.4f\r\n", limitsMinus[0], limitsMinus[1], limitsMinus[2],
                      limitsMinus[3]);
    for (int a = 0; a < 3; ++a) {
        const Axis& axis = axes[a];
        out += fw::Format("AXIS %c %zu %.4f %.4f\r\n", kAxisNames[a], axis.rows.size(), axis.start,
                          axis.increment);
        for (const auto& r : axis.rows)
            out += fw::Format("%.12f,%.12f,%.12f,%.12f,%.12f,%.12f\r\n", r[0], r[1], r[2], r[3], r[4], r[5]);
    }
    out += "END\r\n";
    return out;
}

// Reads the lines in a fixed order with next as the cursor. fail quotes next + 1, the 1-based
// number of the line being checked.
bool QmxMapFile::Parse(const std::string& text, std::string& error) {
    const std::vector<std::string> rows = TextLines::Lines(text);
    size_t next = 0;
    auto fail = [&](const char* why) {
        error = fw::Format("line %zu: %s", next + 1, why);
        return false;
    };
    // Past the last line this returns a static empty string, so every check simply mismatches
    // instead of indexing out of range.
    auto line = [&]() -> const std::string& {
        static const std::string none;
        return next < rows.size() ? rows[next] : none;
    };
    QmxMapFile f;
    if (line() != "QMXCOMP 1")
        return fail("\"QMXCOMP 1\" was expected");
    ++next;
    // rfind at position 0 tests that the line begins with SERIAL. The serial is everything after
    // the first seven characters, so a line of just "SERIAL" gives an empty serial.
    if (line().rfind("SERIAL", 0) != 0)
        return fail("\"SERIAL\" was expected");
    f.serialNo = line().size() > 7 ? line().substr(7) : "";
    ++next;
    std::vector<std::string> t = TextLines::Words(line());
    bool whole = false;
    // The comma operator stores the parsed type in f.machineType and then tests whole.
    if (t.size() != 2 || t[0] != "TYPE" || (f.machineType = fw::ToInt(t[1], &whole), !whole))
        return fail("\"TYPE <number>\" was expected");
    ++next;
    t = TextLines::Words(line());
    if (t.empty() || t[0] != "LIMITS+" || !Numbers(t, 1, f.limitsPlus.data(), 4))
        return fail("\"LIMITS+ <x> <y> <z> <r>\" was expected");
    ++next;
    t = TextLines::Words(line());
    if (t.empty() || t[0] != "LIMITS-" || !Numbers(t, 1, f.limitsMinus.data(), 4))
        return fail("\"LIMITS- <x> <y> <z> <r>\" was expected");
    ++next;
    for (int a = 0; a < 3; ++a) {
        t = TextLines::Words(line());
        double header[2];
        // The count is parsed only for a five-word line and is -1 otherwise; the size test in the
        // condition below then fails first.
        const int count = t.size() == 5 ? fw::ToInt(t[2], &whole) : -1;
        // The count is checked against the lines the file holds before anything is sized by it.
        if (t.size() != 5 || t[0] != "AXIS" || t[1] != std::string(1, kAxisNames[a]) || !whole || count < 0 ||
            size_t(count) > rows.size() - next - 1 || count > TnkMapAccess::kMaxIncrements)
            return fail("\"AXIS <name> <count> <start> <increment>\" was expected");
        // Start and increment go through Numbers by wrapping the two tokens in their own vector,
        // which must hold exactly two.
        std::vector<std::string> numbers{t[3], t[4]};
        if (!Numbers(numbers, 0, header, 2))
            return fail("\"AXIS <name> <count> <start> <increment>\" was expected");
        f.axes[a].start = header[0];
        f.axes[a].increment = header[1];
        ++next;
        // The size is bounded by the lines left after the AXIS line. E.g. 20 lines with the header
        // at index 6 allow at most 13 rows.
        f.axes[a].rows.resize(size_t(count));
        for (auto& r : f.axes[a].rows) {
            if (!Numbers(TextLines::Fields(line(), ','), 0, r.data(), 6))
                return fail("six comma-separated numbers were expected");
            ++next;
        }
    }
    // END must be the final line, so any line after it fails the parse.
    if (line() != "END" || next + 1 != rows.size())
        return fail("\"END\" as the last line was expected");
    *this = std::move(f);
    return true;
}
