#include "standins/vtxapp/StandinStateFile.h"

#include "framework/core/FileIO.h"
#include "framework/core/Format.h"
#include "framework/core/Paths.h"

#include <sstream>
#include <vector>

namespace {

// A missing or unreadable file gives empty text, which Get treats as every key missing.
std::string ReadAll(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!fw::ReadFileBytes(path, bytes))
        return {};
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

std::string StandinStateFile::Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return {};
    // The length runs from the first kept character to the last, e.g. " a b\r" gives "a b".
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

std::string StandinStateFile::Get(const std::string& key, const std::string& def) const {
    std::lock_guard lock(m_mutex);
    std::istringstream in(ReadAll(m_path));
    std::string line;
    while (std::getline(in, line)) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos && Trim(line.substr(0, eq)) == key)
            return Trim(line.substr(eq + 1));
    }
    return def;
}

void StandinStateFile::Set(const std::string& key, const std::string& value) {
    std::lock_guard lock(m_mutex);
    std::istringstream in(ReadAll(m_path));
    std::string out, line;
    bool done = false;
    while (std::getline(in, line)) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos && Trim(line.substr(0, eq)) == key) {
            // Only the first line with the key is rewritten; later lines with the same key are
            // dropped, and lines without '=' are kept as they are.
            if (!done)
                out += key + " = " + value + "\n";
            done = true;
        } else {
            out += line + "\n";
        }
    }
    // A key not yet in the file goes at its end.
    if (!done)
        out += key + " = " + value + "\n";
    const size_t slash = m_path.rfind('/');
    if (slash != std::string::npos)
        fw::Paths::MakeFolders(m_path.substr(0, slash));
    fw::WriteFileAtomic(m_path, out);
}

std::array<double, 3> StandinStateFile::GetPoint(const std::string& key) const {
    std::array<double, 3> p{0.0, 0.0, 0.0};
    // A missing key reads as the origin.
    std::istringstream in(Get(key, "0 0 0"));
    for (double& v : p) {
        std::string word;
        in >> word;
        v = fw::ToDouble(word);
    }
    return p;
}
