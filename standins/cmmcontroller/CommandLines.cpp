#include "standins/cmmcontroller/CommandLines.h"

namespace cmm_standin {

std::optional<std::string> CCommandLines::Take(char c) {
    if (c != '\r' && c != '\n') {
        m_line += c;
        return std::nullopt;
    }
    // The LF of a CR LF ends an empty line.
    if (m_line.empty())
        return std::nullopt;
    std::string line;
    line.swap(m_line);
    return line;
}

} // namespace cmm_standin
