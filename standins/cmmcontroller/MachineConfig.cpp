/*
 * Reads "key = value" text into the configuration's fields, stopping at the first bad line with
 * its number and reason, then checks each axis for sense. ReadFile loads the bytes and puts the
 * path in front of any error. Fields are written as each line is read, so values taken before a
 * failing line stay set.
 */
#include "standins/cmmcontroller/MachineConfig.h"

#include "framework/core/FileIO.h"
#include "framework/core/Format.h"

#include <cmath>
#include <sstream>

namespace cmm_standin {

namespace {

// Strips blanks, tabs and CR at both ends, so files with CR LF line ends read the same; an
// all-blank line becomes empty.
std::string Trim(const std::string& text) {
    const size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return std::string();
    return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

} // namespace

bool MachineConfig::Read(const std::string& text, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // The comment is cut off before trimming: "x.plus = 900 # travel" keeps "x.plus = 900". A
        // '#' therefore cannot appear in a type or serial.
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty())
            continue;
        const size_t equals = line.find('=');
        const std::string key = Trim(line.substr(0, equals));
        const std::string value = equals == std::string::npos ? std::string() : Trim(line.substr(equals + 1));
        const auto fail = [&](const char* why) {
            error = fw::Format("line %d (\"%s\"): %s", number, line.c_str(), why);
            return false;
        };
        // Both "speed" (no '=') and "homed =" (nothing after it) fail here.
        if (equals == std::string::npos || value.empty())
            return fail("a line is \"key = value\"");
        // Type and serial take their text as it stands; every other key needs a number.
        if (key == "type" || key == "serial") {
            (key == "type" ? type : serial) = value;
            continue;
        }
        bool whole = false;
        const double number_ = fw::ToDouble(value, &whole);
        // Trailing text fails the whole-number check, and std::isfinite refuses inf and nan.
        if (!whole || !std::isfinite(number_))
            return fail("the value is no number");
        static const char kAxes[] = "xyzw";
        // "y.speed" gives axis index 1 and field "speed". Only lower-case x, y, z, w match, and
        // "x." alone is too short, so both end as an unknown key.
        if (key.size() > 2 && key[1] == '.' && std::string(kAxes).find(key[0]) != std::string::npos) {
            Axis& axis = axes[std::string(kAxes).find(key[0])];
            const std::string field = key.substr(2);
            double* target = field == "minus"       ? &axis.minus
                             : field == "plus"      ? &axis.plus
                             : field == "max-speed" ? &axis.maxSpeed
                             : field == "speed"     ? &axis.speed
                             : field == "max-accel" ? &axis.maxAccel
                             : field == "accel"     ? &axis.accel
                             : field == "position"  ? &axis.position
                                                    : nullptr;
            if (!target)
                return fail("unknown key");
            *target = number_;
        } else if (key == "homed") {
            // Any non-zero number counts as homed, 2 as well as 1.
            homed = number_ != 0.0;
        } else if (key == "homing-seconds") {
            homingSeconds = number_;
        } else if (key == "estop-release-seconds") {
            eStopReleaseSeconds = number_;
        } else if (key == "temperature") {
            temperatureBase = number_;
        } else {
            return fail("unknown key");
        }
    }
    // Checked only after the last line, so x.minus may follow x.plus in the file.
    for (const Axis& axis : axes)
        if (axis.minus > axis.plus || axis.maxSpeed < 0.0 || axis.maxAccel < 0.0) {
            error = "an axis has its minus limit above its plus limit, or a negative maximum";
            return false;
        }
    return true;
}

// A read failure reads "path: reason", a bad line "path, line N (...): reason".
bool MachineConfig::ReadFile(const std::string& path, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!fw::ReadFileBytes(path, bytes, &error)) {
        error = path + ": " + error;
        return false;
    }
    if (!Read(std::string(bytes.begin(), bytes.end()), error)) {
        error = path + ", " + error;
        return false;
    }
    return true;
}

} // namespace cmm_standin
