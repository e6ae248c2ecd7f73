#include "devices/CommLog.h"

#include "framework/core/FileIO.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Paths.h"
#include "framework/core/Prompt.h"

#include <cstdio>

namespace {

struct ControlName {
    char byte;
    const char* name;
};

// The control bytes of the controller protocols, under the names the operator knows them by.
const ControlName kControlNames[] = {
    {0x02, "CTRL-B (Status)"},
    {0x03, "CTRL-C (Clear Errors)"},
    {0x05, "CTRL-E (Echo Communication)"},
    {0x0E, "CTRL-N (Normal Communication)"},
    {0x19, "CTRL-Y (E-Stop)"},
};

} // namespace

std::string CCommLog::ControlCharName(const std::string& text) {
    if (text.size() != 1)
        return text;
    const unsigned char c = static_cast<unsigned char>(text[0]);
    for (const ControlName& n : kControlNames)
        if (static_cast<unsigned char>(n.byte) == c)
            return n.name;
    if (c < 0x20)
        return fw::Format("CTRL-%c", char(c + 0x40));
    return text;
}

std::string CCommLog::OverflowPath(std::string* error) {
    const std::string folder = fw::Paths::TempFolder(error);
    return folder.empty() ? folder : fw::Paths::Join(folder, "OrvaneComm.log");
}

std::string CCommLog::Render(const Line& line) {
    return line.count > 1 ? fw::Format("%s [%i]", line.text.c_str(), line.count) : line.text;
}

std::string CCommLog::MoveOldestToOverflow() {
    std::string refusal;
    const std::string path = OverflowPath(&refusal);
    // Losing the line when the file cannot be opened is accepted: the log must stay bounded. A
    // folder that is refused gets nothing at all.
    if (!path.empty()) {
        if (std::FILE* file = fw::OpenForAppend(path)) {
            std::string line = Render(m_lines.front()) + "\n";
            std::fwrite(line.data(), 1, line.size(), file);
            std::fclose(file);
        }
        refusal.clear();
    }
    m_lines.pop_front();
    if (refusal.empty() || m_overflowRefusalTold)
        return {};
    m_overflowRefusalTold = true;
    return refusal;
}

void CCommLog::Add(const std::string& text, const std::string& prefix) {
    std::string refusal;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        AddLocked(text, prefix, refusal);
    }
    // Told outside the lock: the box waits for the window thread, which reads the log meanwhile.
    if (!refusal.empty())
        fw::MessageBox(fw::Format(kOverflowRefusedFormat, refusal.c_str()), fw::MB_ICONEXCLAMATION);
}

void CCommLog::AddLocked(const std::string& text, const std::string& prefix, std::string& refusal) {
    if (m_lines.size() > kMaxLines) {
        refusal = MoveOldestToOverflow();
        ++m_revision;
    }
    if (text.empty())
        return;
    const std::string line = prefix + ControlCharName(text);
    ++m_revision;

    // Folding compares the line's own text, never its rendering with the count, so a shorter
    // line that merely occurs inside an earlier one starts a line of its own.
    const size_t n = m_lines.size();
    if (n >= 3) {
        for (size_t back : {size_t(2), size_t(1)}) {
            Line& earlier = m_lines[n - back];
            if (earlier.text == line) {
                ++earlier.count;
                earlier.added = std::chrono::steady_clock::now();
                return;
            }
        }
    }
    m_lines.push_back(Line{line, 1, std::chrono::steady_clock::now()});
}

std::vector<std::string> CCommLog::RenderAll() const {
    std::vector<std::string> out;
    out.reserve(m_lines.size());
    for (const Line& line : m_lines)
        out.push_back(Render(line));
    return out;
}

std::vector<std::string> CCommLog::Lines() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return RenderAll();
}

std::vector<std::string> CCommLog::TimedLines(std::chrono::steady_clock::time_point origin) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> out;
    out.reserve(m_lines.size());
    for (const Line& line : m_lines) {
        const long long ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(line.added - origin).count();
        out.push_back(fw::Format("%7lld ms ", ms) + Render(line));
    }
    return out;
}

std::vector<std::string> CCommLog::ReadLines() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_readRevision = m_revision;
    return RenderAll();
}

bool CCommLog::HasNew() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_revision != m_readRevision;
}

size_t CCommLog::Count() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines.size();
}

void CCommLog::Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.clear();
    ++m_revision;
}
