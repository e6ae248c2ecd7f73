#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What a simulated peer of a fuzz target answers: the input split at zero bytes into one answer
// per command, each answer split at line feeds into its lines.
class ReplyScript {
public:
    ReplyScript(const uint8_t* data, size_t size) : m_text(reinterpret_cast<const char*>(data), size) {}

    // The lines of the next answer; false once the script has ended.
    bool Next(std::vector<std::string>& lines) {
        lines.clear();
        if (m_at > m_text.size())
            return false;
        size_t end = m_text.find('\0', m_at);
        if (end == std::string::npos)
            end = m_text.size();
        const std::string answer = m_text.substr(m_at, end - m_at);
        m_at = end + 1;
        size_t from = 0;
        for (size_t lf; (lf = answer.find('\n', from)) != std::string::npos; from = lf + 1)
            lines.push_back(answer.substr(from, lf - from));
        if (from < answer.size())
            lines.push_back(answer.substr(from));
        return true;
    }

private:
    std::string m_text;
    size_t m_at = 0;
};
