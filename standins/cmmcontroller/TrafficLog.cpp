#include "standins/cmmcontroller/TrafficLog.h"

#include <cerrno>
#include <cstring>

namespace cmm_standin {

CTrafficLog::~CTrafficLog() {
    if (m_file)
        std::fclose(m_file);
}

bool CTrafficLog::Open(const std::string& path, std::string& error) {
    std::lock_guard lock(m_mutex);
    m_file = std::fopen(path.c_str(), "w");
    if (!m_file) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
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
    std::fprintf(m_file, "%s%s\n", prefix, Printable(text).c_str());
    std::fflush(m_file);
}

} // namespace cmm_standin
