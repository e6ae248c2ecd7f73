/*
 * Writes traffic lines with timestamps to a file opened by Open and flushes each one, so a reader
 * sees it at once; it can also strip the timestamps back off for comparison. Printable makes every
 * byte visible, and WithoutTime removes the "%7lld ms " prefix that Write adds. Lines written
 * before Open, or after a failed Open, are dropped.
 */
#include "standins/cmmcontroller/TrafficLog.h"

#include <cctype>
#include <cerrno>
#include <cstring>

namespace cmm_standin {

CTrafficLog::~CTrafficLog() {
    if (m_file)
        std::fclose(m_file);
}

bool CTrafficLog::Open(const std::string& path, std::string& error) {
    std::lock_guard lock(m_mutex);
    // Mode "w" empties an existing log, so each run starts fresh; the time origin is set only on
    // success.
    m_file = std::fopen(path.c_str(), "w");
    if (!m_file) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    m_opened = std::chrono::steady_clock::now();
    return true;
}

std::string CTrafficLog::Printable(const std::string& bytes) {
    std::string text;
    for (unsigned char c : bytes) {
        if (c == '\r') {
            text += "\\r";
        } else if (c == '\n') {
            text += "\\n";
        } else if (c < 0x20 || c >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            text += hex;
        } else {
            text += char(c);
        }
    }
    return text;
}

void CTrafficLog::Write(const char* prefix, const std::string& text) {
    std::lock_guard lock(m_mutex);
    if (!m_file)
        return;
    const long long ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_opened)
            .count();
    // The count is padded to seven columns: 1520 becomes "   1520 ms " before the prefix.
    std::fprintf(m_file, "%7lld ms %s%s\n", ms, prefix, Printable(text).c_str());
    std::fflush(m_file);
}

std::string CTrafficLog::WithoutTimes(const std::string& text) {
    std::string lines;
    size_t start = 0;
    // A trailing newline leaves an empty last piece, so the result ends with a newline exactly
    // when the input did.
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines += WithoutTime(text.substr(start, end - start)) + "\n";
    return lines + WithoutTime(text.substr(start));
}

std::string CTrafficLog::WithoutTime(const std::string& line) {
    size_t at = line.find_first_not_of(' ');
    // A line that is not optional spaces followed by a digit comes back unchanged, and so does one
    // whose digits are not followed by " ms "; "   1520 ms << GETPOS" gives "<< GETPOS".
    if (at == std::string::npos || !std::isdigit(static_cast<unsigned char>(line[at])))
        return line;
    at = line.find_first_not_of("0123456789", at);
    return at != std::string::npos && line.compare(at, 4, " ms ") == 0 ? line.substr(at + 4) : line;
}

} // namespace cmm_standin
