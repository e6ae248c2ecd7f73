/*
 * Keeps, under one mutex, a map from script names to queues of values and a text log of calls.
 * Script fills the map, and Call and Reading use it up: they take the front value but drop it only
 * while more remain, so the last value sticks. ScriptText and LogText copy their results into
 * members so that the returned C pointers outlive the call.
 */
#include "standins/devicelibcommon/DeviceStandin.h"

#include "framework/core/Format.h"

#include <limits>
#include <sstream>

std::string DeviceStandin::Script(const std::string& text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string name;
        // Blank lines and lines whose first word starts with # are skipped.
        if (!(words >> name) || name[0] == '#')
            continue;
        std::deque<std::string> values;
        for (std::string v; words >> v;)
            values.push_back(v);
        // A name with no values ends the script here, while the lines before it stay applied.
        if (values.empty())
            return line;
        // Assignment replaces the whole queue, so scripting a name again starts its values over.
        m_script[name] = std::move(values);
    }
    return std::string();
}

void DeviceStandin::Reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_script.clear();
    m_log.clear();
}

std::string DeviceStandin::Log() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_log;
}

const char* DeviceStandin::ScriptText(const char* text) {
    m_scriptError = Script(text ? text : "");
    return m_scriptError.c_str();
}

const char* DeviceStandin::LogText() {
    m_logCopy = Log();
    return m_logCopy.c_str();
}

int DeviceStandin::Call(const std::string& function, const std::string& arguments, int fallback,
                        const std::string& resultName) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The call is logged before the lookup, so unscripted calls appear in the log too.
    m_log += function + (arguments.empty() ? "" : " " + arguments) + "\n";
    // The suffixed name is tried first; if it is not scripted, the function's own name answers.
    auto it = resultName.empty() ? m_script.end() : m_script.find(resultName);
    if (it == m_script.end())
        it = m_script.find(function);
    if (it == m_script.end())
        return fallback;
    // With the script line "F 1 0", the first call returns 1 and every later call returns 0.
    const int result = fw::ToInt(it->second.front());
    if (it->second.size() > 1)
        it->second.pop_front();
    return result;
}

void DeviceStandin::Note(const std::string& function, const std::string& arguments) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_log += function + (arguments.empty() ? "" : " " + arguments) + "\n";
}

double DeviceStandin::Reading(const std::string& name, double fallback) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_script.find(name);
    if (it == m_script.end())
        return fallback;
    const std::string value = it->second.front();
    if (it->second.size() > 1)
        it->second.pop_front();
    // The literal "nan" maps to a quiet NaN, so a script can give a NaN reading.
    return value == "nan" ? std::numeric_limits<double>::quiet_NaN() : fw::ToDouble(value);
}

std::string DeviceStandin::Text(double v) {
    // Ten significant digits, so 0.1 logs as 0.1 and 1e-12 as 1e-12.
    return fw::Format("%.10g", v);
}

std::string DeviceStandin::Text(float v) {
    return fw::Format("%g", double(v));
}

std::string DeviceStandin::Text(long long v) {
    return fw::Format("%lld", v);
}
