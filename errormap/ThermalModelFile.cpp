/*
 * Rewrites the lines of a controller thermal-model file with mean temperatures taken from
 * CThermalReadings. Rewrite tells the kind of file from its first line and hands the lines to
 * RewriteCorrdata or RewriteServ. Both copy lines through unchanged and replace only the lines
 * that carry sensor data. The free helpers parse tokens as numbers, map a coefficient name to an
 * axis and error kind, and format the means and differences. On any failure result ends up empty
 * and message holds the text for the operator.
 */
#include "errormap/ThermalModelFile.h"

#include "errormap/ThermalReadings.h"
#include "framework/core/Format.h"

#include <cerrno>
#include <cstdlib>
#include <optional>

namespace {

const char* const kInvalidSensor = "The Corrdata file contains an invalid sensor number";
const char* const kNoMeasuredData =
    "Failed to find any measured data for one of the sensors.\nHave you completed all the measurement runs?";
// Line numbers of a Serv file, counted from 0.
constexpr size_t kStoneSensorLine = 11;
constexpr size_t kRailSensorLine = 12;
constexpr size_t kStoneTempLine = 15;
constexpr size_t kRailTempLine = 16;
// kServLines caps how many lines of a Serv file are kept; a longer file is cut to that many lines.
constexpr size_t kServLines = 30;
// kPitch is the error kind whose complete runs feed the Serv temperature differences.
// kSupportedSensors is the only sensor count a Serv group may declare.
constexpr int kPitch = 4;
constexpr int kSupportedSensors = 4;

bool Contains(const std::string& line, const char* word) {
    return line.find(word) != std::string::npos;
}

// A whole number as the file writes it; anything else reads as 0, which no sensor has.
long Number(const std::string& token) {
    // errno is cleared so that an out-of-range value, which strtol flags with ERANGE, reads as 0.
    // Trailing characters also reject the token: "12a" gives 0, while "12" gives 12.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(token.c_str(), &end, 10);
    return errno != 0 || end == token.c_str() || *end != '\0' ? 0 : v;
}

double Real(const std::string& token) {
    char* end = nullptr;
    const double v = std::strtod(token.c_str(), &end);
    // Only a token with no leading number reads as 0.0. Text after the number is ignored, so
    // "1.5x" gives 1.5.
    return end == token.c_str() ? 0.0 : v;
}

// The axis and error kind of a coefficient's name; none for the reference lines Txx, Tyy, Tzz.
std::optional<std::pair<int, int>> AxisAndKind(const std::string& name) {
    if (name == "Txx" || name == "Tyy" || name == "Tzz")
        return std::nullopt;
    // The second letter picks the axis: x is 0, y is 1, and anything else, including a one-letter
    // name, is 2. A name that matches no list and does not start with W keeps kind 5. For example,
    // "Rzx" gives axis 2 and kind 4.
    const char second = name.size() > 1 ? name[1] : '\0';
    const int axis = second == 'x' ? 0 : second == 'y' ? 1 : 2;
    int kind = 5;
    if (name == "Txy" || name == "Tyx" || name == "Tzx")
        kind = 1;
    else if (name == "Txz" || name == "Tyz" || name == "Tzy")
        kind = 2;
    else if (name == "Rxy" || name == "Ryx" || name == "Rzx")
        kind = 4;
    else if (name == "Rxx" || name == "Ryy" || name == "Rzz")
        kind = 3;
    else if (!name.empty() && name[0] == 'W')
        kind = 0;
    return std::pair{axis, kind};
}

// The mean temperature of a sensor as the Corrdata file holds it: tenths of a degree.
bool MeanText(const CThermalReadings& readings, const std::optional<std::pair<int, int>>& axisKind,
              const std::string& sensorText, const std::string& name, std::string& text,
              std::string& message) {
    if (!axisKind) {
        // A reference line always gets 200, which is 20.0 degrees in tenths.
        text = "200";
        return true;
    }
    const auto [axis, kind] = *axisKind;
    const size_t runs = readings.CompleteRuns(axis, kind).size();
    if (runs == 0) {
        message = kNoMeasuredData;
        return false;
    }
    // The sensor token is parsed again. A token that is not a whole number becomes sensor 0, for
    // which Reading returns 0.0, so the sum is zero and the line is refused.
    const double sum = readings.Sum(axis, kind, int(Number(sensorText)));
    if (sum == 0.0) {
        message = fw::Format("The sensor reading for %s on error %s has a value of zero.", sensorText.c_str(),
                             name.c_str());
        return false;
    }
    // The mean in tenths, rounded with no decimals and padded to at least three characters. For
    // example, a sum of 61.5 over 3 runs is 20.5 degrees, printed as "205".
    text = fw::Format("%3.0f", sum / double(runs) * 10.0);
    return true;
}

// The mean differences of the two pairs of four sensors over the complete pitch runs of an axis.
void Differences(const CThermalReadings& readings, int axis, const std::vector<long>& sensors,
                 const std::vector<std::string>& tokens, const char* noRuns, std::string& line,
                 std::string& message) {
    // Only runs complete for the pitch kind of the axis count. Without any, the group's own
    // message is set and the copied line stays as it was.
    const std::vector<int> runs = readings.CompleteRuns(axis, kPitch);
    if (runs.empty()) {
        message = noRuns;
        return;
    }
    double first = 0.0;
    double second = 0.0;
    for (int run : runs) {
        // A zero reading from any of the four sensors in any run stops the group with a message
        // naming that sensor, and the line is left unchanged.
        double v[kSupportedSensors];
        for (int k = 0; k < kSupportedSensors; ++k) {
            v[k] = readings.Reading(axis, kPitch, run, int(sensors[k]));
            if (v[k] == 0.0) {
                message = fw::Format("The sensor reading for %i has a value of zero.", int(sensors[k]));
                return;
            }
        }
        // Sensors are paired in order: 0 minus 1 and 2 minus 3. One run reading 21.0, 20.5, 19.8
        // and 20.0 gives 0.5000 and -0.2000.
        first += v[0] - v[1];
        second += v[2] - v[3];
    }
    // The first two tokens of the temperature line are kept and the rest is replaced by the two
    // means. The caller has checked that at least two tokens exist.
    line = fw::Format("%s %s %2.4f %2.4f", tokens[0].c_str(), tokens[1].c_str(), first / double(runs.size()),
                      second / double(runs.size()));
}

// One Serv sensor group: the line of its sensor list, the line of its temperatures, the axis its
// readings come from, and the three messages it may set.
struct SensorGroup {
    size_t sensorLine;
    size_t tempLine;
    int axis;
    const char* countMismatch;
    const char* unsupported;
    const char* noRuns;
};

} // namespace

// An empty text gives no lines. A final LF adds no empty trailing line, because the loop stops
// once start reaches the end, but empty lines in the middle are kept.
std::vector<std::string> CThermalModelFile::Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// Runs of blanks and tabs separate tokens. Leading, trailing and repeated separators never produce
// an empty token.
std::vector<std::string> CThermalModelFile::Tokens(const std::string& line) {
    std::vector<std::string> tokens;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

const char* CThermalModelFile::OutputName(Kind kind) {
    return kind == Kind::Corrdata ? "Corrdata.txt" : "QmElvan.asc";
}

bool CThermalModelFile::Rewrite(const std::vector<std::string>& lines, const CThermalReadings& readings,
                                Kind& kind, std::vector<std::string>& result, std::string& message) {
    // Both outputs are cleared first, so a refusal never leaves stale lines or an old message
    // behind.
    result.clear();
    message.clear();
    if (lines.empty()) {
        message = kReadError;
        return false;
    }
    // A first line containing CORRDATA anywhere selects Corrdata; every other file is treated as
    // Serv.
    kind = Contains(lines[0], "CORRDATA") ? Kind::Corrdata : Kind::Serv;
    const bool ok = kind == Kind::Corrdata ? RewriteCorrdata(lines, readings, result, message)
                                           : RewriteServ(lines, readings, result, message);
    if (!ok)
        result.clear();
    return ok;
}

bool CThermalModelFile::RewriteCorrdata(const std::vector<std::string>& lines,
                                        const CThermalReadings& readings, std::vector<std::string>& result,
                                        std::string& message) {
    bool inBlock = false;
    for (const std::string& line : lines) {
        if (!inBlock) {
            // Lines outside a block, including the BEGIN line itself, are copied unchanged. Any
            // line containing BEGIN opens a block, and any line containing END inside it closes
            // the block.
            inBlock = Contains(line, "BEGIN");
            result.push_back(line);
            continue;
        }
        if (Contains(line, "END")) {
            inBlock = false;
            result.push_back(line);
            continue;
        }
        const std::vector<std::string> t = Tokens(line);
        // Inside a block only lines of exactly five tokens are rewritten; any other line passes
        // through unchanged.
        if (t.size() != 5) {
            result.push_back(line);
            continue;
        }
        const std::string& name = t[0];
        // The first sensor must be a whole number of at least 1. Anything else ends the whole
        // rewrite.
        if (Number(t[2]) < 1) {
            message = kInvalidSensor;
            return false;
        }
        const auto axisKind = AxisAndKind(name);
        std::string value;
        if (!MeanText(readings, axisKind, t[2], name, value, message))
            return false;
        // Writes right-aligned columns of 8, 8, 8, 8 and 10 characters, with the coefficient token
        // copied as written.
        result.push_back(fw::Format("%8s%8s%8s%8s%10s", name.c_str(), t[1].c_str(), t[2].c_str(),
                                    value.c_str(), t[4].c_str()));
        const long sensorB = Number(t[3]);
        // A second sensor outside 1 to 64, including a 0 or an unparsable one, adds no second
        // line.
        if (sensorB < 1 || sensorB > 64)
            continue;
        // The second sensor's line carries the coefficient with the opposite sign.
        if (!MeanText(readings, axisKind, t[3], name, value, message))
            return false;
        // The coefficient is parsed and negated with four decimals, so "0.0123" becomes -0.0123 on
        // the second sensor's line.
        result.push_back(fw::Format("%8s%8s%8s%8s%10.4f", name.c_str(), t[1].c_str(), t[3].c_str(),
                                    value.c_str(), Real(t[4]) * -1.0));
    }
    return true;
}

bool CThermalModelFile::RewriteServ(const std::vector<std::string>& lines, const CThermalReadings& readings,
                                    std::vector<std::string>& result, std::string& message) {
    // The file must reach the rail temperature line, so every group index used below is in range.
    if (lines.size() <= kRailTempLine) {
        message = kReadError;
        return false;
    }
    // At most kServLines lines are kept; a shorter file keeps all of its lines.
    result.assign(lines.begin(), lines.begin() + std::min(lines.size(), kServLines));
    const SensorGroup groups[] = {
        {kStoneSensorLine, kStoneTempLine, 1,
         "The Number of Stone Sensors does not match the Stone temp values",
         "Orvane only supports the use of 4 Stone Sensors",
         "Failed to find any Y pitch data that is used in the Error Map"},
        {kRailSensorLine, kRailTempLine, 0, "The Number of Rail Sensors does not match the Rail temp values",
         "Orvane only supports the use of 4 Rail Sensors",
         "Failed to find any X pitch data that is used in the Error Map"},
    };
    // Every group is looked at; the last complaint is the one the operator sees.
    for (const SensorGroup& g : groups) {
        const std::vector<std::string> sensorTokens = Tokens(lines[g.sensorLine]);
        // The second token of the sensor line is the sensor count. A missing, zero or unparsable
        // count skips the group without a message.
        const long count = sensorTokens.size() > 1 ? Number(sensorTokens[1]) : 0;
        if (count <= 0)
            continue;
        const std::vector<std::string> temps = Tokens(lines[g.tempLine]);
        // The temperature count must be half the sensor count. A mismatch is recorded, but the
        // group goes on, so a later message may replace it.
        if (temps.size() < 2 || Number(temps[1]) * 2 != count)
            message = g.countMismatch;
        // Only exactly four sensors are handled; a count of 6, for example, sets the unsupported
        // message.
        if (count != kSupportedSensors) {
            message = g.unsupported;
            continue;
        }
        // The four sensor numbers follow the count, from the third token on.
        if (temps.size() < 2 || sensorTokens.size() < 2 + size_t(kSupportedSensors)) {
            message = temps.size() < 2 ? g.countMismatch : kReadError;
            continue;
        }
        std::vector<long> sensors;
        for (int k = 0; k < kSupportedSensors; ++k)
            sensors.push_back(Number(sensorTokens[2 + size_t(k)]));
        // Writes into the copied temperature line of result. That index is valid because result
        // holds at least every line up to the rail temperature line.
        Differences(readings, g.axis, sensors, temps, g.noRuns, result[g.tempLine], message);
    }
    // Success means no group left a message. Rewrite then clears any lines written before a later
    // group failed.
    return message.empty();
}
